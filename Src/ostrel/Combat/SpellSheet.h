#pragma once

#include "Src/ostrel/Ports/SpellCatalog.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Image;
}

// One spell of the sheet: the prototype row that holds its numbers, its id
// and its two button pictures.
class SpellProto
{
public:
    SpellProto();
    ~SpellProto();
    SpellProto(const SpellProto&) = delete;
    SpellProto& operator=(const SpellProto&) = delete;

    std::wstring mFirstImageName;
    std::wstring mSecondImageName;
    int mProtoId = 0;
    int mSpellId = 0;
    std::unique_ptr<render::Image> mFirstImage; // null when it does not load
    std::unique_ptr<render::Image> mSecondImage;
};

// The spells the player can cast, read from a semicolon sheet: per line an
// unused first field, the prototype id, the two picture paths (below the
// data root) and the spell id. A line whose first field is exactly "#" is a
// comment; a missing id repeats the one of the line before.
class SpellSheet : public SpellCatalog
{
public:
    explicit SpellSheet(const std::wstring& path = L"ostrel/spells_sheet.csv");
    ~SpellSheet() override;
    SpellSheet(const SpellSheet&) = delete;
    SpellSheet& operator=(const SpellSheet&) = delete;

    // The first spell with that id; null when none has it.
    const SpellProto* findSpell(int spellId) const;
    const std::vector<std::unique_ptr<SpellProto>>& getSpells() const { return mSpells; }

    // SpellCatalog
    bool hasSpell(int spellId) const override { return findSpell(spellId) != nullptr; }
    // 0 for a spell the sheet lacks.
    int getSpellProtoId(int spellId) const override;
    render::Image* getSpellImage(int spellId, int index) const override;

private:
    std::vector<std::unique_ptr<SpellProto>> mSpells;
};
