/*
 * Gives the families of checks one cached view of a data root. Direct reads join a path to the
 * root, while pictures and layer folders go through the engine's file manager, which the
 * constructor points at the same root. Parsed files, layer folders and pictures are made on first
 * request and kept, so a later change on disk does not show in them; Read, IsFile and the listings
 * go to the disk on each call. References and pointers handed out stay valid until the DataSet is
 * destroyed.
 */
#include "Tools/datacheck/DataSet.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/ImageLoader.h"
#include "Tools/datacheck/EffectsFile.h"
#include "Tools/datacheck/LevelFile.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/TutorialFile.h"
#include "Tools/datacheck/UpgradesFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace datacheck
{

namespace fs = std::filesystem;

namespace
{

std::wstring Wide(const std::string& text)
{
    return base::ToWideString(text, base::StringEncoding::Utf8);
}

std::string Narrow(const std::wstring& text)
{
    return base::ToNarrowString(text, base::StringEncoding::Utf8);
}

// The decoder's name for what was found: the extension that matched, or the
// file's own when it was found under its bare name.
std::wstring MatchedExtension(const std::wstring& fullPath, int matched)
{
    // Index 0 goes to the fallback below, as does an index outside the table, so the array is not
    // read out of bounds.
    if (matched > 0 && matched < file::kImageExtensionCount)
    {
        return file::kImageExtensions[matched];
    }
    return file::GetExtension(fullPath);
}

} // namespace

DataSet::DataSet(const fs::path& root)
{
    // Made absolute before SetRoot changes the current folder, since a relative root would point
    // elsewhere afterwards.
    std::error_code error;
    mRoot = fs::absolute(root, error).lexically_normal();
    // A path that ends in a separator has no file name: "/game/data/" becomes "/game/data".
    if (!mRoot.empty() && !mRoot.has_filename())
    {
        mRoot = mRoot.parent_path();
    }
    // Must be saved before SetRoot. It stays empty when it cannot be read, and the destructor then
    // restores nothing.
    mPreviousFolder = fs::current_path(error);
    file::FileManager::Instance()->SetRoot(Wide(mRoot.string()));
}

DataSet::~DataSet()
{
    // The engine's containers refer to the current folder: they go first.
    mLayerFolders.clear();
    std::error_code error;
    if (!mPreviousFolder.empty())
    {
        fs::current_path(mPreviousFolder, error);
    }
}

bool DataSet::IsFile(const std::string& path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(mRoot / path, error);
}

bool DataSet::IsFolder(const std::string& path) const
{
    std::error_code error;
    // Joining an empty path gives the root itself, so without the empty test "" would count as a
    // folder here and in IsLayerFolder.
    return !path.empty() && fs::is_directory(mRoot / path, error);
}

bool DataSet::IsLayerFolder(const std::string& folder) const
{
    return IsFolder(folder) && IsFile(folder + "/layers.xml");
}

std::optional<std::string> DataSet::Read(const std::string& path) const
{
    if (!IsFile(path))
    {
        return std::nullopt;
    }
    // Binary mode keeps line ends and byte counts as they are on disk. An empty file gives an
    // empty string, which is not the same as nothing.
    std::ifstream in(mRoot / path, std::ios::binary);
    if (!in)
    {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> DataSet::ListFiles(const std::string& folder) const
{
    std::vector<std::string> files;
    std::error_code error;
    const fs::path start = folder.empty() ? mRoot : mRoot / folder;
    if (!fs::is_directory(start, error))
    {
        return files;
    }
    // With the error_code forms a file system error does not throw: an error while stepping ends
    // the loop, and the files found so far are still returned. The separate kindError lets one
    // entry of unknown kind be skipped without ending the walk.
    fs::recursive_directory_iterator it(start, error), end;
    for (; !error && it != end; it.increment(error))
    {
        std::error_code kindError;
        if (it->is_regular_file(kindError))
        {
            // generic_string writes forward slashes on every platform, which the "/layers.xml"
            // test in ListLayerFolders relies on.
            files.push_back(it->path().lexically_relative(mRoot).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> DataSet::ListLayerFolders() const
{
    std::vector<std::string> folders;
    for (const std::string& path : ListFiles(""))
    {
        if (path == "layers.xml" || EndsWith(path, "/layers.xml"))
        {
            // The suffix "/layers.xml" has 11 characters: "ui/menu/layers.xml" has 18 and gives
            // "ui/menu". A layers.xml in the root itself has 10, gives an empty name and is
            // dropped below.
            folders.push_back(path.size() > 11 ? path.substr(0, path.size() - 11) : std::string());
        }
    }
    folders.erase(std::remove(folders.begin(), folders.end(), std::string()), folders.end());
    return folders;
}

LayerFolder* DataSet::GetLayerFolder(const std::string& folder)
{
    auto found = mLayerFolders.find(folder);
    if (found == mLayerFolders.end())
    {
        // Stays null for a folder without layers.xml, and the null is kept too, so the disk is
        // asked once. A folder whose index does not parse still gives an object, with IsReadable
        // false.
        std::unique_ptr<LayerFolder> opened;
        if (IsLayerFolder(folder))
        {
            opened = std::make_unique<LayerFolder>(folder, *this);
        }
        found = mLayerFolders.emplace(folder, std::move(opened)).first;
    }
    return found->second.get();
}

// Keyed by the name asked for, not by the file found. A name that finds nothing is kept as a
// Picture with an empty mFile, and the map does not move its elements, so the reference survives
// later calls.
const Picture& DataSet::LoosePicture(const std::string& name)
{
    auto cached = mLoosePictures.find(name);
    if (cached != mLoosePictures.end())
    {
        return cached->second;
    }
    Picture picture;
    int matched = 0;
    std::unique_ptr<file::FileInfo> found;
    if (!name.empty())
    {
        found.reset(file::FileManager::Instance()->Open(Wide(name), file::kImageExtensions,
                                                         file::kImageExtensionCount, &matched));
    }
    if (found != nullptr)
    {
        picture = DecodeFound(*found, Narrow(found->mFullPath), matched, nullptr);
    }
    return mLoosePictures.emplace(name, picture).first->second;
}

Picture DataSet::DecodeFound(file::FileInfo& found, const std::string& path, int matched,
                             const base::ImageInfo* layer)
{
    Picture picture;
    // Set before anything can fail, so a file that was found but cannot be opened or decoded has a
    // path and mDecoded false, unlike one not found.
    picture.mFile = path;
    std::unique_ptr<base::Stream> stream(found.OpenStream());
    if (stream == nullptr)
    {
        return picture;
    }
    const std::wstring extension = MatchedExtension(found.mFullPath, matched);
    std::unique_ptr<render::ImageData> image =
        render::ImageLoader::Instance()->CreateImageData(stream.get(), extension.c_str(), layer);
    if (image != nullptr)
    {
        picture.mDecoded = true;
        picture.mWidth = image->GetWidth();
        picture.mHeight = image->GetHeight();
        // A set of paths, so a file decoded under several names counts once.
        mDecodedFiles.insert(path);
    }
    return picture;
}

// In this getter and those down to GetEffects an empty pointer means "not read yet". It is filled
// only after the reader returns, so a reader that throws leaves it empty and the next call reads
// again. ReadSheets gets the whole DataSet and must not call GetSheets, which would recurse
// without end.
const Sheets& DataSet::GetSheets()
{
    if (!mSheets)
    {
        mSheets = std::make_unique<Sheets>(ReadSheets(*this));
    }
    return *mSheets;
}

const StringsFile& DataSet::GetStrings()
{
    if (!mStrings)
    {
        // Read gives nothing for a missing file and the reader is handed just that, so the result
        // object exists even without the file.
        mStrings = std::make_unique<StringsFile>(ReadStrings(Read(kStringsFile)));
    }
    return *mStrings;
}

const SoundsFile& DataSet::GetSounds()
{
    if (!mSounds)
    {
        mSounds = std::make_unique<SoundsFile>(ReadSounds(Read(kSoundsFile)));
    }
    return *mSounds;
}

const SetupFile& DataSet::GetSetup()
{
    if (!mSetup)
    {
        mSetup = std::make_unique<SetupFile>(ReadSetup(Read(kSetupFile)));
    }
    return *mSetup;
}

const UnlocksFile& DataSet::GetUnlocks()
{
    if (!mUnlocks)
    {
        mUnlocks = std::make_unique<UnlocksFile>(ReadUnlocks(Read(kUnlocksFile)));
    }
    return *mUnlocks;
}

const SpellsFile& DataSet::GetSpells()
{
    if (!mSpells)
    {
        mSpells = std::make_unique<SpellsFile>(ReadSpells(Read(kSpellsFile)));
    }
    return *mSpells;
}

const UpgradesFile& DataSet::GetUpgrades()
{
    if (!mUpgrades)
    {
        mUpgrades = std::make_unique<UpgradesFile>(ReadUpgrades(Read(kUpgradesFile)));
    }
    return *mUpgrades;
}

const TutorialFile& DataSet::GetTutorial()
{
    if (!mTutorial)
    {
        mTutorial = std::make_unique<TutorialFile>(ReadTutorial(Read(kTutorialFile)));
    }
    return *mTutorial;
}

const EffectsFile& DataSet::GetEffects()
{
    if (!mEffects)
    {
        mEffects = std::make_unique<EffectsFile>(ReadEffects(*this));
    }
    return *mEffects;
}

const LevelFile* DataSet::GetLevel(const std::string& path)
{
    auto found = mLevels.find(path);
    if (found == mLevels.end())
    {
        // Unlike the getters above, this one can give null: the reader runs only when there are
        // bytes, and a null is kept for the path.
        std::unique_ptr<LevelFile> level;
        if (std::optional<std::string> bytes = Read(path))
        {
            level = std::make_unique<LevelFile>(ReadLevel(path, *bytes));
        }
        found = mLevels.emplace(path, std::move(level)).first;
    }
    return found->second.get();
}

} // namespace datacheck
