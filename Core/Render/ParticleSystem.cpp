/*
 * Turns effect files into prototype emitters and atlas images, and hands out copies of those
 * prototypes. Load reads the whole file into memory, has the particle library parse it, walks its
 * folder tree into mPrototypes and then appends its static atlases to mAtlases. The atlas count
 * taken before the append goes with each prototype as its base, so emitters from several files can
 * share one atlas list. Interpolation and loop mode are applied while an emitter loads, so
 * changing them later leaves the prototypes already loaded as they are.
 */
#include "Core/Render/ParticleSystem.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Emitter.h"

namespace render
{

namespace
{

// ReadEffectFile passes the length of this array as a literal 2, so an extension added here is
// tried only if that number grows with it.
const wchar_t* const kEffectExtensions[] = {L"", L".ptc"};

std::wstring Wide(const std::string& utf8)
{
    return base::ToWideString(utf8, base::StringEncoding::Utf8);
}

// The whole file, found under path or path + ".ptc"; false when there is no
// such file or it cannot be read completely.
bool ReadEffectFile(const std::wstring& path, std::string* bytes)
{
    std::unique_ptr<file::FileInfo> info(
        file::FileManager::Instance()->Open(path, kEffectExtensions, 2, nullptr));
    if (info == nullptr)
    {
        return false;
    }
    std::unique_ptr<base::Stream> stream(info->OpenStream());
    if (stream == nullptr)
    {
        return false;
    }
    const int size = stream->GetSize();
    if (size < 0)
    {
        return false;
    }
    bytes->resize(size_t(size));
    // An empty file succeeds without a read, which leaves the verdict on it to the parser. A short
    // read fails, so a truncated file is not parsed.
    return size == 0 || stream->Read(bytes->data(), size) == size;
}

} // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem()
{
    ReleaseAtlases();
}

std::vector<base::SingletoneBase*> ParticleSystem::GetDependencies()
{
    // The atlas images hold texture resources.
    return {resource::ResourceManager::Instance()};
}

PvResultEnum ParticleSystem::Load(const std::string& fileName, Render* render)
{
    const std::wstring path = Wide(mFolder + fileName);
    std::string bytes;
    if (!ReadEffectFile(path, &bytes))
    {
        PV_LOG(L"Cannot read the particle effects file '%s'\n") % path;
        return PV_FAIL;
    }
    std::vector<std::string> errors;
    std::unique_ptr<particles::EffectFile> file =
        particles::EffectFile::OpenFromMemory(bytes.data(), bytes.size(), &errors);
    // The library keeps nothing of the bytes.
    bytes = std::string();
    if (file == nullptr)
    {
        PV_LOG(L"The particle effects file '%s' is not valid\n") % path;
        for (const std::string& error : errors)
        {
            PV_LOG(L"\t%s\n") % Wide(error);
        }
        return PV_FAIL;
    }
    // Must be taken before LoadAtlases appends. With 3 atlases already in the list, atlas 0 of
    // this file becomes index 3, and its emitters carry 3 as their base.
    const int atlasBase = GetAtlasCount();
    LoadFolder(*file, std::string(), atlasBase);
    LoadAtlases(*file, render);
    return PV_OK;
}

// Depth-first walk of the folder tree. The current folder is state inside file, so a call that
// entered its folder steps back up at the end; when the entry fails there is nothing to step out
// of. Each call has its own record, so recursing does not overwrite the caller's.
void ParticleSystem::LoadFolder(particles::EffectFile& file, const std::string& folder,
                                int atlasBase)
{
    if (!file.SetCurrentFolder(folder))
    {
        return;
    }
    particles::FindRecord record;
    for (bool found = file.FindFirst(&record, particles::kFindAll); found;
         found = file.FindNext(&record))
    {
        if (record.IsFolder())
        {
            LoadFolder(file, record.GetName(), atlasBase);
        }
        else
        {
            LoadPrototype(file, record.GetName(), atlasBase);
        }
    }
    file.SetCurrentFolder("..");
}

void ParticleSystem::LoadPrototype(particles::EffectFile& file, const std::string& name,
                                   int atlasBase)
{
    std::unique_ptr<particles::Emitter> emitter = file.LoadEmitter(name);
    if (emitter == nullptr)
    {
        PV_LOG(L"Cannot load the particle emitter '%s'\n") % Wide(name);
        return;
    }
    if (mInterpolationMode == 1)
    {
        emitter->SetInterpolationMode(true);
    }
    else if (mInterpolationMode != 0)
    {
        emitter->SetInterpolationMode(false);
    }
    emitter->SetLoopMode(mLoopMode);
    const std::string textureFolder = file.HasTextures() ? file.GetTextureFolder() : "";
    mPrototypes[name] = std::make_unique<ParticleEmitter>(
        std::move(emitter), textureFolder, file.GetStaticAtlasCount() > 0, atlasBase);
}

// A refused or unreadable atlas does not make Load fail. It leaves a null entry, which GetAtlas
// reports when that index is asked for.
void ParticleSystem::LoadAtlases(const particles::EffectFile& file, Render* render)
{
    for (int i = 0; i < file.GetStaticAtlasCount(); ++i)
    {
        std::unique_ptr<Image> image;
        std::wstring name = Wide(file.GetStaticAtlas(i)->image);
        // The effect file names images relative to the folder.
        if (!file::CheckDataPath(name))
        {
            PV_LOG(L"Refused the particle atlas name '%s'\n") % name;
        }
        else if (render == nullptr ||
                 render->LoadImage(Wide(mFolder) + name, nullptr, &image, nullptr) != PV_OK)
        {
            PV_LOG(L"Cannot load the particle atlas '%s'\n") % (Wide(mFolder) + name);
            image.reset();
        }
        // A failed atlas keeps its place, so the indices of the others hold.
        mAtlases.push_back(std::move(image));
    }
}

std::unique_ptr<ParticleEmitter> ParticleSystem::CreateEmitter(const std::string& name) const
{
    // Looked up with find, because an inserting lookup would add an empty entry that HasPrototype
    // then counts.
    auto found = mPrototypes.find(name);
    return found != mPrototypes.end() ? found->second->Duplicate() : nullptr;
}

bool ParticleSystem::HasPrototype(const std::string& name) const
{
    return mPrototypes.count(name) != 0;
}

void ParticleSystem::ReleaseAtlases()
{
    mAtlases.clear();
    // Indices count from 0 again after the clear, so an old report says nothing about the atlas
    // that takes the same index next.
    mReportedAtlases.clear();
}

Image* ParticleSystem::GetAtlas(int index)
{
    if (index >= 0 && index < GetAtlasCount() && mAtlases[size_t(index)] != nullptr)
    {
        return mAtlases[size_t(index)].get();
    }
    // The insert succeeds only the first time an index is seen, so an atlas asked for in every
    // frame gives one log line. Negative and too large indices are remembered the same way.
    if (mReportedAtlases.insert(index).second)
    {
        PV_LOG(L"Particles of atlas %d are not drawn: the atlas is missing\n") % index;
    }
    return nullptr;
}

} // namespace render
