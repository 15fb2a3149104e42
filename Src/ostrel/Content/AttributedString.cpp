/*
 * Draws a line of text in which chosen characters are replaced by images. buildChunks cuts the
 * text into text and image chunks with measured widths, and draw sets them side by side, centred
 * on the transform. A change of text, font or images shows only after buildChunks runs again.
 */
#include "Src/ostrel/Content/AttributedString.h"

#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <cmath>

namespace
{

// How much the transform stretches the x axis.
float horizontalScale(const math::Transform2D& transform)
{
    if (transform.IsMatrixMode())
    {
        // Rotation spreads the x scale over these two elements, and the hypotenuse recovers it: 3
        // and 4 give 5.
        const math::Matrix3& matrix = transform.GetMatrix();
        return std::hypot(matrix.m0, matrix.m3);
    }
    return transform.HasScale() ? transform.GetScale()[0] : 1.0f;
}

} // namespace

AttributedChunk::~AttributedChunk() = default;

void AttributedChunk::draw(render::Graphics*, const math::Transform2D&) {}

AttributedStringChunk::AttributedStringChunk(const std::wstring& text, render::Font* font)
    : mText(text)
{
    if (font != nullptr)
    {
        font->MakeTextParam(mText).Size(&mWidth, nullptr);
    }
}

void AttributedStringChunk::draw(render::Graphics* graphics, const math::Transform2D& transform)
{
    graphics->DrawText(mText).Align(render::kAlignStart, render::kAlignCentre).Transform(transform);
}

AttributedImageChunk::AttributedImageChunk(render::Image* image) : mImage(image)
{
    mWidth = image->GetWidth();
}

void AttributedImageChunk::draw(render::Graphics* graphics, const math::Transform2D& transform)
{
    graphics->DrawImage(mImage)
        .Anchor(render::kAnchorStart, render::kAnchorCentre)
        .Transform(transform);
}

AttributedString::AttributedString() = default;

AttributedString::~AttributedString() = default;

// A null image is ignored and leaves an earlier one for the character in place.
void AttributedString::setImage(wchar_t character, render::Image* image)
{
    if (image != nullptr)
    {
        mImages[character] = image;
    }
}

void AttributedString::buildChunks()
{
    mChunks.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < mText.size(); ++i)
    {
        auto image = mImages.find(mText[i]);
        if (image == mImages.end())
        {
            continue;
        }
        // Skips empty text between neighbouring images or before a leading one. With an image set
        // for '*', "ab*c" becomes "ab", the image and "c".
        if (i > start)
        {
            mChunks.push_back(std::make_unique<AttributedStringChunk>(
                mText.substr(start, i - start), mFont.Get()));
        }
        mChunks.push_back(std::make_unique<AttributedImageChunk>(image->second));
        start = i + 1;
    }
    // Added even when empty, so an empty text still yields one chunk.
    mChunks.push_back(std::make_unique<AttributedStringChunk>(mText.substr(start), mFont.Get()));
}

void AttributedString::draw(render::Graphics* graphics, const math::Transform2D& transform)
{
    float total = 0.0f;
    for (const auto& chunk : mChunks)
    {
        total += chunk->mWidth;
    }
    // The offsets are added after the transform's scale, in screen units, so
    // every width counts scaled.
    const float scale = horizontalScale(transform);
    // Widths 30, 20 and 50 at scale 2 start at -100, -40 and 0 and end at 100.
    float x = -total * scale / 2.0f;
    if (mFont)
    {
        // Text chunks name no font themselves, so it is set before they draw; it stays set on the
        // context afterwards.
        graphics->mFont = mFont.Get();
    }
    for (const auto& chunk : mChunks)
    {
        // A fresh copy for each chunk, as x already holds the full offset from the centre.
        math::Transform2D placed = transform;
        placed.Translate(x, 0.0f);
        chunk->draw(graphics, placed);
        x += chunk->mWidth * scale;
    }
}
