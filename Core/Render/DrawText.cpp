/*
 * Runs a recorded text draw and creates the records for it. The creating functions only store
 * pointers and settings; the work happens in Draw, when the last temporary of the expression is
 * destroyed. Draw passes the record itself to the font, and PlaceVertices uses the measured size
 * and the current transform kept in it to position vertices.
 */
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/VertexFormat.h"

#include <cmath>

namespace render
{

PvResultEnum DrawTextParam::Draw(DrawParam* transform)
{
    // Refreshes the Render and state pointers from the context; a record made by a font has a null
    // context here.
    Attach(mGraphics);
    // Returns before any output is written, so the caller's width, height and bounds keep their
    // old values.
    if (mFont == nullptr || mText == nullptr)
    {
        return PV_FAIL;
    }
    mTransform = transform;
    const PvResultEnum result = mFont->DrawText(mGraphics, this, *mText, mFormat, mMeasured);
    if (mWidthOut != nullptr)
    {
        *mWidthOut = mMeasured[0];
    }
    if (mHeightOut != nullptr)
    {
        *mHeightOut = mMeasured[1];
    }
    if (mBoundsOut != nullptr)
    {
        const float width = mMeasured[0];
        const float height = mMeasured[1];
        // The box's corners take the same path as text vertices, so the bounds include alignment
        // and transforms. A 100 by 20 box centred both ways, with no transform, spans -50 to 50
        // and -10 to 10.
        SVertexGeom corners[4] = {{0.0f, 0.0f, 0.0f, 0},
                                  {width, 0.0f, 0.0f, 0},
                                  {width, height, 0.0f, 0},
                                  {0.0f, height, 0.0f, 0}};
        PlaceVertices(corners, &SVertexGeom::GetFormat(), 4);
        mBoundsOut->Reset();
        for (const SVertexGeom& corner : corners)
        {
            mBoundsOut->Extend({corner.x, corner.y, corner.z});
        }
    }
    // The transform is the temporary now being destroyed, so the pointer must not outlast this
    // call.
    mTransform = nullptr;
    return result;
}

PvResultEnum DrawTextParam::PlaceVertices(void* vertices, const VertexFormat* format,
                                          int count) const
{
    // Alignment comes before the transforms, so it is scaled with the text: a width of 100 aligned
    // to the end under scale 2 shifts by 200.
    if (mHorizontalAlignment != kAlignStart || mVerticalAlignment != kAlignStart)
    {
        float x = 0.0f;
        float y = 0.0f;
        if (mHorizontalAlignment == kAlignEnd)
        {
            x = -mMeasured[0];
        }
        else if (mHorizontalAlignment == kAlignCentre)
        {
            // Centring keeps whole-number offsets, rounded differently per axis: a width of 101
            // gives -51, a height of 21 gives -10.
            x = std::floor(-0.5f * mMeasured[0]);
        }
        if (mVerticalAlignment == kAlignEnd)
        {
            y = -mMeasured[1];
        }
        else if (mVerticalAlignment == kAlignCentre)
        {
            y = -std::floor(0.5f * mMeasured[1]);
        }
        else if (mVerticalAlignment == kAlignBaseline && mFont != nullptr)
        {
            y = -mFont->GetBaseline();
        }
        TranslatePositions(vertices, format, count, x, y);
    }
    if (mTransform != nullptr)
    {
        if (PvResultEnum result = mTransform->Apply(vertices, format, count); result != PV_OK)
        {
            return result;
        }
    }
    return mGraphics != nullptr ? ApplyWorldTransform(vertices, format, count) : PV_OK;
}

DrawUntransformedParam<DrawTextParam> Graphics::DrawText(const std::wstring& text)
{
    DrawTextParam record;
    record.Attach(this);
    // Only the address is kept. A string temporary lasts through the full expression, but not if
    // the returned object is stored in a variable.
    record.mText = &text;
    record.mFont = mFont;
    return DrawUntransformedParam<DrawTextParam>(record);
}

DrawUntransformedParam<DrawTextParam> Graphics::DrawTextBox(const std::wstring& text,
                                                            float wrapWidth, float firstLineIndent,
                                                            int lineAlignment,
                                                            bool justifyByCharacters)
{
    DrawUntransformedParam<DrawTextParam> param = DrawText(text);
    TextFormat& format = param.Record().mFormat;
    format.mWrapWidth = wrapWidth;
    format.mFirstLineIndent = firstLineIndent;
    format.mLineAlignment = lineAlignment;
    format.mJustifyByCharacters = justifyByCharacters;
    // The draw stays pending: if the return moves the local, the move clears its flag, so its
    // destructor does not draw.
    return param;
}

DrawUntransformedParam<DrawTextParam> Font::MakeTextParam(const std::wstring& text)
{
    // With no context attached, PlaceVertices leaves out the world transform.
    DrawTextParam record;
    record.mText = &text;
    record.mFont = this;
    return DrawUntransformedParam<DrawTextParam>(record);
}

} // namespace render
