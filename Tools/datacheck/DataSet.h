#pragma once

#include "Tools/datacheck/LayerFolder.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace base
{
class ImageInfo;
}

namespace file
{
class FileInfo;
}

namespace datacheck
{

struct Sheets;
struct StringsFile;
struct SoundsFile;
struct SetupFile;
struct UnlocksFile;
struct SpellsFile;
struct UpgradesFile;
struct TutorialFile;
struct LevelFile;
struct EffectsFile;

// One data root under check. While it lives, the engine's file manager has
// the root as its current folder (the folder before is restored afterwards),
// so the engine's readers take the same relative paths as in the game. Every
// file is read once and kept: the families of checks share what they read.
class DataSet
{
public:
    explicit DataSet(const std::filesystem::path& root);
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const std::filesystem::path& GetRoot() const { return mRoot; }

    // Exact names: lookups are case-sensitive, as they are for the game.
    bool IsFile(const std::string& path) const;
    bool IsFolder(const std::string& path) const;
    bool IsLayerFolder(const std::string& folder) const;
    // The whole file; nothing when it is missing or cannot be read.
    std::optional<std::string> Read(const std::string& path) const;
    // Files below folder (all levels), relative to the root, sorted.
    std::vector<std::string> ListFiles(const std::string& folder) const;
    // Every folder of the root that holds a layers.xml, sorted.
    std::vector<std::string> ListLayerFolders() const;

    // The layer folder at that path, opened once; null when it has no
    // layers.xml.
    LayerFolder* GetLayerFolder(const std::string& folder);

    // A picture loaded by name as the engine loads a plain picture: the
    // image extensions tried in order, then decoded by the image loader.
    const Picture& LoosePicture(const std::string& name);
    // Decodes a file the engine found (a FileInfo of some container) whose
    // path relative to the root is path; extension is the one that matched.
    Picture DecodeFound(file::FileInfo& found, const std::string& path, int matched,
                        const base::ImageInfo* layer);
    int GetDecodedPictureCount() const { return int(mDecodedFiles.size()); }

    // The game's own files, each read by its own reader.
    const Sheets& GetSheets();
    const StringsFile& GetStrings();
    const SoundsFile& GetSounds();
    const SetupFile& GetSetup();
    const UnlocksFile& GetUnlocks();
    const SpellsFile& GetSpells();
    const UpgradesFile& GetUpgrades();
    const TutorialFile& GetTutorial();
    const EffectsFile& GetEffects();
    // A level file by its path; null when it does not exist.
    const LevelFile* GetLevel(const std::string& path);

private:
    std::filesystem::path mRoot;
    std::filesystem::path mPreviousFolder;
    std::map<std::string, std::unique_ptr<LayerFolder>> mLayerFolders;
    std::map<std::string, Picture> mLoosePictures;
    std::set<std::string> mDecodedFiles;
    std::unique_ptr<Sheets> mSheets;
    std::unique_ptr<StringsFile> mStrings;
    std::unique_ptr<SoundsFile> mSounds;
    std::unique_ptr<SetupFile> mSetup;
    std::unique_ptr<UnlocksFile> mUnlocks;
    std::unique_ptr<SpellsFile> mSpells;
    std::unique_ptr<UpgradesFile> mUpgrades;
    std::unique_ptr<TutorialFile> mTutorial;
    std::unique_ptr<EffectsFile> mEffects;
    std::map<std::string, std::unique_ptr<LevelFile>> mLevels;
};

} // namespace datacheck
