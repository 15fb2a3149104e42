/*
 * Loads a bitmap font from its XML description and page images, and finds glyphs by 16-bit
 * character code. DoLoad reads the file and hands it to Parse, which goes through info, common,
 * pages, chars and kernings in that order, because glyphs are checked against the loaded pages and
 * kernings are attached to glyphs already read. The first error ends the parse, and DoLoad then
 * drops whatever pages and glyphs had been stored. Lengths are multiplied by the font scale as
 * they are read.
 */
#include "Core/Render/BMFont.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileUtils.h"
#include "Core/File/Path.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>

namespace render
{

namespace
{

using tinyxml2::XMLElement;

// Glyph and kerning codes are 16-bit; larger ones name characters the font
// cannot hold.
constexpr unsigned kLargestCode = 0xFFFF;

// More pages than any font tool writes; a count above it is a broken file.
constexpr unsigned kMostPages = 256;

// Null, which the XML reader returns for an absent attribute, becomes an empty text.
std::wstring Wide(const char* text)
{
    return base::ToWideString(text != nullptr ? text : "", base::StringEncoding::Utf8);
}

// Logs a missing or malformed attribute (or element) of the font's
// description and fails.
PvResultEnum Refuse(const std::wstring& font, const char* element, const char* attribute)
{
    PV_LOG(L"Font %s: \"%s\" needs a valid \"%s\"\n") % font % Wide(element) % Wide(attribute);
    return PV_FAIL;
}

// Reads the attributes of one element, remembering the first one missing
// or malformed.
class Attributes
{
public:
    Attributes(const XMLElement* element, float scale) : mElement(element), mScale(scale) {}

    // A failed read still returns a value, here 0, so callers can read a whole element and ask
    // Result once at the end.
    float Float(const char* name, bool scaled = false)
    {
        float value = 0.0f;
        Check(mElement->QueryFloatAttribute(name, &value), name);
        return scaled ? value * mScale : value;
    }
    // A minus sign is refused: the XML reader would wrap "-12" round to a
    // huge count.
    unsigned Unsigned(const char* name)
    {
        unsigned value = 0;
        Check(mElement->QueryUnsignedAttribute(name, &value), name);
        // The parsed number no longer shows the sign, so the raw text is examined. Blanks are
        // skipped first, so that " -12" is refused like "-12".
        const char* text = mElement->Attribute(name);
        while (text != nullptr && (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r'))
        {
            ++text;
        }
        if (text != nullptr && *text == '-')
        {
            Fail(name);
            return 0;
        }
        return value;
    }
    bool Bool(const char* name)
    {
        bool value = false;
        Check(mElement->QueryBoolAttribute(name, &value), name);
        return value;
    }
    const char* Text(const char* name)
    {
        const char* value = mElement->Attribute(name);
        if (value == nullptr)
        {
            Fail(name);
            // An empty text instead of null lets List and Wide work on it without a test of their
            // own.
            return "";
        }
        return value;
    }
    // count numbers separated by commas, all of them there.
    template <class T>
    void List(const char* name, T* values, int count)
    {
        // For two values, "1, 2" is read as 1 and 2. "1 ,2" fails because blanks are skipped only
        // before a number, and "1" fails because the comma is missing. Text after the last wanted
        // number is not looked at.
        const char* text = Text(name);
        const char* end = text + std::strlen(text);
        for (int i = 0; i < count; ++i)
        {
            while (text < end && *text == ' ')
            {
                ++text;
            }
            // A missing attribute arrives here as an empty range, which from_chars reports as an
            // error; values[i] then keeps its old content.
            auto [next, error] = std::from_chars(text, end, values[i]);
            if (error != std::errc())
            {
                Fail(name);
                return;
            }
            text = next;
            if (i + 1 < count)
            {
                if (text == end || *text != ',')
                {
                    Fail(name);
                    return;
                }
                ++text;
            }
        }
    }

    // The first attribute that failed; null when all were there.
    const char* GetFailed() const { return mFailed; }
    // Meant to be called after the last read and before the values are used, since until then a
    // failure shows only in mFailed.
    PvResultEnum Result(const std::wstring& font) const
    {
        return mFailed == nullptr ? PV_OK : Refuse(font, mElement->Name(), mFailed);
    }

private:
    void Check(tinyxml2::XMLError error, const char* name)
    {
        if (error != tinyxml2::XML_SUCCESS)
        {
            Fail(name);
        }
    }
    void Fail(const char* name)
    {
        // Later failures do not replace the first, so the log names the attribute that went wrong
        // first.
        if (mFailed == nullptr)
        {
            mFailed = name;
        }
    }

    const XMLElement* mElement;
    float mScale;
    // Keeps the caller's pointer, not a copy, so attribute names must outlive the reader, as
    // string literals do.
    const char* mFailed = nullptr;
};

bool IsAbsoluteName(const std::wstring& name)
{
    // The second test catches drive letters, such as "C:page.png", which have no leading slash.
    return (!name.empty() && (name[0] == L'/' || name[0] == L'\\')) ||
           (name.size() > 1 && name[1] == L':');
}

// The path of a page image named in the font's description: relative to the
// font's folder, never absolute, and never climbing out of the data tree (or
// out of the font's folder, for a font not named inside the data tree).
bool PagePath(const std::wstring& fontName, const std::wstring& file, std::wstring* path)
{
    if (file.empty() || IsAbsoluteName(file))
    {
        return false;
    }
    const std::wstring folder = file::ToForwardSlashes(file::GetDirectory(fontName));
    // The check runs on a copy, so folder is joined below exactly as it was.
    std::wstring probe = folder;
    if (file::CheckDataPath(probe))
    {
        *path = folder + file;
        // The joined path is judged here, not the file name alone, because it is the result that
        // has to stay inside the data tree.
        return file::CheckDataPath(*path);
    }
    // For a font outside the data tree the file name has to pass by itself, before the folder is
    // put in front of it.
    std::wstring relative = file;
    if (!file::CheckDataPath(relative))
    {
        return false;
    }
    *path = folder + relative;
    return true;
}

} // namespace

float BMFont::FontScale()
{
    // Without an application the scale is 1, so the values stay as written in the file.
    app::Application* application = app::Application::Peek();
    return application != nullptr ? application->GetFontScale() : 1.0f;
}

BMFont::BMFont() = default;

BMFont::~BMFont() = default;

void BMFont::Release()
{
    // Hands the font back to the resource manager instead of deleting it here.
    resource::ResourceManager::Instance()->Release(this);
}

PvResultEnum BMFont::DoLoad()
{
    // Checked before any reading, because LoadPage calls through this pointer.
    if (mFontRender == nullptr)
    {
        PV_LOG(L"Font %s has no renderer to load its pages with\n") % mName;
        return PV_FAIL;
    }
    const std::wstring path = mName + L".fnt";
    const std::string bytes = file::ReadWholeFile(path);
    // An empty file is treated like an unreadable one.
    if (bytes.empty())
    {
        PV_LOG(L"Cannot read font %s\n") % path;
        return PV_FAIL;
    }
    const PvResultEnum result = Parse(bytes);
    if (result != PV_OK)
    {
        // Parse can fail after storing some pages and glyphs; without this, a half-loaded font
        // would remain.
        DoUnload();
    }
    return result;
}

PvResultEnum BMFont::DoUnload()
{
    // Only pages and glyphs are dropped; the face, sizes and other values read from info and
    // common stay. A second call does no harm.
    mPages.clear();
    mGlyphs.clear();
    return PV_OK;
}

PvResultEnum BMFont::Parse(const std::string& bytes)
{
    // The document owns every element and attribute text used below, so whatever the font keeps
    // must be copied before this function returns.
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
    {
        return PV_FAIL;
    }
    const XMLElement* font = document.FirstChildElement("font");
    if (font == nullptr)
    {
        return Refuse(mName, "font", "font");
    }
    const XMLElement* info = font->FirstChildElement("info");
    const XMLElement* common = font->FirstChildElement("common");
    const XMLElement* pages = font->FirstChildElement("pages");
    const XMLElement* chars = font->FirstChildElement("chars");
    // These four elements are required, while kernings may be absent. If several are missing, the
    // log names the first in this order.
    if (info == nullptr || common == nullptr || pages == nullptr || chars == nullptr)
    {
        return Refuse(mName, "font",
                      info == nullptr     ? "info"
                      : common == nullptr ? "common"
                      : pages == nullptr  ? "pages"
                                          : "chars");
    }
    unsigned pageCount = 0;
    if (PvResultEnum result = ReadInfo(info); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = ReadCommon(common, &pageCount); result != PV_OK)
    {
        return result;
    }
    // Every page slot needs a page element to fill it, so the count is
    // checked against those before anything is sized by it.
    unsigned described = 0;
    // Counting stops at 257, one past the limit, which is enough for the comparison below without
    // walking an endless list.
    for (const XMLElement* page = pages->FirstChildElement("page");
         page != nullptr && described <= kMostPages; page = page->NextSiblingElement("page"))
    {
        ++described;
    }
    if (pageCount > described || pageCount > kMostPages)
    {
        PV_LOG(L"Font %s: %d pages declared, %d described (at most %d)\n") % mName % pageCount %
            described % kMostPages;
        return PV_FAIL;
    }
    // Clearing before resizing makes every slot empty, which the check after ReadPages depends on.
    // With three pages declared and ids 0, 1 and 1, the count passes, but slot 2 stays empty and
    // the font is refused.
    mPages.clear();
    mPages.resize(pageCount);
    if (PvResultEnum result = ReadPages(pages); result != PV_OK)
    {
        return result;
    }
    // Every glyph draws with the image of its page, so a slot left empty
    // would be drawn through nothing.
    for (size_t page = 0; page < mPages.size(); ++page)
    {
        if (!mPages[page])
        {
            PV_LOG(L"Font %s has no image for page %d\n") % mName % int(page);
            return PV_FAIL;
        }
    }
    // Needs the final size of mPages, because each glyph's page number is checked against it.
    if (PvResultEnum result = ReadChars(chars); result != PV_OK)
    {
        return result;
    }
    return ReadKernings(font->FirstChildElement("kernings"));
}

PvResultEnum BMFont::ReadInfo(const XMLElement* info)
{
    Attributes read(info, FontScale());
    mFace = Wide(read.Text("face"));
    mSize = read.Float("size", true);
    mBold = read.Bool("bold");
    mItalic = read.Bool("italic");
    // Some tools misspell the attribute.
    const char* charset = info->Attribute("charset");
    // Read directly rather than through Text, so that a missing "charset" is not recorded as a
    // failure. Only when the other spelling is missing too does the element fail, under that
    // second name.
    if (charset == nullptr)
    {
        charset = read.Text("chasrset");
    }
    mCharset = Wide(charset);
    const bool unicode = read.Bool("unicode");
    // From here on the values are kept as written; size is the only one in this element that is
    // scaled.
    mStretchH = read.Float("stretchH");
    mSmooth = read.Bool("smooth");
    mAa = read.Unsigned("aa");
    read.List("padding", mPadding, 4);
    read.List("spacing", mSpacing, 2);
    mOutline = read.Unsigned("outline");
    if (PvResultEnum result = read.Result(mName); result != PV_OK)
    {
        return result;
    }
    // Glyphs are looked up by wide character code, so ids from another character set would pick
    // wrong glyphs.
    if (!unicode)
    {
        PV_LOG(L"Font %s is not a Unicode font\n") % mName;
        return PV_FAIL;
    }
    return PV_OK;
}

PvResultEnum BMFont::ReadCommon(const XMLElement* common, unsigned* pages)
{
    Attributes read(common, FontScale());
    mLineHeight = read.Float("lineHeight", true);
    mBaseline = read.Float("base", true);
    // The page dimensions stay unscaled, unlike the line height, the baseline and the glyph
    // rectangles. Code that relates a glyph to its page must allow for the font scale.
    mScaleW = read.Float("scaleW");
    mScaleH = read.Float("scaleH");
    *pages = read.Unsigned("pages");
    const unsigned packed = read.Unsigned("packed");
    const unsigned alpha = read.Unsigned("alphaChnl");
    const unsigned red = read.Unsigned("redChnl");
    const unsigned green = read.Unsigned("greenChnl");
    const unsigned blue = read.Unsigned("blueChnl");
    if (PvResultEnum result = read.Result(mName); result != PV_OK)
    {
        return result;
    }
    // Glyphs are drawn from whole RGBA pages: one glyph per pixel, white
    // colour channels.
    if (packed != 0 || alpha != 0 || red != 4 || green != 4 || blue != 4)
    {
        PV_LOG(L"Font %s: channel layout not supported\n") % mName;
        return PV_FAIL;
    }
    return PV_OK;
}

PvResultEnum BMFont::ReadPages(const XMLElement* pages)
{
    for (const XMLElement* page = pages->FirstChildElement("page"); page != nullptr;
         page = page->NextSiblingElement("page"))
    {
        // Nothing in a page element is a length, so the scale is 1.
        Attributes read(page, 1.0f);
        const unsigned id = read.Unsigned("id");
        const char* file = read.Text("file");
        if (PvResultEnum result = read.Result(mName); result != PV_OK)
        {
            return result;
        }
        // The id indexes mPages in LoadPage, so it must be checked first. Ids may come in any
        // order.
        if (id >= mPages.size())
        {
            PV_LOG(L"Font %s: page %d is beyond its %d pages\n") % mName % id %
                unsigned(mPages.size());
            return PV_FAIL;
        }
        if (PvResultEnum result = LoadPage(id, file); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum BMFont::LoadPage(unsigned id, const std::string& file)
{
    const std::wstring name = Wide(file.c_str());
    std::wstring path;
    if (!PagePath(mName, name, &path))
    {
        PV_LOG(L"Font %s: page file %s is refused\n") % mName % name;
        return PV_FAIL;
    }
    std::unique_ptr<Image> image;
    if (PvResultEnum result = mFontRender->LoadImage(path, nullptr, &image, nullptr);
        result != PV_OK)
    {
        PV_LOG(L"Font %s: cannot load page %s\n") % mName % path;
        return result;
    }
    // If an id appears twice, the later image replaces the earlier one.
    mPages[id] = std::move(image);
    return PV_OK;
}

PvResultEnum BMFont::ReadChars(const XMLElement* chars)
{
    const float scale = FontScale();
    for (const XMLElement* element = chars->FirstChildElement("char"); element != nullptr;
         element = element->NextSiblingElement("char"))
    {
        Attributes read(element, scale);
        Glyph glyph;
        const unsigned id = read.Unsigned("id");
        // With a font scale of 1.5, an x of 24 in the file is stored as 36; the page and channel
        // numbers below are not scaled.
        glyph.mX = read.Float("x", true);
        glyph.mY = read.Float("y", true);
        glyph.mWidth = read.Float("width", true);
        glyph.mHeight = read.Float("height", true);
        glyph.mXOffset = read.Float("xoffset", true);
        glyph.mYOffset = read.Float("yoffset", true);
        glyph.mXAdvance = read.Float("xadvance", true);
        glyph.mPage = read.Unsigned("page");
        glyph.mChannel = read.Unsigned("chnl");
        if (PvResultEnum result = read.Result(mName); result != PV_OK)
        {
            return result;
        }
        // This comes before the test of the code, so a bad page number fails the font even for a
        // character that would be skipped.
        if (glyph.mPage >= mPages.size())
        {
            PV_LOG(L"Font %s: character %d lies on page %d of %d\n") % mName % id % glyph.mPage %
                unsigned(mPages.size());
            return PV_FAIL;
        }
        // Cut to 16 bits, the code 70000 would become 4464 and overwrite that character's glyph.
        if (id > kLargestCode)
        {
            // Kept out rather than truncated onto another character.
            continue;
        }
        // A repeated id replaces the earlier glyph, including any kerning stored in it.
        mGlyphs[uint16_t(id)] = glyph;
    }
    return PV_OK;
}

PvResultEnum BMFont::ReadKernings(const XMLElement* kernings)
{
    if (kernings == nullptr)
    {
        return PV_OK;
    }
    const float scale = FontScale();
    for (const XMLElement* element = kernings->FirstChildElement("kerning"); element != nullptr;
         element = element->NextSiblingElement("kerning"))
    {
        Attributes read(element, scale);
        const unsigned first = read.Unsigned("first");
        const unsigned second = read.Unsigned("second");
        const float amount = read.Float("amount", true);
        if (PvResultEnum result = read.Result(mName); result != PV_OK)
        {
            return result;
        }
        if (first > kLargestCode || second > kLargestCode)
        {
            // Pairs of characters the font cannot hold.
            continue;
        }
        // A kerning is stored in the second glyph under the code of the first. For the pair 65, 86
        // with amount -2 and scale 1.5, glyph 86 gets -3 under 65, so a lookup starts from the
        // right-hand glyph and asks for its predecessor.
        auto glyph = mGlyphs.find(uint16_t(second));
        // A missing second glyph fails the whole font, since there is nowhere to store the amount.
        // The first code is not checked against the glyphs.
        if (glyph == mGlyphs.end())
        {
            PV_LOG(L"Font %s: kerning for missing character %d\n") % mName % second;
            return PV_FAIL;
        }
        glyph->second.mKerning[uint16_t(first)] = amount;
    }
    return PV_OK;
}

bool BMFont::HasGlyph(uint16_t code) const
{
    // Tells about the exact code only; unlike FindGlyph, it does not consider a replacement.
    return mGlyphs.count(code) != 0;
}

const BMFont::Glyph* BMFont::FindGlyph(wchar_t c, const TextFormat& format) const
{
    // wchar_t is wider than 16 bits on some platforms, so the range is tested before the cast; a
    // larger code goes straight to the replacement.
    if (unsigned(c) <= kLargestCode)
    {
        auto found = mGlyphs.find(uint16_t(c));
        if (found != mGlyphs.end())
        {
            return &found->second;
        }
    }
    // A replacement of 0 means none is wanted.
    if (format.mReplacement != 0)
    {
        auto found = mGlyphs.find(format.mReplacement);
        if (found != mGlyphs.end())
        {
            return &found->second;
        }
    }
    // Callers must expect null when neither the character nor a replacement has a glyph. A pointer
    // returned above leads into mGlyphs and ends with DoUnload.
    return nullptr;
}

} // namespace render
