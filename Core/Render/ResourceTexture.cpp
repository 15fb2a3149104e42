/*
 * Fills a texture resource from one of two sources: a layer of a container when SetSource gave
 * one, else an image file found by the resource's name. Both decode and upload through
 * LoadPicture, except that a layer lying in an atlas loads the atlas as a resource of its own and
 * keeps a handle to it. GetTexture hides the difference by following those handles. SetRender must
 * come before loading.
 */
#include "Core/Render/ResourceTexture.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"

namespace resource
{

ResourceTexture::ResourceTexture() = default;

// Defined here because the header only forward-declares Texture, and unique_ptr needs the complete
// type to delete it.
ResourceTexture::~ResourceTexture() = default;

void ResourceTexture::SetSource(file::ImageContainer* container, const std::wstring& layerName)
{
    mSource = container;
    mLayerName = layerName;
}

render::Texture* ResourceTexture::GetTexture() const
{
    const ResourceTexture* root = this;
    while (root->mAtlasParent)
    {
        root = root->mAtlasParent.Get();
    }
    return root->mTexture.get();
}

PvResultEnum ResourceTexture::DoLoad()
{
    // A nested call on the same resource fails here, so each LoadAtlas in a circular chain
    // releases its handle and the recursion unwinds.
    if (mRender == nullptr || mLoading)
    {
        return PV_FAIL;
    }
    mLoading = true;
    int matched = 0;
    PvResultEnum result = PV_FAIL;
    if (mSource != nullptr)
    {
        std::unique_ptr<file::ImageFileInfo> layer(mSource->OpenLayerFile(
            mLayerName, file::kImageExtensions, file::kImageExtensionCount, &matched));
        if (layer != nullptr)
        {
            // Copied before the branch, since LoadAtlas looks the atlas up by the name in this
            // description.
            static_cast<base::ImageInfo&>(*this) = static_cast<const base::ImageInfo&>(*layer);
            result = mInAtlas ? LoadAtlas() : LoadPicture(*layer, matched, true);
        }
    }
    else
    {
        std::unique_ptr<file::FileInfo> found(file::FileManager::Instance()->Open(
            Resource::mName, file::kImageExtensions, file::kImageExtensionCount, &matched));
        if (found != nullptr)
        {
            result = LoadPicture(*found, matched, false);
        }
    }
    mLoading = false;
    return result;
}

PvResultEnum ResourceTexture::DoUnload()
{
    mTexture.reset();
    mAtlasParent.Release();
    return PV_OK;
}

// An atlas member owns no texture: it holds the atlas, loaded by its own name.
PvResultEnum ResourceTexture::LoadAtlas()
{
    mAtlasParent = ResourceManager::Instance()->Get<ResourceTexture>(mAtlasTexture);
    if (!mAtlasParent)
    {
        return PV_FAIL;
    }
    // The atlas may be new to the manager, and DoLoad refuses to run without a Render.
    mAtlasParent->SetRender(mRender);
    if (!mAtlasParent->IsLoaded())
    {
        if (PvResultEnum result = mAtlasParent->Load(); result != PV_OK)
        {
            mAtlasParent.Release();
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum ResourceTexture::LoadPicture(file::FileInfo& found, int matched, bool infoGiven)
{
    std::unique_ptr<base::Stream> stream(found.OpenStream());
    if (stream == nullptr)
    {
        return PV_FAIL;
    }
    // The appended candidate names the decoder; a file found under its bare
    // name is decoded by the name's own extension.
    const std::wstring ownExtension = file::GetExtension(found.mFullPath);
    // Index 0 is the empty extension, so it falls to the name's own; index 2 gives ".jpg". The
    // pointer may refer into ownExtension, which therefore has to outlive the decoding.
    const wchar_t* extension = matched > 0 && matched < file::kImageExtensionCount
                                   ? file::kImageExtensions[matched]
                                   : ownExtension.c_str();
    std::unique_ptr<render::ImageData> image = render::ImageLoader::Instance()->CreateImageData(
        stream.get(), extension, infoGiven ? this : nullptr);
    if (image == nullptr)
    {
        PV_LOG(L"Cannot decode image %s\n") % found.mFullPath;
        return PV_FAIL;
    }
    // A plain file has no description, so its size comes from the decoded image; a layer keeps the
    // rectangle it was given.
    if (!infoGiven)
    {
        mRect.width = float(image->GetWidth());
        mRect.height = float(image->GetHeight());
    }
    std::unique_ptr<render::Texture> texture;
    if (PvResultEnum result = mRender->CreateTexture(&texture); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = texture->CreateFromImage(*image); result != PV_OK)
    {
        PV_LOG(L"Cannot create a texture for %s\n") % found.mFullPath;
        return result;
    }
    // Stored only after the upload succeeded, so a failed load leaves the member as it was.
    mTexture = std::move(texture);
    return PV_OK;
}

} // namespace resource
