#include <string>

#include "EditorFixture.h"
#include "editor/StdEditor.h"
#include "io/FilePath.h"
#include "io/QelIOManager.h"

namespace {

class StdEditorTest : public EditorTest {
protected:
    void TearDown() override
    {
        QelIOManager::Services() = IOServices();
        EditorTest::TearDown();
    }
    std::string content() { return text.MakeString(0, text.GetFill()); }

    BufferPath text{std::string("first\nsecond")};
    StdEditor editor;
};

}  // namespace

TEST_F(StdEditorTest, WithoutAMenuEscapeEndsAtOnceWithoutABanner)
{
    print("top row");
    console.GotoXY(1, 1);
    keys({Down, Right, Esc});
    editor.Execute(&text, false);
    EXPECT_EQ(text.GetEmpty(), 7u);  // where the user stopped
    EXPECT_EQ(row(1).substr(0, 5), "first");
    EXPECT_STREQ(editor.Labels()[15].label, "Print");
    EXPECT_EQ(editor.Labels().size(), 20u);
}

TEST_F(StdEditorTest, UpdateWritesTheFileAndQuitThenAsksNothing)
{
    fs.write("User/notes.txt", "old");
    editor.fileName = "/User/notes.txt";
    keys({'X', Esc, 'u', 'q'});
    editor.Execute(&text, true);
    EXPECT_EQ(fs.read("User/notes.txt"), "Xfirst\nsecond");
    EXPECT_FALSE(editor.Changed());
}

TEST_F(StdEditorTest, QuitAfterChangesAsksAndNoBringsTheMenuBack)
{
    fs.write("User/notes.txt", "old");
    editor.fileName = "/User/notes.txt";
    keys({'X', Esc, 'Q', 'N', 'Q', Esc});  // Escape at the question quits too
    editor.Execute(&text, true);
    EXPECT_EQ(content(), "Xfirst\nsecond");
    EXPECT_EQ(fs.read("User/notes.txt"), "old");
}

TEST_F(StdEditorTest, ANewNameIsProposedAndShownAfterStoring)
{
    fs.write("User/other.txt", "");
    editor.fileName = "/User/missing.txt";  // no U for a file that is not there
    std::string proposed;
    QelIOManager::Services().fileDialog = [&proposed](FileDialogRequest& request) -> IOPath* {
        proposed = request.name;
        request.name = "/User/stored.txt";
        return PathOpenFile("/User/stored.txt", 6, "e", "e");
    };
    keys({Esc, 'U', 'S', Esc, Esc, 'Q'});  // U is not on offer: ignored
    editor.Execute(&text, true);
    EXPECT_EQ(proposed, "/User/missing.txt");
    EXPECT_EQ(editor.fileName, "/User/stored.txt");
    EXPECT_EQ(fs.read("User/stored.txt"), "first\nsecond");
    EXPECT_NE(row(1).find("/User/stored.txt"), std::string::npos);  // the banner
}

TEST_F(StdEditorTest, EscapeInTheMenuKeepsTheCursor)
{
    editor.fileName = "/User/x.txt";
    keys({Right, Right, Esc, Esc, Esc, 'Q'});
    editor.Execute(&text, true);
    EXPECT_EQ(text.GetEmpty(), 2u);
    EXPECT_EQ(row(2).substr(0, 6), "first ");  // the text below the banner row
}
