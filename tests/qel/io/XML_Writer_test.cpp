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
    w.Write("v", 2);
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
              "<outer>\n\t<n>x</n>\n\t<inner>\n\t\t<v>2</v>\n\t\t<on>TRUE</on>\n"
              "\t\t<t>\"a b\"</t>\n\t</inner>\n</outer>\n");
    EXPECT_EQ(w.Depth(), 0u);
}

TEST(XML_Writer, WithoutIndentationWritesBackToBack)
{
    BufferPath out;
    XML_Writer w(&out, false);
    WriteSample(w);
    EXPECT_EQ(GetString(&out), "<outer><n>x</n><inner><v>2</v><on>TRUE</on><t>\"a b\"</t></inner></outer>");
}

TEST(XML_Writer, NullPathWritesNothing)
{
    XML_Writer w(nullptr, true);
    WriteSample(w);
    EXPECT_EQ(w.Depth(), 0u);
}
