#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Particles/ParticleTypes.h"

namespace particles
{

struct EffectDesc;
struct FolderDesc;
class Emitter;

// The state of one walk over a folder: filled by EffectFile::FindFirst and
// advanced by EffectFile::FindNext. Each walk keeps its own place, so a walk
// may recurse into sub-folders and come back. Valid while its file lives.
class FindRecord
{
public:
    const std::string& GetName() const { return mName; }
    bool IsFolder() const { return mIsFolder; }

private:
    friend class EffectFile;
    const FolderDesc* mFolder = nullptr;
    std::size_t mNext = 0;
    int mKinds = 0;
    std::string mName;
    bool mIsFolder = false;
};

// An opened effect file: a tree of folders holding named emitters, and the
// static atlases their particles are drawn from. The file format is
// described in Platform/Particles/README.md.
class EffectFile
{
public:
    // Parses an effect file held in memory; the bytes are not kept. Returns
    // null when the file is not a valid effect file, with one line per fault
    // ("line 12: <particles>: ...") appended to errors when given.
    static std::unique_ptr<EffectFile> OpenFromMemory(const void* data, std::size_t size,
                                                      std::vector<std::string>* errors = nullptr);
    ~EffectFile();

    // Moves the current folder: "" to the root, ".." to the parent (stays at
    // the root), or a sub-folder of the current folder by name. False, with
    // the folder unchanged, when there is no such folder.
    bool SetCurrentFolder(const std::string& name);
    // The current folder as a '/'-separated path, "" at the root.
    std::string GetCurrentFolderPath() const;

    // Walks the entries of the current folder in file order; kinds is a mask
    // of FindKind values. False when there is no (further) entry.
    bool FindFirst(FindRecord* record, int kinds) const;
    bool FindNext(FindRecord* record) const;

    // A fresh emitter from the description of the named emitter in the
    // current folder; null when the folder holds no emitter of that name.
    std::unique_ptr<Emitter> LoadEmitter(const std::string& name) const;

    // The texture folder the file names ("" when none), and whether the file
    // has images to draw with (at least one static atlas).
    const std::string& GetTextureFolder() const;
    bool HasTextures() const;

    int GetStaticAtlasCount() const;
    // The atlas of that index, or null when out of range.
    const Atlas* GetStaticAtlas(int index) const;

private:
    explicit EffectFile(std::unique_ptr<EffectDesc> desc);

    std::unique_ptr<EffectDesc> mDesc;
    const FolderDesc* mCurrent = nullptr;
};

} // namespace particles
