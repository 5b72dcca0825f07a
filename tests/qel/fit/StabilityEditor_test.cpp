// The stability editors driven by queued keys on a console whose thread
// object is never started; every test queues all the keys its screens take.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "editor/StdLineEditor.h"
#include "fit/QSTEditObj.h"
#include "fit/StatTrackerPackage.h"
#include "io/BufferPath.h"
#include "io/IOServices.h"

namespace {

constexpr int Down = MakeKeyCode(KeyNumber::Down);
constexpr int Enter = KeyCode::Enter;
constexpr int Esc = KeyCode::Escape;
constexpr int ClearLine = 0x0801;  // shift+Delete in the line editor
constexpr int Revert = 1;
constexpr int Cancel = 2;

class StabilityEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        names.AddObject(QelObj("CO2", 3, QelPtr(qtDouble, &co2)));
        names.AddObject(QelObj("H2O", 7, QelPtr(qtDouble, &h2o)));
        // The value prompts edit in the system's line editor, as after
        // start-up.
        InstallLineEditor(nullptr);
    }
    void TearDown() override
    {
        RemoveLineEditor();
        IOServices::Installed().fileDialog = nullptr;
        while (get_key() != -1) {
        }
    }

    static void keys(std::initializer_list<int> codes)
    {
        for (int c : codes)
            put_key(int16_t(c));
    }
    static void type(const std::string& text)
    {
        for (char c : text)
            put_key(int16_t(static_cast<unsigned char>(c)));
    }
    std::string row(int r) const { return thread.textInfo()->snapshot().rowText(r); }

    // A set of one tracker of CO2, 60 s, holding two samples.
    std::unique_ptr<StatTrackerPackage> OneTracker()
    {
        auto set = std::make_unique<StatTrackerPackage>(&names, nullptr);
        set->Append(std::make_unique<QelStatTracker>(&names, 60, 1.0, names.Item(0)));
        set->Get(0)->Add(0);
        set->Get(0)->Add(1);
        return set;
    }

    qel_thread thread;
    AlphaManager console;
    double co2 = 400;
    double h2o = 20;
    QelNameList names{nullptr};
};

}  // namespace

TEST_F(StabilityEditor, EscapeKeepsTheChangesRevertAndCancelUndoThem)
{
    auto set = OneTracker();
    keys({'a', Down, Enter, Esc});  // add H2O, then OK
    EXPECT_TRUE(set->Edit());
    ASSERT_EQ(2, set->Count());
    EXPECT_EQ("H2O", set->Get(1)->VarName());
    EXPECT_EQ(20, set->Get(1)->MaxSize());

    set = OneTracker();
    keys({'a', Enter, Revert, Esc});
    EXPECT_TRUE(set->Edit());  // Revert keeps the changed flag
    EXPECT_EQ(1, set->Count());
    EXPECT_EQ(2, set->Get(0)->SampleSize());  // the copy kept the samples

    set = OneTracker();
    keys({'a', Enter, Cancel});
    EXPECT_TRUE(set->Edit());
    EXPECT_EQ(1, set->Count());

    // The screen put back what it covered.
    EXPECT_EQ(std::string(40, ' '), row(1));
}

TEST_F(StabilityEditor, RemoveIgnoresTheTitleLine)
{
    auto set = OneTracker();
    keys({'r', Esc});
    EXPECT_FALSE(set->Edit());
    EXPECT_EQ(1, set->Count());

    keys({Down, 'r', Esc});
    EXPECT_TRUE(set->Edit());
    EXPECT_EQ(0, set->Count());

    // Without a name list Add chooses nothing, yet reports a change.
    StatTrackerPackage bare(nullptr, nullptr);
    keys({'a', Esc});
    EXPECT_TRUE(bare.Edit());
    EXPECT_EQ(0, bare.Count());
}

TEST_F(StabilityEditor, TheTrackerScreenWritesItsCopiesBackOnlyOnOk)
{
    auto set = OneTracker();
    QelStatTracker& tracker = *set->Get(0);

    // The same variable again: the window stays.
    keys({Enter, Enter, 'd'});
    EXPECT_TRUE(tracker.Edit());
    EXPECT_EQ(2, tracker.SampleSize());

    // A limit only: the samples stay. Row 2 is StdDev.
    keys({Down, Down, Enter, 'y', ClearLine});
    type("0.25\r");
    keys({'d'});
    EXPECT_TRUE(tracker.Edit());
    EXPECT_TRUE(tracker.SdLimit().check);
    EXPECT_EQ(0.25, tracker.SdLimit().value);
    EXPECT_EQ(2, tracker.SampleSize());

    // Y switches the limit on even when its value prompt is escaped; N off.
    keys({Down, Down, Down, Enter, 'y', Esc, Down, Enter, 'n', 'd'});
    EXPECT_TRUE(tracker.Edit());
    EXPECT_TRUE(tracker.CvLimit().check);
    EXPECT_EQ(1, tracker.CvLimit().value);
    EXPECT_FALSE(tracker.SlopeLimit().check);

    // Escape discards the edits.
    keys({Down, Enter, ClearLine});
    type("90\r");
    keys({Esc});
    EXPECT_FALSE(tracker.Edit());
    EXPECT_EQ(60, tracker.Period());

    // The period is held within 5 .. 500 s; a new one empties the window.
    const std::pair<const char*, int> periods[] = {{"3\r", 5}, {"900\r", 500}, {"60\r", 60}};
    for (const auto& [typed, period] : periods) {
        keys({Down, Enter, ClearLine});
        type(typed);
        keys({'d'});
        EXPECT_TRUE(tracker.Edit()) << typed;
        EXPECT_EQ(period, tracker.Period()) << typed;
        EXPECT_EQ(period, tracker.MaxSize()) << typed;
    }
    tracker.Add(2);
    keys({'d'});
    EXPECT_FALSE(tracker.Edit());  // nothing changed
    EXPECT_EQ(1, tracker.SampleSize());

    // Another variable: the window is emptied.
    keys({Enter, Down, Enter, 'd'});
    EXPECT_TRUE(tracker.Edit());
    EXPECT_EQ("H2O", tracker.VarName());
    EXPECT_EQ(0, tracker.SampleSize());
}

TEST_F(StabilityEditor, OpenAndSaveUseTheFileDialogAndItsName)
{
    std::string written;
    std::string asked;
    IOServices::Installed().fileDialog = [&](FileDialogRequest& request) -> IOPath* {
        asked = request.title + " [" + request.name + "]";
        if (request.mode == 1) {
            request.name = "/User/leaf.stb";
            return new BufferPath(std::string("<STAT TRACKER><TITLE>\"Other\"</TITLE><ITEM><ID>7</ID></ITEM>"
                                              "<ITEM><ID>3</ID></ITEM></STAT TRACKER>"));
        }
        request.name = "/User/copy.stb";
        struct Capture : BufferPath {
            explicit Capture(std::string& out) : BufferPath(0u), out(out) {}
            void Close() override
            {
                out = MakeString();
                BufferPath::Close();
            }
            std::string& out;
        };
        return new Capture(written);
    };
    auto set = OneTracker();
    set->SetFileName("start.stb");
    keys({'o', Esc});
    EXPECT_FALSE(set->Edit());  // Open clears the changed flag
    EXPECT_EQ("Read StatTracker Configs [start.stb]", asked);
    ASSERT_EQ(2, set->Count());
    EXPECT_EQ("leaf.stb", set->Title());  // the file's name, not its TITLE
    EXPECT_EQ("/User/leaf.stb", set->FileName());
    EXPECT_EQ("H2O", set->Get(0)->VarName());

    keys({'a', Enter, 's', Esc});
    EXPECT_FALSE(set->Edit());
    EXPECT_EQ("Store StatTracker Config [/User/leaf.stb]", asked);
    EXPECT_EQ("copy.stb", set->Title());
    EXPECT_EQ(3, set->Count());
    EXPECT_NE(std::string::npos, written.find("<TITLE>\"copy.stb\"</TITLE>"));
}

TEST_F(StabilityEditor, LogOptionsToggleDownTheListAndKeepFlipsOnCancel)
{
    std::vector<CheckBoxEntry> options{{"Mean", false}, {"SDev", false}, {"Slope", true}};
    QSTLogEdit logRow(nullptr, "Log:", &options);
    EXPECT_EQ("Log: Slope", logRow.State());

    // Enter flips a line and steps to the next: Mean on, SDev on; D is OK.
    keys({Enter, Enter, 'd'});
    EXPECT_TRUE(logRow.Edit());
    EXPECT_TRUE(options[0].on);
    EXPECT_TRUE(options[1].on);
    EXPECT_TRUE(options[2].on);
    EXPECT_EQ("Mean - YES", options[0].State());

    // None, then one flip, then Escape: false, and the flips stay.
    keys({'n', Down, Enter, Esc});
    EXPECT_FALSE(logRow.Edit());
    EXPECT_FALSE(options[0].on);
    EXPECT_TRUE(options[1].on);
    EXPECT_FALSE(options[2].on);
    EXPECT_TRUE(logRow._Any());

    keys({'n', 'd'});
    EXPECT_TRUE(logRow.Edit());
    EXPECT_FALSE(logRow._Any());
    EXPECT_EQ("Log: <nothing> ", logRow.State());
    keys({'a', 'd'});
    EXPECT_TRUE(logRow.Edit());
    EXPECT_EQ("Log: Mean SDev Slope", logRow.State());
}
