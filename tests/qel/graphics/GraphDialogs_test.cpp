#include <string>

#include "GraphicsOsFixture.h"
#include "console/KeyCodes.h"
#include "device/KeyboardFunctions.h"
#include "graphics/GraphDialogs.h"
#include "graphics/GraphState.h"
#include "values/JStrings.h"

namespace {

class GraphDialogsTest : public GraphicsOsFixture {
protected:
    // The port's window, scale and mode in one line.
    std::string SetUpOf(TGraph& port)
    {
        MRect w;
        port.GWIGET(w);
        DRect s;
        port.GSCGET(s);
        return std::to_string(w.top) + " " + std::to_string(w.left) + " " + std::to_string(w.bottom) + " " +
               std::to_string(w.right) + " / " + std::to_string(s.left) + " " + std::to_string(s.top) + " " +
               std::to_string(s.right) + " " + std::to_string(s.bottom) + " / " +
               std::to_string(int(port.GMDGET()));
    }
    // A program's own set-up on a port, which dialogs must give back.
    void ProgramSetUp(TGraph& port)
    {
        port.GWINDOW(MRect{50, 5, 3, 200});
        port.GSCALE(-1, 1, 1, -1);
        port.GMODE(glXor);
    }
    static void Keys(std::initializer_list<int> codes)
    {
        for (int code : codes)
            put_key(static_cast<int16_t>(code));
    }
};

void ExpectRect(const MRect& r, int top, int left, int bottom, int right)
{
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.bottom, bottom);
    EXPECT_EQ(r.right, right);
}

const int kUp = MakeKeyCode(KeyNumber::Up);
const int kDown = MakeKeyCode(KeyNumber::Down);

// A list box of n lines "L0", "L1", ... whose text area is 30 rows high.
struct EightLines {
    explicit EightLines(OSServices* os)
    {
        for (int i = 0; i < 8; ++i)
            lines.Add("L" + std::to_string(i));
        box.Locate(GraphPort(os, 0), 10, 60, 130, 18);
    }
    JStrings lines;
    GListBox box{"PICK", &lines};
};

}  // namespace

TEST_F(GraphDialogsTest, GraphStateGivesWindowScaleAndModeBack)
{
    TGraph& port = Port(0);
    ProgramSetUp(port);
    const std::string before = SetUpOf(port);
    GraphState saved(&port);
    port.GINIT();
    port.GWINDOW(MRect{10, 0, 0, 20});
    port.GMODE(glInverse);
    saved.Restore();
    EXPECT_EQ(SetUpOf(port), before);
    EXPECT_EQ(port.Pen().v, port.GHEIGHT()) << "the pen ends at the window's bottom-left pixel";
    EXPECT_EQ(port.Pen().h, 0);

    GraphState none(nullptr);
    none.Restore();   // nothing to do, nothing to crash
}

TEST_F(GraphDialogsTest, LocatingSetsBoundsTextAreaAndPort)
{
    _GDialog dialog("T");
    dialog.Locate(&Port(3), 10, 60, 100, 20);
    ExpectRect(dialog.Bounds(), 60, 10, 20, 100);
    ExpectRect(dialog.TextRect(), 54, 16, 26, 94);
    EXPECT_EQ(dialog.Port(), &Port(3));

    MRect r{60, 10, 20, 100};
    GObject::_Inset(r, 2);
    ExpectRect(r, 58, 12, 22, 98);

    _GDialog lost("T");
    lost.Locate(GraphPort(os.get(), 12), 10, 60, 100, 20);
    EXPECT_EQ(lost.Port(), nullptr) << "port numbers outside 0 to 9 are refused";
    lost.Paint();
    lost.Clear();
    EXPECT_EQ(CountOn(0), 0);
}

TEST_F(GraphDialogsTest, ADialogBoxIsFramedAndTitledAndKeepsTheProgramsSetUp)
{
    TGraph& port = Port(0);
    ProgramSetUp(port);
    const std::string before = SetUpOf(port);
    _GDialog dialog("AB");
    dialog.Locate(&Port(0), 10, 60, 100, 20);   // screen rows 3 to 43
    dialog.Paint();
    EXPECT_EQ(SetUpOf(port), before);

    // Frames 2 and 4 pixels inside the bounds (screen rows 5 and 41, 7 and
    // 39); the title AB sits on the top frames in columns 51 to 60, its
    // glyph cells replacing what lay there.
    EXPECT_EQ(Row(41, 10, 20), "..#########");
    EXPECT_EQ(Row(43, 10, 20), "...........");
    EXPECT_EQ(Row(39, 10, 20), "..#.#######");
    EXPECT_EQ(Row(5, 48, 62), "####..#.#..#.##");
    EXPECT_EQ(Row(7, 48, 62), "#######.#..#.##");
    EXPECT_EQ(Row(3, 0, 239).find('#'), std::string::npos);
}

TEST_F(GraphDialogsTest, ListBoxShowsTheLinesThatFitAndScrolls)
{
    EightLines eight(os.get());
    GListBox& box = eight.box;
    ExpectRect(box.TextRect(), 54, 16, 24, 124);
    box.Paint();
    EXPECT_EQ(box.Visible(), 4);
    // Five lines drawn with their top rows 1, 7, 13, 19 and 25 below the
    // area's top (screen row 9): rows 10, 16, 22, 28 and 34.
    for (int row : {10, 16, 22, 28, 34})
        EXPECT_NE(Row(row, 17, 30).find('#'), std::string::npos) << row;
    for (int row : {9, 15, 21, 27, 33, 40})
        EXPECT_EQ(Row(row, 17, 30).find('#'), std::string::npos) << row;

    for (int i = 0; i < 3; ++i)
        box.DnArrow();
    EXPECT_EQ(box.Current(), 3);
    EXPECT_EQ(box.First(), 0);
    box.DnArrow();
    EXPECT_EQ(box.Current(), 4);
    EXPECT_EQ(box.First(), 1) << "the text scrolls by one line";
}

TEST_F(GraphDialogsTest, ListBoxKeys)
{
    TGraph& port = Port(0);
    ProgramSetUp(port);
    const std::string before = SetUpOf(port);
    EightLines eight(os.get());
    GListBox& box = eight.box;

    Keys({kUp, 'x', kDown, kDown, kDown, kDown, 13});
    EXPECT_EQ(box.Execute(), 1);
    EXPECT_EQ(box.Current(), 4);
    EXPECT_EQ(box.First(), 1);
    EXPECT_EQ(SetUpOf(port), before);

    // The next Execute opens on the line chosen before; the mark is off
    // when it returns.
    Keys({kDown, kDown, kDown, kDown, 27});
    EXPECT_EQ(box.Execute(), 0);
    EXPECT_EQ(box.Current(), 7) << "the down key on the last line changes nothing";
    EXPECT_EQ(box.First(), 4);
    const GraphImageVell shown = thread.graphInfo()->portImage(0);
    box.Paint();
    EXPECT_TRUE(shown == thread.graphInfo()->portImage(0)) << "the box stays, unmarked";

    JStrings none;
    GListBox empty("NONE", &none);
    empty.Locate(&Port(0), 10, 60, 130, 18);
    Keys({kDown, 13});
    EXPECT_EQ(empty.Execute(), 1);
    EXPECT_EQ(empty.Current(), 0);
}
