/*
 * Checks the logo page list, the two side pictures, two pictures loaded by name and the syntax of
 * data/game.xml, and writes the faults to the report. CheckOtherFiles runs the parts one after
 * another; they share just the data set and the report, so their order sets nothing but the order
 * of the messages. A file that is absent is passed over quietly here, because CheckPaths holds the
 * same fixed names and reports them as missing.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/Xml.h"

namespace datacheck
{

namespace
{

const char* const kLogoFile = "logo/logo.ini";
const char* const kSidesLayout = "ostrel/data/sides";
// The message in CheckPictures spells out 1366 x 768 as text, so a change of these two numbers
// must be made there too.
constexpr int kCanvasWidth = 1366;
constexpr int kCanvasHeight = 768;

// logo.ini: spaces removed, split at ';', field 2 the page names separated
// by ','; each page is the picture logo/<name>.
void CheckLogo(DataSet& data, Report& report)
{
    const std::optional<std::string> bytes = data.Read(kLogoFile);
    if (!bytes)
    {
        return;
    }
    CheckSheetBytes(kLogoFile, *bytes, report);
    for (const TextLine& line : SheetLines(*bytes))
    {
        // With the spaces gone, "a; b, c" becomes "a;b,c": field 0 is "a", and field 1 is "b,c",
        // which gives the pages b and c.
        const std::vector<std::string> fields = Split(Trim(RemoveAll(line.mText, ' ')), ';');
        if (fields.size() < 2)
        {
            report.Error(kLogoFile, line.mNumber, "line", "no page list after the ';'");
            continue;
        }
        for (std::string page : Split(fields[1], ','))
        {
            // One carriage return at the end is dropped so that it does not become part of the
            // picture path. The loop takes each page by value because of this edit.
            if (!page.empty() && page.back() == '\r')
            {
                page.pop_back();
            }
            // An empty page, as in "a,,b", is an error too. The name is tested before the lookup,
            // so a faulty one is never joined to "logo/".
            if (page.empty() || page.find('/') != std::string::npos || PathFault(page))
            {
                report.Error(kLogoFile, line.mNumber, "page " + Quoted(page),
                             "a page is a plain picture name in logo/");
                continue;
            }
            const Picture& picture = data.LoosePicture("logo/" + page);
            // An empty mFile means that no picture was found; a picture that was found but can't
            // be decoded gets the other ending of the message.
            if (picture.mFile.empty() || !picture.mDecoded)
            {
                report.Error(kLogoFile, line.mNumber, "page " + page,
                             "the picture logo/" + page +
                                 (picture.mFile.empty() ? " is missing" : " does not decode"));
            }
        }
    }
}

// The side pictures are scaled by the bar height over the height of l.
void CheckSides(DataSet& data, Report& report)
{
    LayerFolder* sides = data.GetLayerFolder(kSidesLayout);
    if (sides == nullptr || !sides->IsReadable())
    {
        return;
    }
    const bool left = RequireLayer(*sides, report, "l", true, "the left side picture");
    const bool right = RequireLayer(*sides, report, "r", true, "the right side picture");
    // Find is dereferenced without a null test, so both RequireLayer results must be tested first
    // in this condition.
    if (left && right && sides->Find("l")->mHeight != sides->Find("r")->mHeight)
    {
        report.Error(sides->GetIndexFile(), sides->LineOf("r"), "r",
                     "not as high as l; both sides are scaled by the height of l");
    }
}

void CheckPictures(DataSet& data, Report& report)
{
    const Picture& loading = data.LoosePicture("ostrel/data/loading");
    // Absence is not reported here, since CheckFixedNames does it; the size is compared only once
    // the picture has decoded.
    if (!loading.mFile.empty())
    {
        if (!loading.mDecoded)
        {
            report.Error(loading.mFile, 0, "picture", "does not decode");
        }
        else if (loading.mWidth != kCanvasWidth || loading.mHeight != kCanvasHeight)
        {
            report.Error(loading.mFile, 0, "picture",
                         std::to_string(loading.mWidth) + " x " + std::to_string(loading.mHeight) +
                             "; the loading picture fills the 1366 x 768 canvas unscaled");
        }
    }
    const Picture& income = data.LoosePicture("ostrel/data/context/small_icons/income");
    if (!income.mFile.empty() && !income.mDecoded)
    {
        report.Error(income.mFile, 0, "picture", "does not decode");
    }
}

} // namespace

void CheckOtherFiles(DataSet& data, Report& report)
{
    CheckLogo(data, report);
    CheckSides(data, report);
    CheckPictures(data, report);
    if (const std::optional<std::string> bytes = data.Read("data/game.xml"))
    {
        tinyxml2::XMLDocument document;
        // Only the syntax is tested; no element is looked at. An empty file fails as well, because
        // tinyxml2 treats an empty document as an error.
        if (document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS)
        {
            report.Error("data/game.xml", document.ErrorLineNum(), "file",
                         "does not parse: " + XmlError(document));
        }
    }
}

} // namespace datacheck
