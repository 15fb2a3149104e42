#include "Core/Render/Texture.h"

#include "Core/Render/Render.h"

namespace render
{

Texture::Texture(Render* render) : mRender(render)
{
    if (mRender != nullptr)
    {
        mRender->RegisterTexture(this);
    }
}

Texture::~Texture()
{
    if (mRender != nullptr)
    {
        mRender->UnregisterTexture(this);
    }
}

bool Texture::HitTest(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return false;
    }
    const size_t bit = size_t(y) * size_t(mWidth) + size_t(x);
    if (bit / 8 >= mHitMask.size())
    {
        return false;
    }
    return (mHitMask[bit / 8] & (1u << (bit % 8))) != 0;
}

} // namespace render
