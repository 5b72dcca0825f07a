/*
 * Runs the I/O keywords as a program would: operands are pushed on the program's stack, the
 * keyword is called, and its results are popped or its effect on paths, arrays and transfers is
 * checked. The last operand pushed is on top and is taken first, and the popping order mirrors the
 * pushing order. A non-fatal error shows up in the fixture's reports and the program goes on,
 * while a fatal one is caught by FatalErrorOf(). FileKeywords adds a temporary folder for keywords
 * that open real files.
 */
#include <gtest/gtest.h>

#include <memory>

#include "IOKeywordFixture.h"
#include "TestEnvironment.h"
#include "compiler/Fct.h"
#include "device/QelThread.h"
#include "exchange/RemoteManager.h"
#include "io/BufferPath.h"
#include "io/CArrayPath.h"
#include "io/FilePath.h"
#include "console/KBDPath.h"

using IOKeywords = IOKeywordFixture;

TEST_F(IOKeywords, PathstatGivesOneNumberOrAllFour)
{
    BufferPath path(std::string("hello"));
    // One character read puts the read position at 1 while the fill stays 5, so the two numbers
    // cannot be mistaken for each other below.
    path.GetChar();
    struct Case {
        int selector;
        std::vector<long> pushed;
    };
    const long size = static_cast<long>(path.GetSize());
    // Selectors 4, 3, 2 and 1 give read position, fill, size and type. A selector outside that
    // range pushes all four in this order, which leaves the type on top.
    const Case cases[] = {
        {4, {1}}, {3, {5}}, {2, {size}}, {1, {ptBuffer}},
        {0, {1, 5, size, ptBuffer}}, {7, {1, 5, size, ptBuffer}}, {-1, {1, 5, size, ptBuffer}},
    };
    for (const Case& c : cases) {
        stack().Push(static_cast<long>(c.selector));
        stack().Push(qtIOPath, &path);
        io.PATHSTAT();
        ASSERT_EQ(stack().Count(), c.pushed.size()) << "selector " << c.selector;
        // Popped from the back of the list, since the last number pushed comes off first.
        for (auto it = c.pushed.rbegin(); it != c.pushed.rend(); ++it)
            EXPECT_EQ(stack().PopLongInt(), *it) << "selector " << c.selector;
    }
}

TEST_F(IOKeywords, DefaultConversionStringsAreDeliveredIntoACharArray)
{
    Held text(qtCharArray, 16);
    SetText(text, "old");
    stack().Push(text.h);
    io.GETDFCIN();
    // The text is "e" and not "olde": the keyword replaces what the array held.
    EXPECT_EQ(TextOf(text), "e");

    Held letters(qtCharArray, 8);
    SetText(letters, "E");
    stack().Push(letters.h);
    io.SETDFCOUT();
    stack().Push(text.h);
    io.GETDFCOUT();
    EXPECT_EQ(TextOf(text), "E");
    // Setting the output letters must leave the input letters as they were.
    EXPECT_EQ(app.DFCin(), "e");
}

TEST_F(IOKeywords, TheDefaultPathsAreThoseOfTheProgramsOS)
{
    // No OS is the global one: PRINT and GETDFCOUT without a destination
    // still write on the display of the program's OS.
    IOPath* display = os->GetDisplayPath();
    // Emptied first, so that the fill counts only what this test prints; "42" makes it 2.
    PathReset(display);
    Held format(qtCharArray, 8);
    SetText(format, "%d");
    stack().Push(42L);
    stack().Push(format.h);
    io.PRINT();
    EXPECT_EQ(PathGetFill(display), 2u);
    // PRINT has used up both operands, so the stack holds no destination and the letters go to the
    // display behind the "42".
    io.GETDFCOUT();
    EXPECT_EQ(PathGetFill(display), 2u + app.DFCout().size());
}

TEST_F(IOKeywords, XferOfAForbiddenPairIsANonFatalError)
{
    KBDPath keys;
    keys.Open();
    BufferPath buffer(std::string("abc"));
    Held chars(qtCharArray, 8);
    // Two different path objects share one array here, so comparing the path pointers would not be
    // enough to find the forbidden pair.
    CArrayPath one(static_cast<QelCharArray*>(chars.array()));
    CArrayPath other(static_cast<QelCharArray*>(chars.array()));
    const std::pair<IOPath*, IOPath*> pairs[] = {
        {&keys, &keys},          // keyboard to keyboard
        {&buffer, &buffer},      // one store as both ends would copy for ever
        {&one, &other},          // two paths over one char array, likewise
    };
    for (const auto& [source, destination] : pairs) {
        const size_t before = reports.size();
        stack().Push(qtIOPath, source);
        stack().Push(qtIOPath, destination);
        io.XFER();   // returns: the program goes on
        // The count must rise by exactly one each time, since LastReport() alone would also be
        // satisfied by the report of the pair before.
        ASSERT_EQ(reports.size(), before + 1);
        EXPECT_EQ(LastReport(), "ERROR: Illegal Operation");
        EXPECT_EQ(stack().Count(), 0u);
    }
    EXPECT_EQ(GetString(&buffer), "abc");
}

TEST_F(IOKeywords, XferBetweenStoresCopiesAtOnceEvenWithAFunction)
{
    BufferPath source(std::string("abc"));
    BufferPath destination;
    Fct handler("done");
    stack().Push(qtIOPath, &source);
    stack().Push(qtIOPath, &destination);
    stack().Push(qtFct, &handler);
    io.XFER();
    EXPECT_EQ(stack().Count(), 0u);
    EXPECT_EQ(GetString(&destination), "abc");
    // The copy is complete when XFER returns, so no background slot may stay active for the
    // function.
    EXPECT_FALSE(app.Transfers().Slot(bgxFromKbd)->Active());
}

TEST_F(IOKeywords, XferFromTheKeyboardStartsABackgroundTransferThatXferstopEnds)
{
    KBDPath keys;
    keys.Open();
    BufferPath destination;
    Fct handler("full");
    stack().Push(qtIOPath, &keys);
    stack().Push(qtIOPath, &destination);
    stack().Push(qtFct, &handler);
    io.XFER();
    // The slot is looked up once and read again after XFERSTOP, which clears it in place.
    const BGXpack* slot = app.Transfers().Slot(bgxFromKbd);
    EXPECT_EQ(slot->path, &destination);
    EXPECT_EQ(slot->fct.Address(), &handler);

    // The key goes in through the OS's transfer manager and must find the slot of the program,
    // which holds the destination.
    xfers().BGXfer_FromKbd('k');
    EXPECT_EQ(GetString(&destination), "k");

    stack().Push(qtIOPath, &keys);
    stack().Push(qtIOPath, &destination);
    io.XFERSTOP();
    EXPECT_FALSE(slot->Active());
}

TEST_F(IOKeywords, CloseFindsThePathDownTheChainAndRefusesOthers)
{
    stack().Push(0L);
    io.OPEN_BUFF();
    IOPath* opened = PopOpened();
    EXPECT_TRUE(app.Allocations().Holds(QelPtr(qtIOPath, opened)));

    // A program started from this one closes it.
    QelApp called(os.get());
    // The path is held by app and not by called, so CLOSE has to follow the link set here to find
    // its holder.
    called.SetNext(&app);
    os->SetActiveSys(&called);
    QelIOManager calledIO(called);
    called.OperandStack().Push(qtIOPath, opened);
    calledIO.CLOSE();
    EXPECT_FALSE(app.Allocations().Holds(QelPtr(qtIOPath, opened)));
    EXPECT_TRUE(reports.empty());
    // called is local to this test, so the OS must point to app again before it is destroyed. The
    // next CLOSE also runs for app.
    os->SetActiveSys(&app);

    // The OS's own paths are nobody's to close.
    stack().Push(qtIOPath, os->GetDisplayPath());
    io.CLOSE();
    // A refused CLOSE is only reported; the display path must still be a valid path afterwards.
    EXPECT_EQ(LastReport(), "ERROR: Illegal Operation");
    EXPECT_TRUE(PathCheck(os->GetDisplayPath()));
}

TEST_F(IOKeywords, AHandleKeptAfterCloseIsNoPathAndIsNeverRead)
{
    stack().Push(0L);
    io.OPEN_BUFF();
    IOPath* opened = PopOpened();
    EXPECT_TRUE(PathCheck(opened));
    stack().Push(qtIOPath, opened);
    io.CLOSE();
    // The address is asked about, not read (a program's PTR may still hold
    // it; the sanitizer build reports any read of the freed path).
    EXPECT_FALSE(PathCheck(opened));
}

TEST_F(IOKeywords, ClosingAPathForgetsItsTransfersAndReadyGroup)
{
    stack().Push(0L);
    io.OPEN_BUFF();
    IOPath* opened = PopOpened();
    Fct handler("ready");
    // The background slot and the ready group both keep the bare address of the path. CLOSE must
    // clear both, or a later transfer would reach a destroyed path.
    app.Transfers().Start(bgxFromDisp, opened, KeptFct(handler.Handle()));
    xfers().SetOnReady(&app, opened, KeptFct(handler.Handle()));

    stack().Push(qtIOPath, opened);
    io.CLOSE();
    EXPECT_FALSE(app.Transfers().Slot(bgxFromDisp)->Active());
    EXPECT_TRUE(xfers().Groups().empty());
}

TEST_F(IOKeywords, OpenCharsWithoutAnArrayPushesAClosedPath)
{
    io.OPEN_CHARS();
    // The keyword still pushes path and 0 as a successful opening does, so only IsValid() tells
    // the program that there is nothing behind the path.
    EXPECT_EQ(stack().PopLongInt(), 0);
    const QelPtr top = stack().PopAndResolve();
    ASSERT_EQ(top.type, qtIOPath);
    EXPECT_FALSE(static_cast<IOPath*>(top.ptr)->IsValid());
}

// OPEN_COMM opens the serial port 1; OPEN_NET takes the service (on top)
// and the client port, and registers the path with the exchange until CLOSE
// destroys it.
TEST_F(IOKeywords, OpenCommAndOpenNetPushNewPaths)
{
    io.OPEN_COMM();
    IOPath* comm = PopOpened();
    EXPECT_EQ(comm->Type(), ptSerial);
    EXPECT_TRUE(comm->IsValid());

    stack().Push(0L);
    stack().Push(7400L);
    io.OPEN_NET();
    IOPath* net = PopOpened();
    EXPECT_EQ(net->Type(), ptNetwork);
    os->GetRemoteMgr().SendToNetPaths(3, 7400, "hi");
    // Two bytes are ready because "hi" arrived, which shows that the port 7400 was taken from the
    // top of the stack as the service.
    EXPECT_EQ(net->BytesReady(), 2);

    stack().Push(qtIOPath, net);
    io.CLOSE();
    // CLOSE has destroyed the path, so this send is harmless only if the exchange has dropped its
    // entry for it.
    os->GetRemoteMgr().SendToNetPaths(3, 7400, "gone");   // reaches nothing
    stack().Push(qtIOPath, comm);
    io.CLOSE();
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(IOKeywords, ANetworkPathIsReachedThroughTheExchangeOfTheProgramsOS)
{
    // No OS is the global one: OPEN_NET registers the path with the
    // exchange of the program's OS.
    stack().Push(0L);
    stack().Push(7400L);
    io.OPEN_NET();
    IOPath* net = PopOpened();
    // Sent through this OS's own exchange; a path registered with another one would have no bytes
    // ready.
    os->GetRemoteMgr().SendToNetPaths(3, 7400, "hi");
    EXPECT_EQ(net->BytesReady(), 2);
    stack().Push(qtIOPath, net);
    io.CLOSE();
}

TEST_F(IOKeywords, OpenFileAskPassesItsOptionsAndWritesBackTheName)
{
    FileDialogRequest seen;
    // Stands in for the file dialog. The request is copied before the name is changed, so seen
    // holds what the program passed while its array receives the picked name. The fixture's
    // teardown removes the function.
    IOServices::Installed().fileDialog = [&](FileDialogRequest& request) -> IOPath* {
        seen = request;
        request.name = "/User/picked.txt";
        return new BufferPath();
    };
    Held name(qtCharArray, 32);
    SetText(name, "start");
    Held title(qtCharArray, 16), help(qtCharArray, 16), ext(qtCharArray, 8);
    SetText(title, "Pick");
    SetText(help, "some help");
    SetText(ext, ".txt");
    stack().Push(3L);            // mode: write, ask replace or append
    // The name lies below the options. Read from the top, 1 marks the help text under it, 3 marks
    // the default extension, and the title comes without a number.
    stack().Push(name.h);
    stack().Push(title.h);
    stack().Push(ext.h);
    stack().Push(3L);
    stack().Push(help.h);
    stack().Push(1L);
    io.OPEN_FILE_ASK();
    IOPath* opened = PopOpened();
    EXPECT_TRUE(app.Allocations().Holds(QelPtr(qtIOPath, opened)));
    // The program's mode 3 reaches the dialog as 6.
    EXPECT_EQ(seen.mode, 6);
    EXPECT_EQ(seen.title, "Pick");
    EXPECT_EQ(seen.help, "some help");
    EXPECT_EQ(seen.defaultExt, ".txt");
    EXPECT_EQ(seen.name, "start");
    EXPECT_EQ(TextOf(name), "/User/picked.txt");

    // No name path or array: a non-fatal error 3, 1 pushed, the mode left.
    stack().Push(0L);
    // The only array is taken as the title, so the 0 below it stands where the name should be. The
    // keyword reports that, pushes 1 and leaves the 0 on the stack.
    stack().Push(title.h);
    io.OPEN_FILE_ASK();
    EXPECT_EQ(LastReport(), "ERROR: IOPATH or CHAR array required");
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(stack().PopLongInt(), 0);
}

TEST_F(IOKeywords, OnreadyAddsReplacesAndRemovesTheGroup)
{
    BufferPath path;
    Fct first("first"), second("second");
    stack().Push(qtFct, &first);
    stack().Push(qtIOPath, &path);
    io.ONREADY();
    ASSERT_EQ(xfers().Groups().size(), 1u);

    // Another program's function replaces the function; the program stays.
    QelApp other(os.get());
    QelIOManager otherIO(other);
    other.OperandStack().Push(qtFct, &second);
    other.OperandStack().Push(qtIOPath, &path);
    otherIO.ONREADY();
    ASSERT_EQ(xfers().Groups().size(), 1u);
    EXPECT_EQ(xfers().Groups()[0].app, &app);
    EXPECT_EQ(xfers().Groups()[0].fct.Address(), &second);

    // A 0 in the function's place removes the group of this path.
    stack().Push(0L);
    stack().Push(qtIOPath, &path);
    io.ONREADY();
    EXPECT_TRUE(xfers().Groups().empty());
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(IOKeywords, OncommNeedsAFunction)
{
    stack().Push(static_cast<long>('\r'));
    // The character is on top where the function is expected, and this is a fatal error, unlike
    // the refusals above.
    EXPECT_EQ(FatalErrorOf([&] { io.ONCOMM(); }), "FCT required");
    // Clears whatever the fatal exit left, so that the second try starts from an empty stack.
    stack().Flush();
    Fct handler("cr");
    stack().Push(static_cast<long>('\r'));
    stack().Push(qtFct, &handler);
    io.ONCOMM();
    EXPECT_EQ(app.OnCommFct().Address(), &handler);
    EXPECT_EQ(app.OnCommChar(), '\r');
    io.OFFCOMM();
    EXPECT_FALSE(app.OnCommFct().IsSet());
}

TEST_F(IOKeywords, CharacterWordsAndPositions)
{
    BufferPath path(std::string("xyz"));
    stack().Push(qtIOPath, &path);
    io.GETCH();
    EXPECT_EQ(stack().PopLongInt(), 'x');
    stack().Push(static_cast<long>('w'));
    stack().Push(qtIOPath, &path);
    io.UNGETCH();
    // UNGETCH pushes a number as well, which has to come off before the next result is read.
    stack().PopLongInt();
    stack().Push(qtIOPath, &path);
    io.GETCH();
    EXPECT_EQ(stack().PopLongInt(), 'w');

    // Moves the read position back to the start, so that the search does not depend on the reads
    // above.
    stack().Push(0L);
    stack().Push(static_cast<long>(srStart));
    stack().Push(qtIOPath, &path);
    io.SETEMPTY();
    Held needle(qtCharArray, 4);
    SetText(needle, "Y");
    stack().Push(qtIOPath, &path);
    stack().Push(needle.h);
    stack().Push(1L);    // leave the read position at the match
    io.SEARCH();
    EXPECT_EQ(stack().PopLongInt(), 1);
    // "Y" finds 'y' because letter case is ignored, and the text from the match on is "yz".
    EXPECT_EQ(GetString(&path), "yz");

    stack().Push(qtIOPath, &path);
    io.ISEMPTY();
    // GetString() did not use up the text, so the path still has something to read.
    EXPECT_EQ(stack().PopLongInt(), 0);
}

namespace {

// File keywords reach the device file system through the thread object
// (made, never started).
class FileKeywords : public IOKeywordFixture {
protected:
    vell::test::TempFolder fs;
    qel_thread thread;
    void SetUp() override
    {
        IOKeywordFixture::SetUp();
        thread.setFileSystemBase(QString::fromStdString(fs.path()));
    }

    // OPEN_FILE name mode, then writes the text and closes the path.
    void WriteWithMode(const char* mode, const std::string& text)
    {
        Held modeText(qtCharArray, 8), name(qtCharArray, 32);
        SetText(modeText, mode);
        SetText(name, "/User/f.txt");
        // OPEN_FILE takes the name from the top and the mode from below it.
        stack().Push(modeText.h);
        stack().Push(name.h);
        io.OPEN_FILE();
        IOPath* file = PopOpened();
        EXPECT_EQ(output_string(file, text.c_str()), static_cast<short>(text.size()));
        stack().Push(qtIOPath, file);
        io.CLOSE();
    }
};

}  // namespace

TEST_F(FileKeywords, OpenFileModeLetters)
{
    fs.write("User/f.txt", "old content");
    // The letters work in either case: "W" replaces the old content and "wa" adds to it.
    WriteWithMode("W", "new");
    EXPECT_EQ(fs.read("User/f.txt"), "new");
    WriteWithMode("wa", "+more");
    EXPECT_EQ(fs.read("User/f.txt"), "new+more");

    Held modeText(qtCharArray, 8), name(qtCharArray, 32);
    SetText(modeText, "r");
    SetText(name, "/User/missing");
    stack().Push(modeText.h);
    stack().Push(name.h);
    io.OPEN_FILE();
    // A failed opening pushes only the 1 and no path, so PopOpened() cannot be used here.
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(IOKeywords, SprintAppendsToACharArray)
{
    Held text(qtCharArray, 16), format(qtCharArray, 8);
    SetText(text, "ab");
    SetText(format, "c");
    // The destination goes on top of the format. The new text is put behind the "ab" the array
    // holds, unlike GETDFCIN, which replaces it.
    stack().Push(format.h);
    stack().Push(text.h);
    io.SPRINT();
    EXPECT_EQ(TextOf(text), "abc");
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(FileKeywords, PrintThenEnterThroughAFile)
{
    Held mode(qtCharArray, 8), name(qtCharArray, 32), format(qtCharArray, 16);
    fs.write("User/other", "");
    SetText(name, "/User/data.txt");
    SetText(mode, "w");
    stack().Push(mode.h);
    stack().Push(name.h);
    io.OPEN_FILE();
    IOPath* out = PopOpened();
    // The first conversion takes the item right below the format.
    stack().Push(2.5);
    stack().Push(42L);
    SetText(format, "%d %f\n");
    stack().Push(format.h);
    stack().Push(qtIOPath, out);
    io.PRINT();
    // Closed before the file is opened again, so that ENTER reads what PRINT left on disk.
    stack().Push(qtIOPath, out);
    io.CLOSE();

    SetText(mode, "r");
    stack().Push(mode.h);
    stack().Push(name.h);
    io.OPEN_FILE();
    IOPath* in = PopOpened();
    Held whole(qtLong), real(qtDouble);
    // The targets follow the same order as the values for PRINT: whole is pushed last, lies right
    // below the format and is filled by %d.
    stack().Push(real.h);
    stack().Push(whole.h);
    SetText(format, "%d %f");
    stack().Push(format.h);
    stack().Push(qtIOPath, in);
    io.ENTER();
    // ENTER pushes the number of conversions it filled, here both.
    EXPECT_EQ(stack().PopLongInt(), 2);
    EXPECT_EQ(*static_cast<int64_t*>(whole.h.ptr), 42);
    EXPECT_DOUBLE_EQ(*static_cast<double*>(real.h.ptr), 2.5);
}
