/*
 * Draws and measures a text with the same font, format and alignments, so that the box used for
 * hit tests matches what is drawn. Changing the text only marks the box as out of date;
 * UpdateLocalBox measures it later.
 */
#include "Core/Layer/TextLayer.h"

#include "Core/Base/MathUtils.h"
#include "Core/Layer/LayerDrawScope.h"
#include "Core/Render/Graphics.h"

namespace layer
{

TextLayer::TextLayer(const resource::ResourceHandle<render::Font>& font, const std::wstring& text)
    : mFont(font), mText(text)
{
    mHasContent = true;
    // A layer starts with its empty box marked valid, so without this the text would not be
    // measured.
    mLocalBoxValid = false;
}

TextLayer::TextLayer(const resource::ResourceHandle<render::Font>& font, const std::wstring& text,
                     float wrapWidth, float firstLineIndent, int lineAlignment,
                     bool justifyByCharacters)
    : TextLayer(font, text)
{
    mFormat.mWrapWidth = wrapWidth;
    mFormat.mFirstLineIndent = firstLineIndent;
    mFormat.mLineAlignment = lineAlignment;
    mFormat.mJustifyByCharacters = justifyByCharacters;
}

void TextLayer::SetText(const std::wstring& text)
{
    if (text != mText)
    {
        mText = text;
        mLocalBoxValid = false;
    }
}

PvResultEnum TextLayer::DrawSelf(render::Graphics* graphics)
{
    if (!mFont || mText.empty() || graphics == nullptr)
    {
        return PV_OK;
    }
    LayerDrawScope scope(graphics, *this, mAdditive ? render::kBlendAdditive : render::kBlendAlpha);
    // LayerDrawScope does not save the font, so it is saved and put back here.
    render::Font* savedFont = graphics->mFont;
    graphics->mFont = mFont.Get();
    graphics->DrawText(mText).Format(mFormat).Align(mHorizontalAlignment, mVerticalAlignment);
    graphics->mFont = savedFont;
    return PV_OK;
}

bool TextLayer::Measure(math::AABB* box)
{
    box->Reset();
    if (!mFont || mText.empty())
    {
        return false;
    }
    mFont->MakeTextParam(mText)
        .Format(mFormat)
        .Align(mHorizontalAlignment, mVerticalAlignment)
        .Bounds(box);
    return true;
}

void TextLayer::UpdateLocalBox()
{
    Measure(&mLocalBox);
}

void TextLayer::SnapToPixel()
{
    math::AABB box;
    if (!Measure(&box))
    {
        return;
    }
    // With mX 10.3 and a box starting at 2.5, Floor(12.8) gives 12 and mX becomes 9.5, which puts
    // the box's left edge at 12.
    SetX(math::Floor(mX + box.min.x) - box.min.x);
    SetY(math::Floor(mY + box.min.y) - box.min.y);
}

} // namespace layer
