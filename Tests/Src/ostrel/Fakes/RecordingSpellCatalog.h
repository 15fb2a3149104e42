#pragma once

#include "Src/ostrel/Ports/SpellCatalog.h"

#include <map>

namespace test
{

// A spells sheet of the spells a test enters: prototype id and pictures.
class RecordingSpellCatalog : public SpellCatalog
{
public:
    struct Spell
    {
        int mProtoId = 0;
        render::Image* mIcon = nullptr;
        render::Image* mCover = nullptr;
    };

    bool hasSpell(int spellId) const override { return mSpells.count(spellId) != 0; }
    int getSpellProtoId(int spellId) const override
    {
        return hasSpell(spellId) ? mSpells.at(spellId).mProtoId : 0;
    }
    render::Image* getSpellImage(int spellId, int index) const override
    {
        if (!hasSpell(spellId))
        {
            return nullptr;
        }
        return index == 0 ? mSpells.at(spellId).mIcon : mSpells.at(spellId).mCover;
    }

    std::map<int, Spell> mSpells;
};

} // namespace test
