#include <gtest/gtest.h>

#include "RTGFixture.h"
#include "io/BufferPath.h"
#include "io/XML_Reader.h"

namespace {

class RTGDefinition : public RTGFixture {
protected:
    // The graph of the examples: titled Leaf, plot 1 an active strip chart
    // of variable 3 (0..100 by 10, option 0), plots 2 and 3 inactive.
    static void MakeLeaf(RTGManager& graph)
    {
        graph.Define(0, true, true, 120, 600, Axis(0), Axis(3, 0, 100, 10, 0));
        ASSERT_TRUE(graph.SetTitle("Leaf"));
    }
};

const char* const kFresh = "{ \"\"{ 0 1 120 600 { 0 0 1 1 4 }{ 0 0 1 1 4 } }{ 0 1 120 600 { 0 0 1 1 4 }{ 0 0 1 1 4 } }"
                           "{ 0 1 120 600 { 0 0 1 1 4 }{ 0 0 1 1 4 } } }";

const char* const kLeafText =
    "{ \"Leaf\"{ 1 1 120 600 { 3 0 100 10 0 }{ 0 0 1 1 4 } }{ 0 1 120 600 { 0 0 1 1 4 }{ 0 0 1 1 4 } }"
    "{ 0 1 120 600 { 0 0 1 1 4 }{ 0 0 1 1 4 } } }";

const char* const kLeafFile =
    "<GRAPH>\n\t<TITLE>\"Leaf\"</TITLE>\n\t<PLOT1>\n\t\t<ACTIVE>TRUE</ACTIVE>\n\t\t<STRIP>TRUE</STRIP>\n"
    "\t\t<SHOWTIME>120</SHOWTIME>\n\t\t<SAVETIME>600</SAVETIME>\n\t\t<YAXIS>\n\t\t\t<VAR>3</VAR>\n"
    "\t\t\t<MIN>0</MIN>\n\t\t\t<MAX>100</MAX>\n\t\t\t<INC>10</INC>\n\t\t\t<SCALE>0</SCALE>\n\t\t</YAXIS>\n"
    "\t\t<XAXIS>\n\t\t\t<VAR>0</VAR>\n\t\t\t<MIN>0</MIN>\n\t\t\t<MAX>1</MAX>\n\t\t\t<INC>1</INC>\n"
    "\t\t\t<SCALE>4</SCALE>\n\t\t</XAXIS>\n\t</PLOT1>\n\t<PLOT2>\n\t\t<ACTIVE>FALSE</ACTIVE>\n\t</PLOT2>\n"
    "\t<PLOT3>\n\t\t<ACTIVE>FALSE</ACTIVE>\n\t</PLOT3>\n</GRAPH>\n";

}  // namespace

TEST_F(RTGDefinition, BothFormsOfAFreshAndOfAnExampleGraph)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    EXPECT_EQ(kFresh, graph.SValue(false));
    EXPECT_EQ(kFresh, RTGManager().SValue(true));
    MakeLeaf(graph);
    EXPECT_EQ(kLeafText, graph.SValue(true));
    EXPECT_EQ(kLeafFile, graph.WriteString(true));
    const std::string flat = graph.WriteString(false);
    EXPECT_EQ(std::string::npos, flat.find_first_of("\t\n"));
}

TEST_F(RTGDefinition, TheTextFormReadsBackAndReportsWhatItCouldNotTake)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    ASSERT_TRUE(graph.SetValue(kLeafText));
    EXPECT_EQ(kLeafText, graph.SValue(false));
    EXPECT_EQ(1, graph.Count());
    EXPECT_EQ("Temp", graph.Plot(0).yAxis.var.label);

    // Commas, exponents and three significant digits.
    ASSERT_TRUE(graph.SetValue("{ \"T\",{ 1,0,120,600,{ 1,12.34,1e+03,5,0 },{ 3,0,50,5,0 } }{ }{ } }"));
    EXPECT_FALSE(graph.Plot(0).strip);
    EXPECT_DOUBLE_EQ(1000, graph.Plot(0).yAxis.max);
    EXPECT_EQ("{ 1 12.3 1e+03 5 0 }", graph.Plot(0).yAxis.SValue(false));
    EXPECT_FALSE(graph.Plot(1).active);
    EXPECT_EQ("T: CO2-Temp", graph.Title() + ": " + graph.FName());

    // An empty plot form turns the plot off; one value alone fails the
    // call after the title was taken, leaving later plots alone.
    ASSERT_TRUE(graph.SetValue(kLeafText));
    EXPECT_FALSE(graph.SetValue("{ \"New\"{ 1 }{ 1 1 120 600 { 1 0 1 1 4 }{ 0 0 1 1 4 } }{ } }"));
    EXPECT_EQ("New", graph.Title());
    EXPECT_FALSE(graph.Plot(1).active);

    // A time shorter than 15 s is kept at 15 by the plot.
    ASSERT_TRUE(graph.SetValue("{ \"\"{ 1 1 5 600 { 1 0 1 1 4 }{ 0 0 1 1 4 } }{ }{ } }"));
    EXPECT_EQ(15, graph.Plot(0).showTime);

    // No token: false, nothing changed.
    EXPECT_FALSE(graph.SetValue(""));
    EXPECT_EQ("", graph.Title());
}

TEST_F(RTGDefinition, TitlesTheFormsCouldNotCarryAreRefused)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    MakeLeaf(graph);
    for (const char* title : {"a\"b", "<GRAPH>", "x<y"}) {
        EXPECT_FALSE(graph.SetTitle(title)) << title;
        EXPECT_EQ("Leaf", graph.Title());
    }
    // A text form that does not end with its closing brace is one token
    // holding quotes: refused as a title, nothing changes.
    const std::string trailing = std::string(kLeafText) + "\n";
    EXPECT_FALSE(graph.SetValue(trailing));
    EXPECT_EQ("Leaf", graph.Title());
    EXPECT_EQ(kLeafText, graph.SValue(false));

    // A file's title with a '<' is not taken; the plots are.
    const std::string file = "<GRAPH><TITLE>\"a<b\"</TITLE><PLOT2><ACTIVE>TRUE</ACTIVE></PLOT2></GRAPH>";
    ASSERT_TRUE(graph.Read(file.c_str()));
    EXPECT_EQ("Leaf", graph.Title());
}

TEST_F(RTGDefinition, FilesLeaveWhatTheyDoNotHold)
{
    auto names = Gas();
    RTGManager graph(os.get(), names.get(), "", "", 'A', 0, 5);
    MakeLeaf(graph);
    graph.Define(1, true, false, 0, 0, Axis(3), Axis(2));
    const std::string before = graph.SValue(false);

    // No GRAPH element: nothing changes.
    EXPECT_FALSE(graph.Read("<PLOT1><ACTIVE>FALSE</ACTIVE></PLOT1>"));
    EXPECT_EQ(before, graph.SValue(false));

    // Lower-case tags; PLOT2 missing stays; PLOT3 off loses its chart; a
    // variable the list lacks turns plot 1 off.
    ASSERT_TRUE(graph.Read("<graph><title>\"Other\"</title><plot1><active>true</active><yaxis><var>7</var>"
                           "</yaxis></plot1><plot3><active>FALSE</active></plot3></graph>"));
    EXPECT_EQ("Other", graph.Title());
    EXPECT_FALSE(graph.Plot(0).active);
    EXPECT_EQ(nullptr, graph.Plot(0).chart);
    EXPECT_TRUE(graph.Plot(1).active);
    EXPECT_NE(nullptr, graph.Plot(1).chart);
    EXPECT_FALSE(graph.Plot(2).active);

    // What a graph writes, another reads back the same.
    RTGManager copy(os.get(), names.get(), "", "", 'B', 1, 5);
    MakeLeaf(graph);
    ASSERT_TRUE(copy.Read(graph.WriteString(true).c_str()));
    EXPECT_EQ(graph.SValue(false), copy.SValue(false));
}

TEST_F(RTGDefinition, SeveralGraphsReadOneElementEach)
{
    auto names = Gas();
    RTGManager a(os.get(), names.get(), "", "", 'A', 0, 5);
    RTGManager b(os.get(), names.get(), "", "", 'B', 1, 5);
    RTGManager c(os.get(), names.get(), "", "", 'C', 2, 5);
    c.Define(2, true, true, 120, 600, Axis(0), Axis(2));
    const std::string kept = c.SValue(false);
    MakeLeaf(a);
    RTGManager second(os.get(), names.get(), "", "", 'D', 3, 5);
    second.Define(1, true, false, 0, 0, Axis(1), Axis(2));
    ASSERT_TRUE(second.SetTitle("Second"));
    const std::string text = a.WriteString(true) + second.WriteString(true);

    BufferPath file(text);
    XML_Reader reader(&file);
    for (RTGManager* graph : {&b, &a, &c}) {
        graph->Read(reader);
        reader.Skip("GRAPH");
    }
    EXPECT_EQ(kLeafText, b.SValue(false));
    EXPECT_EQ("Second", a.Title());
    EXPECT_FALSE(a.Plot(0).active);
    EXPECT_EQ("A: H2O-CO2", a.State());
    EXPECT_EQ(kept, c.SValue(false));
}
