#pragma once

// BMFont XML descriptions (.fnt) for font tests.

#include <string>
#include <vector>

namespace test
{

struct FontGlyph
{
    unsigned mId = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mXOffset = 0;
    int mYOffset = 0;
    int mXAdvance = 0;
    unsigned mPage = 0;
};

struct FontKerning
{
    unsigned mFirst = 0;
    unsigned mSecond = 0;
    int mAmount = 0;
};

struct FontDescription
{
    int mSize = 0;
    int mBase = 0;
    int mLineHeight = 0;
    int mScaleW = 256;
    int mScaleH = 256;
    // Page image file names by page id.
    std::vector<std::string> mPages;
    std::vector<FontGlyph> mGlyphs;
    std::vector<FontKerning> mKernings;
};

// The description as a BMFont tool writes it: a Unicode font with white
// glyphs in the alpha channel of RGBA pages.
std::string FntFile(const FontDescription& font);

} // namespace test
