// The readers of files and documents end at a stop request (power off,
// closing) as the interpreter does between instructions: they ask the OS of
// the program they run for through a StopPoll every few thousand steps. Here
// the stop is asked before the read, whose input is large enough for it to
// ask: it throws the idle's stop signal, and what it reads into is left as
// it was where that can be seen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "device/QelThread.h"
#include "fit/StatTrackerPackage.h"
#include "graphics/rtg/RTGManager.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "os/QelOS.h"
#include "osapi/StopPoll.h"
#include "program/QelApp.h"
#include "xml/ChargedText.h"
#include "xml/XMLInfo.h"
#include "xml/spreadsheet/XLBuilder.h"
#include "xmlwords/QelAppXML.h"

namespace {

// A device folder, the thread object (made, never started) whose stop flag
// the OS reads, the OS, and what a case reads into.
struct StopWorld {
    StopWorld() { thread.setFileSystemBase(QString::fromStdString(fs.path())); }
    ~StopWorld() { TheLanguageSide->_qelClearStop(); }

    vell::test::TempFolder fs;
    qel_thread thread;
    QelOS os;
    std::unique_ptr<StatTrackerPackage> set;
    std::unique_ptr<RTGManager> graph;
    std::unique_ptr<XLBuilder> xl;
    std::string fileBefore;
    XMLInfo document;
};

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const std::string kTracker = "<ITEM><ID>3</ID><SIZE>60</SIZE><SLP_CHECK>TRUE</SLP_CHECK></ITEM>\n";

struct StopCase {
    const char* reader;
    // Prepares the input, and the target where there is one.
    std::function<void(StopWorld&)> prepare;
    // The read, which must end with the stop signal.
    std::function<void(StopWorld&)> read;
    // What must hold afterwards.
    std::function<void(StopWorld&)> check;
};

void Nothing(StopWorld&) {}

const StopCase kCases[] = {
    {"STREAD from a file",
     [](StopWorld& w) {
         w.fs.write("User/set.stb", "<STAT TRACKER><TITLE>\"Big\"</TITLE>" + Repeated(kTracker, 5000) + "</STAT TRACKER>");
         w.set = std::make_unique<StatTrackerPackage>(nullptr, &w.os);
         w.set->Read(std::string("<STAT TRACKER><TITLE>\"Kept\"</TITLE>" + kTracker + "</STAT TRACKER>").c_str());
     },
     [](StopWorld& w) {
         FilePath file("/User/set.stb", 1, "", "e");
         w.set->Read(&file);
     },
     [](StopWorld& w) {
         EXPECT_EQ(w.set->Count(), 1u);
         EXPECT_EQ(w.set->Title(), "Kept");
     }},
    {"STREAD through a chain that keeps the reader on the path",
     [](StopWorld& w) { w.set = std::make_unique<StatTrackerPackage>(nullptr, &w.os); },
     [](StopWorld& w) {
         BufferPath text("<STAT TRACKER>" + Repeated(kTracker, 500) + "</STAT TRACKER>");
         text.SetConvertOut("T4");
         w.set->Read(&text);
     },
     [](StopWorld& w) { EXPECT_EQ(w.set->Count(), 0u); }},
    {"RTGREAD from a file",
     [](StopWorld& w) {
         RTGManager written;
         w.fs.write("User/graphs.gr", Repeated(written.WriteString(true), 200));
         w.graph = std::make_unique<RTGManager>();
         w.graph->SetTitle("Kept");
     },
     [](StopWorld& w) {
         FilePath file("/User/graphs.gr", 1, "", "e");
         StopPoll poll(&w.os);
         w.graph->Read(&file, poll);
     },
     [](StopWorld& w) { EXPECT_EQ(w.graph->Title(), "Kept"); }},
    {"XLREOPEN",
     [](StopWorld& w) {
         w.xl = std::make_unique<XLBuilder>();
         ASSERT_TRUE(w.xl->Open("/rows", false));
         for (int cell = 0; cell < 2000; ++cell)
             w.xl->AddItem(cell / 100, cell % 100, 0.5 * cell);
         w.xl->Close();
         w.fileBefore = w.fs.read("rows.xls");
     },
     [](StopWorld& w) {
         StopPoll poll(&w.os);
         w.xl->ReOpen(&poll);
     },
     [](StopWorld& w) {
         EXPECT_FALSE(w.xl->IsOpen());
         w.xl.reset();   // a builder holding the file would end it now
         EXPECT_EQ(w.fs.read("rows.xls"), w.fileBefore);
     }},
    {"XMLOADF, XMEXECF and XMINSERT reading their file",
     [](StopWorld& w) { w.fs.write("User/doc.xml", Repeated("<v>1</v>", 2000)); },
     [](StopWorld& w) {
         ChargedText text;
         StopPoll poll(&w.os);
         ReadXMLFile("/User/doc.xml", text, poll);
     },
     &Nothing},
    {"XMLOAD, XMEXEC and XMINSERT running tag text",
     &Nothing,
     [](StopWorld& w) {
         XMLProcess process(nullptr);
         process.poll = StopPoll(&w.os);
         w.document.Execute("<r>" + Repeated("<v>1</v>", 2000) + "</r>", process, nullptr);
     },
     &Nothing},
    {"XMLOAD running a long text",
     &Nothing,
     [](StopWorld& w) {
         XMLProcess process(nullptr);
         process.poll = StopPoll(&w.os);
         w.document.Execute(std::string(100000, 'x'), process, nullptr);
     },
     &Nothing},
};

}  // namespace

class ReadersStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(ReadersStop, EndWithTheStopSignal)
{
    const StopCase& c = GetParam();
    StopWorld world;
    c.prepare(world);
    world.thread.stopQel(0);
    int signal = 0;
    try {
        c.read(world);
    } catch (int s) {
        signal = s;
    }
    EXPECT_EQ(signal, QelStopSignal);
    c.check(world);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadersStop, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.reader;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});
