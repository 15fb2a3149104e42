#pragma once

#include "Core/Base/Transform.h"
#include "Core/Resource/ResourceManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render
{
class Font;
class Graphics;
class Image;
} // namespace render

// One piece of a rich-text line, drawn from its left edge, vertically
// centred on the origin of its transform.
class AttributedChunk
{
public:
    virtual ~AttributedChunk();
    virtual void draw(render::Graphics* graphics, const math::Transform2D& transform);

    float mWidth = 0.0f;
};

// A run of text in the context's current font; its width is measured with
// the font it is made with (0 without one).
class AttributedStringChunk : public AttributedChunk
{
public:
    AttributedStringChunk(const std::wstring& text, render::Font* font);
    void draw(render::Graphics* graphics, const math::Transform2D& transform) override;

    std::wstring mText;
};

// A picture standing for one character; as wide as the picture.
class AttributedImageChunk : public AttributedChunk
{
public:
    explicit AttributedImageChunk(render::Image* image);
    void draw(render::Graphics* graphics, const math::Transform2D& transform) override;

    render::Image* mImage;
};

// A line of text with pictures in place of chosen characters (the price tags
// show '$' as the gold icon and '#' as the gem icon), drawn centred.
class AttributedString
{
public:
    AttributedString();
    ~AttributedString();
    AttributedString(const AttributedString&) = delete;
    AttributedString& operator=(const AttributedString&) = delete;

    // The picture drawn in place of the character (not owned). A null
    // picture is ignored, so the character stays text.
    void setImage(wchar_t character, render::Image* image);
    // Cuts the text into text runs and pictures. What follows the last
    // picture always becomes a run, possibly empty.
    void buildChunks();
    // The row centred on the transform's origin, in the string's font.
    void draw(render::Graphics* graphics, const math::Transform2D& transform);

    std::wstring mText;
    std::vector<std::unique_ptr<AttributedChunk>> mChunks;
    resource::ResourceHandle<render::Font> mFont;
    std::map<wchar_t, render::Image*> mImages;
};
