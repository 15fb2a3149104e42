/*
 * Loads semicolon-separated sheets into an XML section and compares the result as compact text.
 * Each case writes a sheet to the temporary data folder, readSheet() runs the loader on an empty
 * "units" element, and the printed document must match exactly. The header row gives the attribute
 * names, and rows with a parent id may end up inside an earlier row. A sheet that does not exist
 * leaves the section empty.
 */
#include "Src/ostrel/Tables/CsvSheetReader.h"

#include "Core/Base/Singletone.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{

struct SheetCase
{
    // It becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* sheet;
    const char* rows; // the section as compact XML
};

// In the tier case, row 8 stays at the top because 7 has not been read yet. Rows 9 and 13 go under
// the first 7, even though 13 follows a second 7. Row 10 stays at the top because its parent 9 is
// itself a tier.
const SheetCase kSheetCases[] = {
    {"blanks_trimmed_and_decimal_commas_become_points", "id;cost;air\n 7 ; 12,5 ; 1 \n",
     "<units><unit id=\"7\" cost=\"12.5\" air=\"1\"/></units>"},
    {"commas_change_in_every_field", "id;name\n1;a,b\n", "<units><unit id=\"1\" name=\"a.b\"/></units>"},
    {"extra_fields_ignored_missing_absent_empty_kept", "id;cost;r\n1;2;3;4\n2\n3;;5\n",
     "<units><unit id=\"1\" cost=\"2\" r=\"3\"/><unit id=\"2\"/>"
     "<unit id=\"3\" cost=\"\" r=\"5\"/></units>"},
    {"header_names_trimmed", " id ;\tcost \n1;2\n", "<units><unit id=\"1\" cost=\"2\"/></units>"},
    {"signature_crlf_and_blank_lines", "\xEF\xBB\xBFid;cost\r\n\r\n1;2 \r\n  \r\n\n2;3\r\n",
     "<units><unit id=\"1\" cost=\"2\"/><unit id=\"2\" cost=\"3\"/></units>"},
    // A tier nests under the first earlier top-level row with its parent's
    // id; a parent read later, a tier as parent or a parent that is no
    // number leave the row at the top level.
    {"tiers_nest_under_earlier_base_rows", "id;parent\n8;7\n7;-1\n9;7\n10;9\n11;x\n12;\n7;\n13;7\n",
     "<units><unit id=\"8\" parent=\"7\"/><unit id=\"7\" parent=\"-1\">"
     "<unit id=\"9\" parent=\"7\"/><unit id=\"13\" parent=\"7\"/></unit>"
     "<unit id=\"10\" parent=\"9\"/><unit id=\"11\" parent=\"x\"/><unit id=\"12\" parent=\"\"/>"
     "<unit id=\"7\" parent=\"\"/></units>"},
    {"header_only", "id;cost\n", "<units/>"},
};

// GoogleTest finds this function by the argument's type and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.name;
}

class CsvSheetReaderTest : public testing::TestWithParam<SheetCase>
{
protected:
    // Singletons outlive a test, so they are destroyed here to keep one case from affecting the
    // next.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    std::string readSheet(const char* path)
    {
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* section = document.NewElement("units");
        // The section must be in the document before printing, since the printer walks the
        // document.
        document.InsertEndChild(section);
        CsvSheetReader::loadSheetCsv(path, &document, section);
        // The second argument selects compact output, without line breaks or indents that the
        // expected strings would have to repeat.
        tinyxml2::XMLPrinter printer(nullptr, true);
        document.Print(&printer);
        // The text belongs to the printer and is copied into the returned string before the
        // printer is destroyed.
        return printer.CStr();
    }

    test::DataRoot mData;
};

TEST_P(CsvSheetReaderTest, RowsBecomeElements)
{
    mData.Write("ostrel/units_sheet.csv", GetParam().sheet);
    EXPECT_EQ(readSheet("ostrel/units_sheet.csv"), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Sheets, CsvSheetReaderTest, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& info)
                         { return info.param.name; });

// This test uses the same fixture without a parameter, so it must not call GetParam().
TEST_F(CsvSheetReaderTest, MissingSheetAddsNoRows)
{
    EXPECT_EQ(readSheet("ostrel/units_sheet.csv"), "<units/>");
}

} // namespace
