#pragma once

#include "Core/Render/Image.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Ports/SpellCatalog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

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

    // Spells 0 to count - 1, prototype ids from 3000, with the pictures
    // "ostrel/spells/spell<i>_icon" and "_cover" of the data root; the
    // pictures are the catalog's until DropPictures.
    void LoadPictures(int count)
    {
        for (int spell = 0; spell < count; ++spell)
        {
            const std::wstring folder = L"ostrel/spells/spell" + std::to_wstring(spell);
            mPictures.emplace_back(loadGameImage(folder + L"_icon", nullptr));
            mPictures.emplace_back(loadGameImage(folder + L"_cover", nullptr));
            mSpells[spell] = {3000 + spell, mPictures[mPictures.size() - 2].get(),
                              mPictures.back().get()};
        }
    }
    // Forgets the spells and frees their pictures (before the renderer goes).
    void DropPictures()
    {
        mSpells.clear();
        mPictures.clear();
    }

    std::map<int, Spell> mSpells;
    std::vector<std::unique_ptr<render::Image>> mPictures;
};

} // namespace test
