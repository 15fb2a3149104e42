/*
 * Opens a parsed effect and answers questions about it: which folder is current, what it holds and
 * which atlases the file lists. OpenFromMemory turns the bytes into an EffectDesc that the
 * EffectFile then owns, and mCurrent points into that tree. SetCurrentFolder moves mCurrent;
 * LoadEmitter and FindFirst start from it, while a walk already begun keeps its own folder.
 */
#include "Platform/Particles/EffectFile.h"

#include "Platform/Particles/EffectParser.h"
#include "Platform/Particles/Emitter.h"

namespace particles
{

std::unique_ptr<EffectFile> EffectFile::OpenFromMemory(const void* data, std::size_t size,
                                                       std::vector<std::string>* errors)
{
    std::vector<std::string> found;
    std::unique_ptr<EffectDesc> desc;
    // Null with size 0 goes on to the parser, where tinyxml2 reports an empty document.
    if (!data && size > 0)
    {
        found.push_back("no data");
    }
    else
    {
        desc = ParseEffect(static_cast<const char*>(data), size, found);
    }
    if (errors)
    {
        errors->insert(errors->end(), found.begin(), found.end());
    }
    if (!desc)
    {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<EffectFile>(new EffectFile(std::move(desc)));
}

// mDesc must stay declared before mCurrent: members initialise in declaration order, and the
// root's address is taken through mDesc after the parameter has been moved from.
EffectFile::EffectFile(std::unique_ptr<EffectDesc> desc)
    : mDesc(std::move(desc)), mCurrent(&mDesc->root)
{
}

// Defined here because the header only forward-declares EffectDesc, and unique_ptr needs the
// complete type to delete it.
EffectFile::~EffectFile() = default;

bool EffectFile::SetCurrentFolder(const std::string& name)
{
    if (name.empty())
    {
        mCurrent = &mDesc->root;
        return true;
    }
    if (name == "..")
    {
        if (mCurrent->parent)
        {
            mCurrent = mCurrent->parent;
        }
        return true;
    }
    for (const FolderDesc::Entry& entry : mCurrent->entries)
    {
        if (entry.folder && entry.folder->name == name)
        {
            mCurrent = entry.folder.get();
            return true;
        }
    }
    return false;
}

std::string EffectFile::GetCurrentFolderPath() const
{
    std::string path;
    // Climbs towards the root, prepending names: from b inside a, path is "b", then "a/b". The
    // root has no parent and adds nothing.
    for (const FolderDesc* folder = mCurrent; folder->parent; folder = folder->parent)
    {
        path = path.empty() ? folder->name : folder->name + "/" + path;
    }
    return path;
}

bool EffectFile::FindFirst(FindRecord* record, int kinds) const
{
    record->mFolder = mCurrent;
    record->mNext = 0;
    record->mKinds = kinds;
    return FindNext(record);
}

bool EffectFile::FindNext(FindRecord* record) const
{
    const FolderDesc* folder = record->mFolder;
    while (folder && record->mNext < folder->entries.size())
    {
        // Steps past the entry before testing its kind, so a skipped entry is not met again.
        const FolderDesc::Entry& entry = folder->entries[record->mNext++];
        const int kind = entry.folder ? kFindFolders : kFindEmitters;
        if (record->mKinds & kind)
        {
            record->mName = entry.Name();
            record->mIsFolder = entry.folder != nullptr;
            return true;
        }
    }
    record->mName.clear();
    record->mIsFolder = false;
    return false;
}

std::unique_ptr<Emitter> EffectFile::LoadEmitter(const std::string& name) const
{
    for (const FolderDesc::Entry& entry : mCurrent->entries)
    {
        if (entry.emitter && entry.emitter->name == name)
        {
            return std::make_unique<Emitter>(entry.emitter);
        }
    }
    return nullptr;
}

const std::string& EffectFile::GetTextureFolder() const
{
    return mDesc->textureFolder;
}

bool EffectFile::HasTextures() const
{
    return !mDesc->atlases.empty();
}

int EffectFile::GetStaticAtlasCount() const
{
    return static_cast<int>(mDesc->atlases.size());
}

const Atlas* EffectFile::GetStaticAtlas(int index) const
{
    if (index < 0 || index >= GetStaticAtlasCount())
    {
        return nullptr;
    }
    return &mDesc->atlases[static_cast<std::size_t>(index)];
}

} // namespace particles
