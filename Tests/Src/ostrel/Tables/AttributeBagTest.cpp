/*
 * Reads an XML element into a bag of named values and checks what comes back as number and as
 * text. The constructor takes the child elements, and addAttributes() then adds the element's own
 * attributes under names not yet taken. Values are held as numbers, so text is written back from
 * the number. Reading a missing name adds it, which makes the order of has() and the reads matter.
 */
#include "Src/ostrel/Tables/AttributeBag.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{

// The element belongs to the document, so the caller keeps the document alive for as long as it
// uses the result.
tinyxml2::XMLElement* parse(tinyxml2::XMLDocument& document, const char* xml)
{
    EXPECT_EQ(document.Parse(xml), tinyxml2::XML_SUCCESS) << xml;
    return document.RootElement();
}

TEST(AttributeBagTest, ChildrenGiveNumbersAndTheirText)
{
    struct Case
    {
        const char* child;
        float number;
        const char* text;
    };
    // The tag of a child does not matter, only its name and value. A value that is absent or not a
    // number counts as 0, and its text is then "0" as well.
    const Case cases[] = {
        {"<p name=\"k\" value=\"25\"/>", 25.0f, "25"},
        {"<p name=\"k\" value=\"1.50\"/>", 1.5f, "1.5"}, // the number's text, not the written one
        {"<p name=\"k\" value=\"-0.25\"/>", -0.25f, "-0.25"},
        {"<p name=\"k\" value=\"abc\"/>", 0.0f, "0"},
        {"<p name=\"k\"/>", 0.0f, "0"},
        {"<anyname name=\"k\" value=\"3\"/>", 3.0f, "3"},
    };
    for (const Case& c : cases)
    {
        tinyxml2::XMLDocument document;
        const std::string xml = std::string("<bag>") + c.child + "</bag>";
        AttributeBag bag(parse(document, xml.c_str()));
        EXPECT_FLOAT_EQ(bag.getFloat("k"), c.number) << c.child;
        EXPECT_EQ(bag.getString("k"), c.text) << c.child;
    }
}

TEST(AttributeBagTest, LaterChildReplacesAndMissingNamesReadEmpty)
{
    tinyxml2::XMLDocument document;
    AttributeBag bag(parse(document, "<bag><p name=\"a\" value=\"1\"/><p name=\"b\" value=\"2\"/>"
                                     "<p name=\"a\" value=\"7\"/><p value=\"4\"/></bag>"));
    // The name "a" occurs with 1 and then 7, and the later child wins.
    EXPECT_EQ(bag.getFloat("a"), 7.0f);
    EXPECT_EQ(bag.getString("a"), "7");
    EXPECT_EQ(bag.getFloat(""), 4.0f); // a child without a name
    // This has to be asked before the value is read, because the read would create the entry.
    EXPECT_FALSE(bag.has("c"));
    EXPECT_EQ(bag.getFloat("c"), 0.0f);
    EXPECT_TRUE(bag.has("c")); // added by the read
    EXPECT_EQ(bag.getString("d"), "");
}

TEST(AttributeBagTest, ElementAttributesYieldToChildren)
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* point =
        parse(document, "<point id=\"3\" x=\"12.5\" spawn=\"1\" upper=\"yes\">"
                        "<param name=\"spawn\" value=\"0\"/><param name=\"goal\" value=\"1\"/>"
                        "</point>");
    AttributeBag bag(point);
    // The constructor alone has not taken the attributes. This call fills in id, x and upper, but
    // leaves spawn at the 0 its child gave.
    bag.addAttributes(point);
    EXPECT_EQ(bag.getFloat("id"), 3.0f);
    EXPECT_EQ(bag.getString("x"), "12.5");
    EXPECT_EQ(bag.getFloat("spawn"), 0.0f); // the child wins
    EXPECT_EQ(bag.getFloat("goal"), 1.0f);
    // The word "yes" is not a number and reads as 0.
    EXPECT_EQ(bag.getFloat("upper"), 0.0f);
}

} // namespace
