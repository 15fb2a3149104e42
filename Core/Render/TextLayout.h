#pragma once

#include <cstddef>
#include <vector>

namespace render
{

// A list that keeps its first N items inline and the rest on the heap, so
// that ordinary texts lay out without allocating.
template <class T, size_t N>
class InlineList
{
public:
    void Add(const T& item)
    {
        if (mCount < N)
        {
            mInline[mCount] = item;
        }
        else
        {
            mOverflow.push_back(item);
        }
        ++mCount;
    }
    size_t Size() const { return mCount; }
    bool Empty() const { return mCount == 0; }
    T& operator[](size_t i) { return i < N ? mInline[i] : mOverflow[i - N]; }
    const T& operator[](size_t i) const { return i < N ? mInline[i] : mOverflow[i - N]; }

private:
    T mInline[N];
    size_t mCount = 0;
    std::vector<T> mOverflow;
};

// One laid-out line of a text.
struct TextLine
{
    // Pen advance across the line without trailing spaces, kerning included;
    // the first line of a paragraph counts its indent.
    float mWidth = 0.0f;
    int mFirst = 0;
    int mCount = 0;
    // Spaces between words, for justification.
    int mInnerSpaces = 0;
    // Where the pen starts (the first-line indent).
    float mOffset = 0.0f;
    // The line ended because of the wrap width.
    bool mWrapped = false;
};

// Consecutive drawable glyphs on one page, in text order.
struct PageRun
{
    int mCount = 0;
    unsigned mPage = 0;
};

using TextLines = InlineList<TextLine, 1024>;
using PageRuns = InlineList<PageRun, 256>;

} // namespace render
