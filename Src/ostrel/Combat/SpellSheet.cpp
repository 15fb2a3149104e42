/*
 * Turns a semicolon sheet into a list of spells with their pictures, once, in the constructor; the
 * lookups afterwards only search that list. Each line is split into trimmed fields, the two ids
 * carry over from line to line, and a spell enters the list only when both of its picture paths
 * are accepted. The lookups share one linear search, so of several spells with the same id the
 * first line wins.
 */
#include "Src/ostrel/Combat/SpellSheet.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/GameData.h"

#include <cstdlib>

namespace
{

std::vector<std::string> splitFields(const std::string& line)
{
    // Even an empty line gives one field, so the caller may read the first without a check; "a;
    // b;" gives "a", "b" and an empty third.
    std::vector<std::string> fields;
    size_t begin = 0;
    while (true)
    {
        const size_t end = line.find(';', begin);
        std::string field = line.substr(begin, end == std::string::npos ? end : end - begin);
        base::Trim(field);
        fields.push_back(field);
        if (end == std::string::npos)
            return fields;
        begin = end + 1;
    }
}

// The picture of a path taken from the sheet; false when the path is refused.
bool loadPicture(const std::wstring& path, std::unique_ptr<render::Image>& out)
{
    if (!isSafeDataPath(path))
    {
        PV_LOG(L"Spell picture \"%s\" is not a path inside the data folder; the spell is "
               L"dropped\n") %
            path;
        return false;
    }
    // An accepted path counts as success even when the loader yields null, so the spell stays
    // without that picture.
    out.reset(loadGameImage(path, nullptr));
    return true;
}

} // namespace

SpellProto::SpellProto() = default;

SpellProto::~SpellProto() = default;

SpellSheet::SpellSheet(const std::wstring& path)
{
    int protoId = 0;
    int spellId = 0;
    for (const std::string& line : readSheetLines(path))
    {
        const std::vector<std::string> fields = splitFields(line);
        if (fields[0] == "#")
            continue;
        // A missing or empty id repeats the one of the line before.
        if (fields.size() > 1 && !fields[1].empty())
            protoId = std::atoi(fields[1].c_str());
        // Both ids are stored before the pictures are checked, so a dropped line still hands its
        // ids on to the next.
        if (fields.size() > 4 && !fields[4].empty())
            spellId = std::atoi(fields[4].c_str());
        auto spell = std::make_unique<SpellProto>();
        spell->mProtoId = protoId;
        spell->mSpellId = spellId;
        if (fields.size() > 2)
            spell->mFirstImageName = base::ToWideString(fields[2]);
        if (fields.size() > 3)
            spell->mSecondImageName = base::ToWideString(fields[3]);
        if (!loadPicture(spell->mFirstImageName, spell->mFirstImage) ||
            !loadPicture(spell->mSecondImageName, spell->mSecondImage))
            continue;
        mSpells.push_back(std::move(spell));
    }
}

SpellSheet::~SpellSheet() = default;

const SpellProto* SpellSheet::findSpell(int spellId) const
{
    for (const auto& spell : mSpells)
        if (spell->mSpellId == spellId)
            return spell.get();
    return nullptr;
}

int SpellSheet::getSpellProtoId(int spellId) const
{
    const SpellProto* spell = findSpell(spellId);
    return spell != nullptr ? spell->mProtoId : 0;
}

render::Image* SpellSheet::getSpellImage(int spellId, int index) const
{
    const SpellProto* spell = findSpell(spellId);
    if (spell == nullptr || index < 0 || index > 1)
        return nullptr;
    return (index == 0 ? spell->mFirstImage : spell->mSecondImage).get();
}
