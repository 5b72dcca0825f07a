/*
 * Compares the exact text an XML_Writer puts into a buffer path, with and without indentation, for
 * good and bad number formats, and for a null path. Tests that share WriteSample() make the same
 * calls, so their results differ only by how the writer was built.
 */
#include <gtest/gtest.h>

#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "io/XML_Writer.h"

namespace {

void WriteSample(XML_Writer& w)
{
    w.Start("outer");
    w.Write("n", "x");
    w.Start("inner");
    w.Write("v", 2.5, nullptr);
    w.Write("on", true);
    w.WriteQuoted("t", "a b");
    w.End();
    w.End();
    w.End();  // nothing open: nothing written
}

}  // namespace

TEST(XML_Writer, IndentsOneTabPerOpenElement)
{
    BufferPath out;
    XML_Writer w(&out, true);
    WriteSample(w);
    EXPECT_EQ(GetString(&out),
              "<outer>\n\t<n>x</n>\n\t<inner>\n\t\t<v>2.5</v>\n\t\t<on>TRUE</on>\n"
              "\t\t<t>\"a b\"</t>\n\t</inner>\n</outer>\n");
    // The sample ends with one End() too many, which must not take the depth below zero.
    EXPECT_EQ(w.Depth(), 0u);
}

TEST(XML_Writer, WithoutIndentationWritesBackToBack)
{
    BufferPath out;
    XML_Writer w(&out, false);
    WriteSample(w);
    EXPECT_EQ(GetString(&out), "<outer><n>x</n><inner><v>2.5</v><on>TRUE</on><t>\"a b\"</t></inner></outer>");
}

TEST(XML_Writer, RealsShowTheirSinglePrecisionValue)
{
    BufferPath out;
    XML_Writer w(&out, true);
    // As a float, 0.1 is about 0.10000000149, so ten significant digits show 0.1000000015 and not
    // 0.1.
    w.Write("a", 0.1, "%.10g");
    w.Write("b", 7, nullptr);
    w.Write("c", 1.5, "%s");  // not a format for a number
    // Formats from programs and files are checked: nothing beyond one
    // conversion of the value's kind is applied.
    w.Write("d", 2.5, "%n");
    w.Write("e", 2.5, "%f%f");
    w.Write("f", 2.5, "%*f");
    EXPECT_EQ(GetString(&out),
              "<a>0.1000000015</a>\n<b>7</b>\n<c>1.5</c>\n<d>2.5</d>\n<e>2.5</e>\n<f>2.5</f>\n");
}

TEST(XML_Writer, NullPathWritesNothing)
{
    XML_Writer w(nullptr, true);
    WriteSample(w);
    EXPECT_EQ(w.Depth(), 0u);
}
