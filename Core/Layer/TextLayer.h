#pragma once

#include "Core/Layer/Layer.h"
#include "Core/Render/Font.h"
#include "Core/Render/TextFormat.h"
#include "Core/Resource/ResourceManager.h"

#include <cstdint>
#include <string>

namespace layer
{

// A layer that draws a text in a font, laid out by its format and placed by
// its two alignments around the origin. It is hit anywhere in its text box.
class TextLayer : public Layer
{
public:
    TextLayer(const resource::ResourceHandle<render::Font>& font, const std::wstring& text);
    // A wrapped text box: wrap width (0: none), first-line indent, a
    // render::LineAlignment and whether justified lines without spaces
    // spread between their characters.
    TextLayer(const resource::ResourceHandle<render::Font>& font, const std::wstring& text,
              float wrapWidth, float firstLineIndent, int lineAlignment, bool justifyByCharacters);

    PvResultEnum DrawSelf(render::Graphics* graphics) override;
    // The measured text box; empty without a font or a text.
    void UpdateLocalBox() override;
    bool HitTestPoint(const math::Point3& point) override { return true; }

    // Moves the layer so that its text box starts on whole pixels.
    void SnapToPixel();
    // A new text: the box is measured again before the next hit test.
    void SetText(const std::wstring& text);

    const std::wstring& GetText() const { return mText; }
    render::Font* GetFont() const { return mFont.Get(); }

    resource::ResourceHandle<render::Font> mFont;
    render::TextFormat mFormat;
    int mHorizontalAlignment = 0; // a render::TextAlignment
    int mVerticalAlignment = 0;
    uint8_t mFlags = 0;

protected:
    // The text box through the font without drawing; false without a font
    // or a text.
    bool Measure(math::AABB* box);

    std::wstring mText;
};

} // namespace layer
