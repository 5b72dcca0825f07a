/*
 * Runs the full-screen text editor against real files in a test file system and checks what it
 * leaves in the buffer, on the screen and on disk. Each test queues its keys first, then calls
 * Execute, which uses them up and returns once they have led out of the editor. With true as
 * second argument, Escape goes to a menu of letter commands below a banner row; with false it ends
 * the edit. The buffer and the editor belong to the fixture, so every test starts from the same
 * two lines.
 */
#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "editor/StdEditor.h"
#include "filer/FileDialogService.h"
#include "io/FilePath.h"
#include "io/IOServices.h"

namespace {

class StdEditorTest : public EditorTest {
protected:
    // "Store as" asks through the file dialog the OS installs.
    void SetUp() override
    {
        EditorTest::SetUp();
        InstallFileDialog();
    }
    void TearDown() override
    {
        // These hooks are reached through static calls and outlive the test, so they are emptied
        // before the base class takes its environment down.
        BaseEditor::Prompts().openFile = nullptr;
        BaseEditor::Prompts().chooseFile = nullptr;
        IOServices::Installed().fileDialog = nullptr;
        EditorTest::TearDown();
    }
    std::string content() { return text.MakeString(0, text.GetFill()); }
    // From now on every screen shown is kept, for the ones that come and go.
    void watchScreens()
    {
        // A direct connection runs the lambda inside the emit, so the rows are read before the
        // next screen can replace them.
        QObject::connect(thread.textInfo(), &TextInfo::updateText, thread.textInfo(),
                         [this](TextInfo*) {
                             std::string all;
                             for (int r = 1; r <= 8; ++r)
                                 all += row(r) + "\n";
                             shown.push_back(all);
                         },
                         Qt::DirectConnection);
    }
    bool wasShown(const std::string& text) const
    {
        for (const std::string& screen : shown)
            if (screen.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> shown;

    BufferPath text{std::string("first\nsecond")};
    StdEditor editor{nullptr};
};

}  // namespace

TEST_F(StdEditorTest, WithoutAMenuEscapeEndsAtOnceWithoutABanner)
{
    print("top row");
    console.GotoXY(1, 1);
    keys({Down, Right, Esc});
    editor.Execute(&text, false);
    // "first" and its line end fill offsets 0 to 5, so Down lands on 6 and Right on 7.
    EXPECT_EQ(text.GetEmpty(), 7u);  // where the user stopped
    EXPECT_EQ(row(1).substr(0, 5), "first");
    EXPECT_STREQ(editor.Labels()[15].label, "Print");
    EXPECT_EQ(editor.Labels().size(), 20u);
}

TEST_F(StdEditorTest, UpdateWritesTheFileAndQuitThenAsksNothing)
{
    fs.write("User/notes.txt", "old");
    editor.fileName = "/User/notes.txt";
    // After U has stored the text nothing is unsaved, so q needs no answer key behind it.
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
    keys({Esc, 'U', 'S'});                  // U is not on offer: ignored
    // The name line offers "missing.txt" without its folder: 11 backspaces empty it, and the
    // folder is kept for the new name.
    for (size_t i = 0; i < std::string("missing.txt").size(); ++i)
        keys({8});
    type("stored.txt");
    keys({Enter, Esc, Esc, 'Q'});
    editor.Execute(&text, true);
    EXPECT_EQ(editor.fileName, "/User/stored.txt");
    EXPECT_EQ(fs.read("User/stored.txt"), "first\nsecond");
    EXPECT_NE(row(1).find("/User/stored.txt"), std::string::npos);  // the banner
}

TEST_F(StdEditorTest, StoringOverAFileAsksToAppendOrReplace)
{
    fs.write("User/notes.txt", "old\n");
    editor.fileName = "/User/notes.txt";
    // Enter takes the proposed name; since that file exists, 'a' answers the question. The two
    // Escapes go back to editing and into the menu again.
    keys({Esc, 'S', Enter, 'a', Esc, Esc, 'Q'});
    editor.Execute(&text, true);
    EXPECT_EQ(fs.read("User/notes.txt"), "old\nfirst\nsecond");

    StdEditor again(nullptr);
    again.fileName = "/User/notes.txt";
    keys({Esc, 'S', Enter, 'c', Enter, 'O', Esc, Esc, 'Q'});  // C: back to the name line
    again.Execute(&text, true);
    EXPECT_EQ(fs.read("User/notes.txt"), "first\nsecond");
}

TEST_F(StdEditorTest, AStoreThatCannotBeWrittenSaysSoAndKeepsTheName)
{
    QDir().mkpath(QString::fromStdString(fs.path() + "/User"));
    editor.fileName = "/User";  // a folder: no file can take its place
    keys({'X', Esc, 'S', Enter});
    // The failed store leaves the X unsaved, so Q still asks and needs the Y.
    keys({Enter, Esc, Esc, 'Q', 'Y'});  // the message, back to editing, quit without saving
    watchScreens();
    editor.Execute(&text, true);
    EXPECT_TRUE(wasShown("Cannot write /User"));
    EXPECT_EQ(editor.fileName, "/User");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(fs.path() + "/User")).isDir());
}

TEST_F(StdEditorTest, EscapeInTheMenuKeepsTheCursor)
{
    editor.fileName = "/User/x.txt";
    // The Escapes open the menu, leave it and open it again for Q; the offset of 2 from the two
    // Rights must survive all three.
    keys({Right, Right, Esc, Esc, Esc, 'Q'});
    editor.Execute(&text, true);
    EXPECT_EQ(text.GetEmpty(), 2u);
    EXPECT_EQ(row(2).substr(0, 6), "first ");  // the text below the banner row
}
