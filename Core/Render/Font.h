#pragma once

#include "Core/Render/DrawParam.h"
#include "Core/Render/TextFormat.h"
#include "Core/Resource/Resource.h"

#include <cstdint>
#include <string>

namespace render
{

class Graphics;

// A font resource: its metrics and the routine that lays a text out and
// draws it. Texts reach it through Graphics::DrawText and DrawTextBox; a text
// parameter made by MakeTextParam only measures.
class Font : public resource::Resource
{
public:
    virtual float GetBaseline() const { return mBaseline; }
    // Below the base line: size - base line.
    virtual float GetDescent() const { return mSize - mBaseline; }
    virtual float GetSize() const { return mSize; }
    // The advance from one line to the next: size + line gap.
    virtual float GetLineHeight() const { return mSize + mLineGap; }
    virtual float GetLineGap() const { return mLineGap; }
    // Lays the text out, writes the box (width, height) to size when it is
    // given and, with a context, draws it through the record's alignment and
    // transforms. Without a context and a size it does nothing.
    virtual PvResultEnum DrawText(Graphics* graphics, DrawTextParam* record,
                                  const std::wstring& text, const TextFormat& format,
                                  float* size) = 0;
    virtual bool HasGlyph(uint16_t code) const = 0;

    // A text draw without a context: drawing it only measures, into the
    // outputs set on it (Size, Bounds). The text must live until then.
    DrawUntransformedParam<DrawTextParam> MakeTextParam(const std::wstring& text);

protected:
    float mBaseline = 0.0f;
    float mSize = 0.0f;
    float mLineGap = 0.0f;
};

} // namespace render
