#pragma once

#include <cstdint>

namespace render
{

// Line alignments of a text box.
enum LineAlignment
{
    kLineLeft = 0,
    kLineRight = 1,
    kLineCentre = 2,
    kLineJustify = 3,
};

// How a text is laid out in lines: carried by every text draw and by text
// layers.
struct TextFormat
{
    // Added to every glyph's advance, spaces included.
    float mLetterSpacing = 0.0f;
    // Word wrapping width; 0 wraps nothing.
    float mWrapWidth = 0.0f;
    // A LineAlignment within the text box.
    int mLineAlignment = kLineLeft;
    // Ends a line.
    uint16_t mLineBreak = 10;
    // Drawn for characters the font lacks; 0 skips them.
    uint16_t mReplacement = 0;
    // Added to the line advance.
    float mLineSpacing = 0.0f;
    // Start offset of the first line of every paragraph.
    float mFirstLineIndent = 0.0f;
    // Justified, a wrapped line without spaces spreads its slack between its
    // characters.
    bool mJustifyByCharacters = true;
    // True: the box is as wide as the widest line; false: as the wrap width
    // when one is set.
    bool mBoxFromLines = true;
};

} // namespace render
