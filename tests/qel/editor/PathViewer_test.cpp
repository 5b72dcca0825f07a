/*
 * Runs the viewer, the menu and the file view on short texts with queued keys and checks which key
 * ended them and which line was chosen. Execute returns the ending key, or 0 if it could not
 * start. It leaves the chosen line in the viewer's fields and moves the path's reading position to
 * the chosen place.
 */
#include <string>

#include "EditorFixture.h"
#include "editor/PathViewer.h"
#include "io/FilePath.h"

namespace {

class PathViewerTest : public EditorTest {
protected:
    short view(PathViewer& viewer, const std::string& content, const char* title = nullptr)
    {
        text = std::make_unique<BufferPath>(content);
        return viewer.Execute(text.get(), title);
    }
    // Kept by the fixture, so the buffer is still there when a test checks its reading position
    // after the view has ended.
    std::unique_ptr<BufferPath> text;
};

// A list of exit keys ends with a zero, which is not a key itself.
constexpr short kEnterOnly[] = {13, 0};
constexpr short kLetterQ[] = {'q', 0};

}  // namespace

TEST_F(PathViewerTest, WithoutExitKeysOnlyEscapeAndOkEndTheView)
{
    PathViewer viewer;
    keys({Down, Enter, 'x', SoftKey(5)});  // OK
    EXPECT_EQ(view(viewer, "one\ntwo\nthree"), Esc);
    EXPECT_EQ(viewer.selectedLine, 2);
    EXPECT_EQ(viewer.selectedText, "two");
    EXPECT_EQ(text->GetEmpty(), 4u);
    EXPECT_EQ(viewer.LastOp(), eoLineStart);
}

TEST_F(PathViewerTest, AMenuEndsOnSelectOnlyWhenEnterIsAnExitKey)
{
    StdMenu menu;
    menu.menuMode = true;
    menu.selectWholeLine = true;
    menu.exitKeys = kEnterOnly;
    // Right moves the cursor into the line, but with selectWholeLine the whole of "gamma" is still
    // taken. It starts at 6 + 5 = 11.
    keys({Down, Down, Right, SoftKey(5)});  // SELECT
    EXPECT_EQ(view(menu, "alpha\nbeta\ngamma"), Enter);
    EXPECT_EQ(menu.selectedLine, 3);
    EXPECT_EQ(menu.selectedText, "gamma");
    EXPECT_EQ(text->GetEmpty(), 11u);  // the start of the chosen line
    EXPECT_EQ(screen().attrAt(1, 3), 0);  // the highlight is taken away

    StdMenu cancel;
    cancel.menuMode = true;
    keys({SoftKey(5), Down, SoftKey(4)});  // SELECT does not end it; CANCEL does
    EXPECT_EQ(view(cancel, "alpha\nbeta"), Esc);
    EXPECT_EQ(cancel.selectedLine, 2);
}

TEST_F(PathViewerTest, ExitLettersMatchInEitherCase)
{
    PathViewer viewer;
    // The list holds a small q, the key is a capital, and the result is the key as typed.
    viewer.exitKeys = kLetterQ;
    keys({'Q'});
    EXPECT_EQ(view(viewer, "text"), 'Q');
}

TEST_F(PathViewerTest, WithoutSelectWholeLineTheTextRunsFromTheCursor)
{
    PathViewer viewer;
    // Two steps put the cursor on offset 2, so the text taken is "cdef", up to but without the
    // line end.
    keys({Right, Right, Esc});
    EXPECT_EQ(view(viewer, "abcdef\nx"), Esc);
    EXPECT_EQ(viewer.selectedText, "cdef");
    EXPECT_EQ(text->GetEmpty(), 2u);
}

TEST_F(PathViewerTest, AFileOpenedForReadingOffersPrint)
{
    fs.write("User/list.txt", "line\n");
    RFilePath file("/User/list.txt", "e");
    ASSERT_TRUE(file.IsValid());
    StdFileView viewer;
    keys({Esc});
    EXPECT_EQ(viewer.Execute(&file, "list.txt"), Esc);
    // The first label depends on what is viewed: Print for this file, Sort for a buffer in memory.
    EXPECT_STREQ(viewer.Labels().front().label, " Print");
    EXPECT_EQ(row(2).substr(0, 4), "line");  // below the banner row
    EXPECT_NE(row(1).find("list.txt"), std::string::npos);

    PathViewer memory;
    keys({Esc});
    view(memory, "x");
    EXPECT_STREQ(memory.Labels().front().label, " Sort");
}

TEST_F(PathViewerTest, ARefusedPathGivesZero)
{
    PathViewer viewer;
    EXPECT_EQ(viewer.Execute(nullptr, nullptr), 0);
}
