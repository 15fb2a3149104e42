/*
 * Builds a font description as XML text by appending to one string from top to bottom. The page,
 * glyph and kerning counts come from the vectors' sizes, so they agree with the elements that
 * follow. Page names are inserted without escaping, so they must not contain characters that XML
 * reserves.
 */
#include "Tests/Helpers/Render/FontFiles.h"

#include <string>

namespace test
{

namespace
{

// The leading space belongs to the result, so calls can be chained directly after a tag name or
// another attribute.
std::string Attribute(const char* name, int value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

} // namespace

std::string FntFile(const FontDescription& font)
{
    std::string text = "<?xml version=\"1.0\"?>\n<font>\n";
    text += "  <info face=\"Test Sans\"" + Attribute("size", font.mSize) +
            " bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\""
            " aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\"0\"/>\n";
    text += "  <common" + Attribute("lineHeight", font.mLineHeight) +
            Attribute("base", font.mBase) + Attribute("scaleW", font.mScaleW) +
            Attribute("scaleH", font.mScaleH) + Attribute("pages", int(font.mPages.size())) +
            " packed=\"0\" alphaChnl=\"0\" redChnl=\"4\" greenChnl=\"4\" blueChnl=\"4\"/>\n";
    text += "  <pages>\n";
    // A page's id is its position in mPages, so a glyph with mPage 1 refers to the second file.
    for (size_t page = 0; page < font.mPages.size(); ++page)
    {
        text +=
            "    <page" + Attribute("id", int(page)) + " file=\"" + font.mPages[page] + "\"/>\n";
    }
    text += "  </pages>\n  <chars" + Attribute("count", int(font.mGlyphs.size())) + ">\n";
    for (const FontGlyph& glyph : font.mGlyphs)
    {
        // The unsigned id goes straight to std::to_string; passing it through Attribute would
        // convert it to int.
        text += "    <char id=\"" + std::to_string(glyph.mId) + "\"" + Attribute("x", glyph.mX) +
                Attribute("y", glyph.mY) + Attribute("width", glyph.mWidth) +
                Attribute("height", glyph.mHeight) + Attribute("xoffset", glyph.mXOffset) +
                Attribute("yoffset", glyph.mYOffset) + Attribute("xadvance", glyph.mXAdvance) +
                Attribute("page", int(glyph.mPage)) + " chnl=\"15\"/>\n";
    }
    text += "  </chars>\n";
    // The kernings element is left out when there are no pairs, while pages and chars are written
    // even when empty.
    if (!font.mKernings.empty())
    {
        text += "  <kernings" + Attribute("count", int(font.mKernings.size())) + ">\n";
        for (const FontKerning& kerning : font.mKernings)
        {
            text += "    <kerning" + Attribute("first", int(kerning.mFirst)) +
                    Attribute("second", int(kerning.mSecond)) +
                    Attribute("amount", kerning.mAmount) + "/>\n";
        }
        text += "  </kernings>\n";
    }
    return text + "</font>\n";
}

} // namespace test
