#pragma once

#include "Core/Render/DrawRecords.h"
#include "Core/Render/Font.h"
#include "Core/Render/TextLayout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

namespace render
{

class Image;
class QuadBatch;
class Render;

// A bitmap font described by a BMFont XML file (name + ".fnt"): page images
// holding the glyphs, each glyph's rectangle, offset and advance, and kerning
// pairs. Set the Render before loading: the page images load through it.
// Text is laid out in lines (explicit breaks, optional wrapping, four
// alignments) and drawn as one textured quad per glyph, one draw per run of
// glyphs on the same page.
class BMFont : public Font, public GraphicsFriend
{
public:
    struct Glyph
    {
        // The glyph's rectangle on its page, in pixels.
        float mX = 0.0f;
        float mY = 0.0f;
        float mWidth = 0.0f;
        float mHeight = 0.0f;
        // From the pen position to the rectangle.
        float mXOffset = 0.0f;
        float mYOffset = 0.0f;
        float mXAdvance = 0.0f;
        unsigned mPage = 0;
        unsigned mChannel = 0;
        // Amount by preceding character.
        std::map<uint16_t, float> mKerning;
    };

    BMFont();
    ~BMFont() override;

    void Release() override;
    // Reads and checks the description and loads the page images; any
    // failure leaves the font unloaded.
    PvResultEnum DoLoad() override;
    // Lets the page images and glyphs go.
    PvResultEnum DoUnload() override;

    PvResultEnum DrawText(Graphics* graphics, DrawTextParam* record, const std::wstring& text,
                          const TextFormat& format, float* size) override;
    bool HasGlyph(uint16_t code) const override;

    void SetRender(Render* render) { mFontRender = render; }

    // The glyph drawn for a character: its own, else the format's
    // replacement character's; null when neither exists. Characters above
    // U+FFFF have none of their own.
    const Glyph* FindGlyph(wchar_t c, const TextFormat& format) const;
    // Breaks the text into lines; kerning counts in the widths.
    void LayOut(const std::wstring& text, const TextFormat& format, TextLines* lines) const;
    // The runs of drawable glyphs of the lines, each at most `limit` long.
    void BuildPageRuns(const std::wstring& text, const TextFormat& format, const TextLines& lines,
                       int limit, PageRuns* runs) const;

    const std::wstring& GetFace() const { return mFace; }
    bool IsBold() const { return mBold; }
    bool IsItalic() const { return mItalic; }
    const std::wstring& GetCharset() const { return mCharset; }
    size_t GetPageCount() const { return mPages.size(); }
    const Image* GetPage(size_t page) const { return mPages[page].get(); }
    const std::map<uint16_t, Glyph>& GetGlyphs() const { return mGlyphs; }

private:
    // The application's font scale (1 without an application): the factor of
    // every size the description gives.
    static float FontScale();
    PvResultEnum Parse(const std::string& bytes);
    PvResultEnum ReadInfo(const tinyxml2::XMLElement* info);
    PvResultEnum ReadCommon(const tinyxml2::XMLElement* common, unsigned* pages);
    PvResultEnum ReadPages(const tinyxml2::XMLElement* pages);
    PvResultEnum ReadChars(const tinyxml2::XMLElement* chars);
    PvResultEnum ReadKernings(const tinyxml2::XMLElement* kernings);
    PvResultEnum LoadPage(unsigned id, const std::string& file);
    // Draws the run's quads with its page's texture.
    PvResultEnum DrawRun(DrawTextParam* record, QuadBatch& batch, const Image* page);

    Render* mFontRender = nullptr;
    std::wstring mFace;
    bool mBold = false;
    bool mItalic = false;
    std::wstring mCharset;
    float mStretchH = 0.0f;
    bool mSmooth = false;
    unsigned mAa = 0;
    int mPadding[4] = {0, 0, 0, 0};
    float mSpacing[2] = {0.0f, 0.0f};
    unsigned mOutline = 0;
    float mLineHeight = 0.0f;
    float mScaleW = 0.0f;
    float mScaleH = 0.0f;
    std::map<uint16_t, Glyph> mGlyphs;
    std::vector<std::unique_ptr<Image>> mPages;
    float mStartY = 0.0f;
};

} // namespace render
