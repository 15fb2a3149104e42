/*
 * Reads the particle effect file twice from the same bytes: through the particle library, for the
 * emitters and atlases the game would get, and as plain XML, for their line numbers. ReadEffects
 * picks the file, turns the library's error lines into problems, then joins the two readings,
 * emitters by folder and name and atlases by position. A line that cannot be matched is 0.
 */
#include "Tools/datacheck/EffectsFile.h"

#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"
#include "Tools/datacheck/DataSet.h"
#include "Tools/datacheck/Text.h"

#include <tinyxml2.h>

namespace datacheck
{

namespace
{

// "line 12: <particles>: what" or "line 3: what".
Problem ParseError(const std::string& file, const std::string& error)
{
    Problem problem{file, 0, "file", error};
    if (!StartsWith(error, "line "))
    {
        return problem;
    }
    const size_t colon = error.find(": ");
    if (colon == std::string::npos)
    {
        return problem;
    }
    problem.mLine = ReadInt(error.substr(5, colon - 5));
    std::string rest = error.substr(colon + 2);
    if (StartsWith(rest, "<"))
    {
        const size_t close = rest.find(">: ");
        if (close != std::string::npos)
        {
            problem.mElement = rest.substr(1, close - 1);
            rest = rest.substr(close + 3);
        }
    }
    problem.mMessage = rest;
    return problem;
}

// The lines of the emitters ("folder/name") and atlases, which the library
// does not keep.
void ScanLines(const std::string& bytes, std::map<std::string, int>& emitterLines,
               std::vector<int>& atlasLines)
{
    tinyxml2::XMLDocument document;
    // On a failed parse both outputs stay empty and the lines become 0; the library's own errors
    // are what gets reported.
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS ||
        document.RootElement() == nullptr)
    {
        return;
    }
    struct Walk
    {
        static void Folder(const tinyxml2::XMLElement* folder, const std::string& path,
                           std::map<std::string, int>& lines)
        {
            for (const tinyxml2::XMLElement* child = folder->FirstChildElement(); child;
                 child = child->NextSiblingElement())
            {
                const char* name = child->Attribute("name");
                // The names of the folders passed through are joined with "/": emitter "smoke" in
                // folder "b" of folder "a" is "a/b/smoke". WalkFolder builds the same key.
                const std::string item = path + (name != nullptr ? name : "");
                if (std::string(child->Name()) == "emitter")
                {
                    lines.emplace(item, child->GetLineNum());
                }
                else if (std::string(child->Name()) == "folder")
                {
                    Folder(child, item + "/", lines);
                }
            }
        }
    };
    Walk::Folder(document.RootElement(), "", emitterLines);
    for (const tinyxml2::XMLElement* atlas = document.RootElement()->FirstChildElement("atlas");
         atlas != nullptr; atlas = atlas->NextSiblingElement("atlas"))
    {
        atlasLines.push_back(atlas->GetLineNum());
    }
}

// Depth first, with the library's current folder as shared state: each call steps into folder,
// lists it and steps out again. The record is local, so a nested call does not overwrite the
// caller's search.
void WalkFolder(particles::EffectFile& file, const std::string& folder,
                const std::map<std::string, int>& lines, EffectsFile& effects)
{
    if (!file.SetCurrentFolder(folder))
    {
        // No step was taken, so there is none to undo with "..".
        return;
    }
    const std::string path = file.GetCurrentFolderPath();
    particles::FindRecord record;
    for (bool found = file.FindFirst(&record, particles::kFindAll); found;
         found = file.FindNext(&record))
    {
        if (record.IsFolder())
        {
            WalkFolder(file, record.GetName(), lines, effects);
            continue;
        }
        EffectEmitter emitter;
        emitter.mName = record.GetName();
        emitter.mFolder = path;
        const std::string key = (path.empty() ? "" : path + "/") + emitter.mName;
        auto line = lines.find(key);
        emitter.mLine = line != lines.end() ? line->second : 0;
        std::unique_ptr<particles::Emitter> loaded = file.LoadEmitter(emitter.mName);
        // An emitter that does not load is still listed, as not looping.
        emitter.mLooping = loaded != nullptr && loaded->IsLooping();
        // An index, not a pointer, because mEmitters may move its elements as it grows. Assignment
        // lets a later emitter replace an earlier one of the same name.
        effects.mByName[emitter.mName] = effects.mEmitters.size();
        effects.mEmitters.push_back(emitter);
    }
    // Back to the caller's folder, so the names of its next records are looked up from there.
    file.SetCurrentFolder("..");
}

} // namespace

const EffectEmitter* EffectsFile::Find(const std::string& name) const
{
    auto found = mByName.find(name);
    // The pointer goes into mEmitters and holds only while that vector is unchanged.
    return found != mByName.end() ? &mEmitters[found->second] : nullptr;
}

EffectsFile ReadEffects(DataSet& data)
{
    EffectsFile effects;
    for (const char* name : {"ostrel/fx/fx2.ptc", "ostrel/fx/fx2.ptc.ptc"})
    {
        if (data.IsFile(name))
        {
            effects.mFile = name;
            break;
        }
    }
    const std::optional<std::string> bytes = data.Read(effects.mFile);
    // Also the way out when neither name exists: mFile is then empty, Read gives nothing, and the
    // result has mOpened false and no problem.
    if (!bytes)
    {
        return effects;
    }
    std::vector<std::string> errors;
    std::unique_ptr<particles::EffectFile> file =
        particles::EffectFile::OpenFromMemory(bytes->data(), bytes->size(), &errors);
    // Copied before the null test, so errors are kept whether or not the library gave a file.
    for (const std::string& error : errors)
    {
        effects.mProblems.push_back(ParseError(effects.mFile, error));
    }
    if (file == nullptr)
    {
        // The general message is used only when the library named no error, so a failed open
        // leaves at least one problem.
        if (effects.mProblems.empty())
        {
            effects.mProblems.push_back(
                Problem{effects.mFile, 0, "file", "the particle library cannot open it"});
        }
        return effects;
    }
    effects.mOpened = true;
    std::map<std::string, int> emitterLines;
    std::vector<int> atlasLines;
    ScanLines(*bytes, emitterLines, atlasLines);
    WalkFolder(*file, "", emitterLines, effects);
    for (int i = 0; i < file->GetStaticAtlasCount(); ++i)
    {
        const particles::Atlas* atlas = file->GetStaticAtlas(i);
        // The library's atlas i takes the line of the i-th atlas element under the root; an atlas
        // beyond the scanned ones gets 0.
        effects.mAtlases.push_back(EffectAtlas{atlas->image, atlas->width, atlas->height,
                                               size_t(i) < atlasLines.size() ? atlasLines[i] : 0});
    }
    return effects;
}

} // namespace datacheck
