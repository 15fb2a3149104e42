/*
 * Turns a string into lines and draws them as textured quads. DrawText lays the text out, derives
 * the box size from the lines and, for a measuring call with null graphics, stops there. Otherwise
 * it counts the drawable glyphs into page runs, then walks the same lines again, filling one batch
 * per run and handing it to DrawRun once the run is used up. The counting and drawing passes must
 * skip the same characters, because a run's count decides how many quads are reserved and when the
 * page changes.
 */
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/QuadBatch.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormat.h"

#include <algorithm>
#include <cmath>

namespace render
{

namespace
{

bool IsSpace(wchar_t c)
{
    // Only these two separate words; a no-break space, for example, is read as part of a word.
    return c == L' ' || c == L'\t';
}

bool IsLineBreak(wchar_t c, const TextFormat& format)
{
    // The format chooses the break character, so a newline that is not the chosen one is laid out
    // like other text.
    return unsigned(c) == format.mLineBreak;
}

float Kerning(const BMFont::Glyph& glyph, const std::wstring& text, int i)
{
    // Kerning keys are 16-bit, so a larger preceding character is refused before the cast: 0x10041
    // would otherwise find the pair stored for 0x0041.
    if (i == 0 || glyph.mKerning.empty() || unsigned(text[size_t(i - 1)]) > 0xFFFF)
    {
        return 0.0f;
    }
    auto found = glyph.mKerning.find(uint16_t(text[size_t(i - 1)]));
    return found != glyph.mKerning.end() ? found->second : 0.0f;
}

} // namespace

// Lines break at the line-break character and, with a wrap width, after the
// last whole word that fits. While scanning, `committed` is the width of the
// words already placed on the line (starting with the paragraph's indent),
// `space` the width of the spaces after them and `word` the width of the
// word being read.
void BMFont::LayOut(const std::wstring& text, const TextFormat& format, TextLines* lines) const
{
    const float indent = format.mFirstLineIndent;
    const float wrap = format.mWrapWidth;
    const float spacing = format.mLetterSpacing;
    const int length = int(text.size());
    float committed = indent;
    float space = 0.0f;
    float word = 0.0f;
    bool inSpace = false;
    bool firstLine = true;
    int lineStart = 0;
    int wordStart = 0;
    int breakAt = 0; // end of the last committed word
    int spaces = 0;
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = text[size_t(i)];
        if (IsLineBreak(c, format))
        {
            // Spaces just before the break are left out of both width and count: `breakAt` then
            // marks the end of the last word, and `space` is not added.
            lines->Add({inSpace ? committed + word : committed + space + word, lineStart,
                        (inSpace ? breakAt : i) - lineStart, 0, firstLine ? indent : 0.0f, false});
            // The new paragraph's indent travels in `word`, where the first one had it in
            // `committed`; the sums come out the same.
            word = indent;
            committed = space = 0.0f;
            inSpace = false;
            spaces = 0;
            firstLine = true;
            lineStart = wordStart = breakAt = i + 1;
            continue;
        }
        const Glyph* glyph = FindGlyph(c, format);
        if (glyph == nullptr)
        {
            // The character adds no width but stays inside the line's range, so the later passes
            // have to look it up and skip it too.
            continue;
        }
        if (IsSpace(c))
        {
            if (!inSpace)
            {
                // The first space after a word commits that word; further spaces only widen
                // `space`, so `breakAt` stays at the word's end.
                breakAt = i;
                committed += space + word;
                space = word = 0.0f;
            }
            ++spaces;
            inSpace = true;
            space += spacing + glyph->mXAdvance;
            continue;
        }
        if (inSpace)
        {
            inSpace = false;
            wordStart = i;
        }
        const float advance = spacing + glyph->mXAdvance + Kerning(*glyph, text, i);
        word += advance;
        // A line keeps at least its first character, however narrow the wrap.
        if (wrap <= 0.0f || committed + space + word <= wrap || i == lineStart)
        {
            continue;
        }
        const float offset = firstLine ? indent : 0.0f;
        if (breakAt == lineStart)
        {
            // No whole word fits: the line ends before this character, which
            // starts the next line.
            lines->Add({committed + word - advance, lineStart, i - lineStart, 0, offset, true});
            // Kerning is left out here, since the character no longer follows another one on its
            // line.
            word = spacing + glyph->mXAdvance;
            lineStart = wordStart = breakAt = i;
        }
        else
        {
            // `spaces` includes those between `breakAt` and `wordStart`, which the wrap swallows,
            // so they are taken off: when "a b ccc" breaks before "ccc", 2 + 3 - 4 leaves 1 inner
            // space. `word` is kept, because the part of the word read so far moves to the next
            // line.
            lines->Add({committed, lineStart, breakAt - lineStart, spaces + breakAt - wordStart,
                        offset, true});
            lineStart = breakAt = wordStart;
        }
        committed = space = 0.0f;
        spaces = 0;
        firstLine = false;
    }
    // Text ending in a break has `lineStart` equal to `length`, so no empty line follows it.
    if (committed + word > 0.0f && lineStart < length)
    {
        lines->Add({inSpace ? committed + word : committed + space + word, lineStart,
                    (inSpace ? breakAt : length) - lineStart, 0, firstLine ? indent : 0.0f, false});
    }
}

// Counts glyphs in drawing order, letting a run continue from one line into the next. With a limit
// of 100, 250 glyphs on one page give runs of 100, 100 and 50. `runs` should come in empty, as a
// last run already there could be extended.
void BMFont::BuildPageRuns(const std::wstring& text, const TextFormat& format,
                           const TextLines& lines, int limit, PageRuns* runs) const
{
    for (size_t line = 0; line < lines.Size(); ++line)
    {
        const int end = lines[line].mFirst + lines[line].mCount;
        for (int i = lines[line].mFirst; i < end; ++i)
        {
            const wchar_t c = text[size_t(i)];
            const Glyph* glyph =
                IsSpace(c) || IsLineBreak(c, format) ? nullptr : FindGlyph(c, format);
            if (glyph == nullptr)
            {
                continue;
            }
            if (runs->Empty() || (*runs)[runs->Size() - 1].mPage != glyph->mPage ||
                (*runs)[runs->Size() - 1].mCount >= limit)
            {
                runs->Add({1, glyph->mPage});
            }
            else
            {
                ++(*runs)[runs->Size() - 1].mCount;
            }
        }
    }
}

PvResultEnum BMFont::DrawText(Graphics* graphics, DrawTextParam* record, const std::wstring& text,
                              const TextFormat& format, float* size)
{
    if (graphics == nullptr && size == nullptr)
    {
        return PV_OK;
    }
    Attach(graphics);
    TextLines lines;
    LayOut(text, format, &lines);

    float boxWidth = 0.0f;
    for (size_t line = 0; line < lines.Size(); ++line)
    {
        boxWidth = std::max(boxWidth, lines[line].mWidth);
    }
    // Alignment measures its slack against this width, so a line wider than the wrap, such as one
    // oversized character, gets a negative slack.
    if (!format.mBoxFromLines && format.mWrapWidth > 0.0f)
    {
        boxWidth = format.mWrapWidth;
    }
    const float lineAdvance = GetLineHeight() + format.mLineSpacing;
    // The last line counts as the font size, not a full advance: size 16, advance 22 and three
    // lines give 16 + 2 * 22 = 60. Text without lines is still one size high.
    const float boxHeight =
        lines.Size() <= 1 ? GetSize() : GetSize() + float(lines.Size() - 1) * lineAdvance;
    if (size != nullptr)
    {
        size[0] = boxWidth;
        size[1] = boxHeight;
    }
    if (graphics == nullptr || lines.Empty())
    {
        return PV_OK;
    }

    PageRuns runs;
    BuildPageRuns(text, format, lines, QuadBatch::kMaxQuads, &runs);
    ShaderTextured* shader = graphics->GetImageShader();
    // The size has been written by now, so the caller has it even when drawing fails.
    if (shader == nullptr || shader->GetImpl() == nullptr)
    {
        return PV_FAIL;
    }
    SetShaderImpl(shader->GetImpl());
    SetShaderProjection(shader);
    const uint32_t diffuse = graphics->mColor.ToARGB();
    const uint32_t specular = TintToSpecular(graphics->mTint);
    const float scale = FontScale();

    QuadBatch batch;
    size_t nextRun = 0;
    int runLeft = 0;
    int quad = 0;
    const Image* page = nullptr;
    float pageWidth = 1.0f;
    float pageHeight = 1.0f;
    float y = mStartY;
    for (size_t index = 0; index < lines.Size(); ++index)
    {
        const TextLine& line = lines[index];
        const float slack = boxWidth - line.mWidth;
        float x = line.mOffset;
        float spaceExtra = 0.0f;
        float charExtra = 0.0f;
        switch (format.mLineAlignment)
        {
        case kLineRight:
            x = slack;
            break;
        case kLineCentre:
            x = std::ceil(slack * 0.5f) + line.mOffset;
            break;
        case kLineJustify:
            // Lines that end a paragraph keep their natural width. On a wrapped line a slack of 12
            // over 3 inner spaces widens each by 4; without inner spaces, 5 characters can share a
            // slack of 8 as 2 per gap.
            if (line.mWrapped)
            {
                spaceExtra = line.mInnerSpaces > 0 ? slack / float(line.mInnerSpaces) : 0.0f;
                if (format.mJustifyByCharacters && line.mInnerSpaces == 0 && line.mCount > 1)
                {
                    charExtra = slack / float(line.mCount - 1);
                }
            }
            break;
        default:
            break;
        }
        for (int i = line.mFirst; i < line.mFirst + line.mCount; ++i)
        {
            const wchar_t c = text[size_t(i)];
            const Glyph* glyph = FindGlyph(c, format);
            if (glyph == nullptr)
            {
                continue;
            }
            if (IsSpace(c))
            {
                x += glyph->mXAdvance + format.mLetterSpacing + spaceExtra;
                continue;
            }
            // The current run is used up, so its quads must be drawn before the batch is reserved
            // again for the next page or the next full load.
            if (runLeft == 0)
            {
                if (quad > 0)
                {
                    if (PvResultEnum result = DrawRun(record, batch, page); result != PV_OK)
                    {
                        return result;
                    }
                }
                if (nextRun >= runs.Size())
                {
                    return PV_FAIL;
                }
                const PageRun& run = runs[nextRun++];
                page = mPages[run.mPage].get();
                // Glyph rectangles carry the font scale, so the page size needs it too: at scale 2
                // a 256-pixel page counts as 512, and a glyph at 128 gets the coordinate 0.25.
                pageWidth = std::trunc(scale * page->GetWidth());
                pageHeight = std::trunc(scale * page->GetHeight());
                // The negated comparisons also reject NaN; both sizes are divisors below.
                if (!(pageWidth > 0.0f) || !(pageHeight > 0.0f))
                {
                    return PV_FAIL;
                }
                if (PvResultEnum result = batch.Reserve(*mRender, run.mCount); result != PV_OK)
                {
                    return result;
                }
                runLeft = run.mCount;
                quad = 0;
            }
            const float left = x + glyph->mXOffset;
            const float top = y + glyph->mYOffset;
            const float right = left + glyph->mWidth;
            const float bottom = top + glyph->mHeight;
            const float u0 = glyph->mX / pageWidth;
            const float u1 = (glyph->mX + glyph->mWidth) / pageWidth;
            const float v0 = glyph->mY / pageHeight;
            const float v1 = (glyph->mY + glyph->mHeight) / pageHeight;
            SVertex2D* vertices = batch.GetVertices() + quad * 4;
            vertices[0] = {left, top, 0.0f, 1.0f, diffuse, specular, u0, v0};
            vertices[1] = {right, top, 0.0f, 1.0f, diffuse, specular, u1, v0};
            vertices[2] = {right, bottom, 0.0f, 1.0f, diffuse, specular, u1, v1};
            vertices[3] = {left, bottom, 0.0f, 1.0f, diffuse, specular, u0, v1};
            ++quad;
            --runLeft;
            x += glyph->mXAdvance + format.mLetterSpacing + charExtra;
        }
        y += lineAdvance;
    }
    // The loop draws a batch only when the next one starts, so the last is still pending here.
    // Text of nothing but spaces leaves `quad` at 0 and succeeds.
    return quad > 0 ? DrawRun(record, batch, page) : PV_OK;
}

// Relies on DrawText having filled the batch and checked the image shader. The vertices are moved
// in place, so a filled batch must pass through here only once.
PvResultEnum BMFont::DrawRun(DrawTextParam* record, QuadBatch& batch, const Image* page)
{
    SVertex2D* vertices = batch.GetVertices();
    const VertexFormat* format = &SVertex2D::GetFormat();
    const int count = batch.GetVertexCount();
    const PvResultEnum placed = record != nullptr ? record->PlaceVertices(vertices, format, count)
                                                  : ApplyWorldTransform(vertices, format, count);
    if (placed != PV_OK)
    {
        return placed;
    }
    // Comes after placement, so that the transform does not act on the shift itself.
    OffsetToPixelCenters(vertices, format, count);
    mGraphics->GetImageShader()->SetTexture(page->GetTexture());
    if (PvResultEnum result = batch.ApplyBuffers(*this); result != PV_OK)
    {
        return result;
    }
    return batch.Draw(*mRender);
}

} // namespace render
