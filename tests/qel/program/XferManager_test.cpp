/*
 * Exercises the services that move bytes between paths and devices in the background, and the one
 * that calls a function when its path has data. ReadyGroups puts one recording lambda in place of
 * both interpreter hooks, so a test sets a behaviour, registers the function with SetOnReady or
 * Start, calls a service by hand and then looks at calls. The program chain set by SetNext and
 * SetActiveSys decides whose transfers are found. The BGXfersCount test uses no fixture, as it
 * checks a count shared between BGXfers objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "program/XferManager.h"
#include "compiler/Fct.h"
#include "program/QelTimeManager.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "io/QueuePath.h"

namespace {

// The services with a stand-in interpreter: each function's behaviour is a
// test lambda, and every call is recorded by the function's name.
class ReadyGroups : public ProgramFixture {
protected:
    // The base goes first because xfers() reaches the manager through its os. The name is recorded
    // before the behaviour runs, so a function that throws still counts as called, and one without
    // a behaviour answers 0.
    void SetUp() override
    {
        ProgramFixture::SetUp();
        auto run = [this](QelApp& program, Fct* fct) -> long {
            calls.push_back(fct->RawName());
            auto it = behaviour.find(fct);
            return it == behaviour.end() ? 0 : it->second(program);
        };
        xfers().Calls().jumpFct = run;
        xfers().Calls().exec = run;
    }

    XferManager& xfers() { return os->GetXferMgr(); }

    std::vector<std::string> calls;
    std::map<Fct*, std::function<long(QelApp&)>> behaviour;
};

}  // namespace

TEST_F(ReadyGroups, AFunctionRunsOnlyWhileItsPathHasData)
{
    QueuePath path;
    path.Open();
    Fct fct("onData");
    behaviour[&fct] = [&](QelApp& program) {
        EXPECT_EQ(&program, &app);
        path.GetChar();   // takes the byte
        return 0L;
    };
    xfers().SetOnReady(&app, &path, KeptFct(fct.Handle()));

    EXPECT_EQ(xfers().ServiceOnReady(), 0);
    EXPECT_TRUE(calls.empty());
    path.AddChar('a');
    EXPECT_EQ(xfers().ServiceOnReady(), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"onData"});
    // The byte was taken, so the path is empty again and a third pass calls nothing.
    xfers().ServiceOnReady();
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ReadyGroups, ANonzeroAnswerIsReportedAfterEveryGroupRan)
{
    BufferPath a(std::string("x")), b(std::string("y"));
    Fct first("first"), second("second");
    behaviour[&first] = [](QelApp&) { return 0x10000L; };   // 16-bit result 0
    behaviour[&second] = [](QelApp&) { return 2L; };
    xfers().SetOnReady(&app, &a, KeptFct(first.Handle()));
    xfers().SetOnReady(&app, &b, KeptFct(second.Handle()));
    // The 2 comes back as 1: the pass tells only that some function gave a nonzero answer, not
    // which answer.
    EXPECT_EQ(xfers().ServiceOnReady(), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    behaviour[&second] = [](QelApp&) { return 0L; };
    // Only the 0x10000 is left, and its low 16 bits are 0; a test of the whole long would still
    // give 1 here.
    EXPECT_EQ(xfers().ServiceOnReady(), 0);
}

TEST_F(ReadyGroups, AFunctionThatIdlesIsNotCalledAgainByTheNestedPass)
{
    BufferPath path(std::string("stays ready"));
    Fct fct("idler");
    int depth = 0;
    behaviour[&fct] = [&](QelApp&) {
        ++depth;
        EXPECT_LE(depth, 1);
        // The limit to depth 1 keeps a failing run finite: without it a manager that did call
        // again would recurse without end.
        if (depth == 1)
            xfers().ServiceOnReady();   // the function idles
        --depth;
        return 0L;
    };
    xfers().SetOnReady(&app, &path, KeptFct(fct.Handle()));
    xfers().ServiceOnReady();
    EXPECT_EQ(calls.size(), 1u);
    xfers().ServiceOnReady();   // callable again once it has returned
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ReadyGroups, GroupsChangedDuringAPassAreHandledSafely)
{
    BufferPath a(std::string("x")), b(std::string("y")), c(std::string("z"));
    Fct first("first"), second("second"), added("added");
    behaviour[&first] = [&](QelApp&) {
        xfers().SetOnReady(&app, &b, KeptFct());      // removes the next group
        xfers().SetOnReady(&app, &c, KeptFct(added.Handle()));       // adds one
        return 0L;
    };
    xfers().SetOnReady(&app, &a, KeptFct(first.Handle()));
    xfers().SetOnReady(&app, &b, KeptFct(second.Handle()));
    xfers().ServiceOnReady();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    xfers().ServiceOnReady();   // the added group runs from the next pass
    // first registers added again in this pass, but under the same path, so it still runs just
    // once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ReadyGroups, AnEndingProgramTakesItsGroupsAndPathsAlong)
{
    BufferPath mine(std::string("x"));
    Fct fct("f"), other("g");
    IOPath* owned = nullptr;
    {
        QelApp program(os.get());
        program.SetNext(&app);
        os->SetActiveSys(&program);
        xfers().SetOnReady(&program, &mine, KeptFct(fct.Handle()));
        // A path the program holds, used by its parent's transfer and group.
        owned = new BufferPath(std::string("y"));
        // The program takes the path over, so nothing deletes it here, and owned must not be used
        // after the closing brace.
        program.AddItem(QelPtr(qtIOPath, owned));
        xfers().SetOnReady(&app, owned, KeptFct(other.Handle()));
        app.Transfers().Start(bgxFromDisp, owned, KeptFct(other.Handle()));
    }
    os->SetActiveSys(&app);
    EXPECT_TRUE(xfers().Groups().empty());
    EXPECT_FALSE(app.Transfers().Slot(bgxFromDisp)->Active());
    EXPECT_EQ(xfers().ServiceOnReady(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ReadyGroups, ATransferIsNotReenteredByOutputOfItsOwnFunction)
{
    Fct fct("onFull");
    // Starts at -1 so that the 0 checked below can only come from the nested call.
    int reentered = -1;
    behaviour[&fct] = [&](QelApp&) {
        reentered = xfers().BGXfer_FromDisp('z');   // busy: does nothing
        return 3L;
    };
    // A destination that refuses every byte.
    BufferPath closedish;
    closedish.Close();
    app.Transfers().Start(bgxFromDisp, &closedish, KeptFct(fct.Handle()));
    // The refused byte brings in the function, whose 3 becomes the service's answer; an unguarded
    // nested call would be refused too and call the function again.
    EXPECT_EQ(xfers().BGXfer_FromDisp('a'), 3);
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(app.Transfers().Slot(bgxFromDisp)->busy);
}

TEST_F(ReadyGroups, BusyIsClearedWhenTheFunctionStopsTheProgram)
{
    BufferPath refusing;
    refusing.Close();
    Fct fct("stops");
    behaviour[&fct] = [](QelApp&) -> long { throw AppStop("stopped"); };
    app.Transfers().Start(bgxFromKbd, &refusing, KeptFct(fct.Handle()));
    EXPECT_THROW(xfers().BGXfer_FromKbd('k'), AppStop);
    // A slot left busy would ignore later bytes, so the mark has to go even when the exception
    // passes through.
    EXPECT_FALSE(app.Transfers().Slot(bgxFromKbd)->busy);
}

TEST_F(ReadyGroups, TheTransferNearestTheActiveProgramIsServed)
{
    BufferPath parentDest, childDest;
    QelApp child(os.get());
    child.SetNext(&app);
    os->SetActiveSys(&child);
    app.Transfers().Start(bgxFromKbd, &parentDest, KeptFct());
    child.Transfers().Start(bgxFromKbd, &childDest, KeptFct());
    xfers().BGXfer_FromKbd('q');
    EXPECT_EQ(GetString(&childDest), "q");
    EXPECT_EQ(GetString(&parentDest), "");
    // A busy nearer slot blocks the farther one too.
    child.Transfers().Slot(bgxFromKbd)->busy = true;
    // The r is dropped, not passed up to app, whose slot is free and active.
    xfers().BGXfer_FromKbd('r');
    EXPECT_EQ(GetString(&parentDest), "");
    child.Transfers().Slot(bgxFromKbd)->busy = false;
    // child is destroyed at the end of this body, so it must not stay the active program.
    os->SetActiveSys(&app);
}

TEST_F(ReadyGroups, ToCommRunsTheFunctionAtEveryCallWhileTheSourceIsEmpty)
{
    BufferPath empty;
    Fct fct("dry");
    app.Transfers().Start(bgxToComm, &empty, KeptFct(fct.Handle()));
    // Neither call finds a byte, and both call the function: it is not limited to the moment the
    // source runs dry.
    xfers().BGXfer_ToComm();
    xfers().BGXfer_ToComm();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ReadyGroups, TheIdleInterruptCheckRunsTheGroupsLast)
{
    BufferPath path(std::string("data"));
    Fct fct("ready");
    xfers().SetOnReady(&app, &path, KeptFct(fct.Handle()));
    TimeServices services;
    services.serviceOnReady = [this] { return static_cast<int>(xfers().ServiceOnReady()); };
    int earlier = 1;
    // Captured by reference, so setting earlier to 0 below changes what the next check sees.
    services.xferFromComm = [&earlier] { return earlier; };
    QelTimeManager time(app.OperandStack(), services);

    // An earlier service that asks for attention ends the check first.
    time.CheckInterrupts();
    EXPECT_TRUE(calls.empty());
    earlier = 0;
    time.CheckInterrupts();
    EXPECT_EQ(calls, std::vector<std::string>{"ready"});
}

TEST_F(ReadyGroups, AFunctionFreedSinceItWasKeptEndsTheProgramInsteadOfRunningAnother)
{
    // Each holder keeps a function that is then freed, and a new one is
    // made (in the release build mostly where the old one lay): the service
    // that would call the kept one ends the program, and runs neither.
    QueuePath ready;
    ready.Open();
    ready.AddChar('a');
    BufferPath refusing;
    refusing.Close();
    BufferPath empty;
    // The paths are set so that each service must reach its function: one has a byte that nobody
    // takes, one refuses bytes, one has none to give.
    const struct {
        const char* holder;
        std::function<void(const KeptFct&)> keep;
        std::function<short()> service;
    } holders[] = {
        {"ON-READY group", [&](const KeptFct& f) { xfers().SetOnReady(&app, &ready, f); },
         [&] { return xfers().ServiceOnReady(); }},
        {"keyboard to path", [&](const KeptFct& f) { app.Transfers().Start(bgxFromKbd, &refusing, f); },
         [&] { return xfers().BGXfer_FromKbd('k'); }},
        {"display to path", [&](const KeptFct& f) { app.Transfers().Start(bgxFromDisp, &refusing, f); },
         [&] { return xfers().BGXfer_FromDisp('d'); }},
        {"path to comm port", [&](const KeptFct& f) { app.Transfers().Start(bgxToComm, &empty, f); },
         [&] { return xfers().BGXfer_ToComm(); }},
    };
    for (const auto& h : holders) {
        auto old = std::make_unique<Fct>("old");
        h.keep(KeptFct(old->Handle()));
        // Freed before the replacement is made, so that the new function can get the same address;
        // a bare pointer would then run new.
        old.reset();
        const auto replacement = std::make_unique<Fct>("new");
        EXPECT_THROW(h.service(), AppStop) << h.holder;
        EXPECT_TRUE(calls.empty()) << h.holder;
        // Empties the holders for the next round; a freed function still kept there could throw in
        // place of the one being tested.
        xfers().SetOnReady(&app, &ready, KeptFct());
        for (int kind = 1; kind < BGXfers::kSlots; ++kind)
            app.Transfers().Reset(static_cast<BGXferName>(kind));
        app.Transfers().ClearBusy();
    }
}

// The count of path-to-keyboard transfers, by which the interpreter knows
// to poll the keyboard at every instruction, follows every way a slot
// changes.
TEST(BGXfersCount, KeyboardFeedsAreCountedExactly)
{
    // Slots outside this test may count too, so the checks compare with the number at the start.
    const int before = BGXfers::KeyboardFeeds();
    BufferPath a(std::string("a")), b(std::string("b"));
    {
        BGXfers program;
        program.Start(bgxToKbd, &a, KeptFct());
        program.Start(bgxFromKbd, &b, KeptFct());
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before + 1);
        program.Start(bgxToKbd, &b, KeptFct());   // replaced, still one
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before + 1);
        // A copy's slots count on their own: one in program and one in copy.
        BGXfers copy = program;
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before + 2);
        copy = BGXfers();
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before + 1);
        program.Stop(bgxToKbd, &a);   // another path: nothing stops
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before + 1);
        program.Forget(&b);
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before);
        program.Start(bgxToKbd, &a, KeptFct());
        program.Reset(bgxToKbd);
        EXPECT_EQ(BGXfers::KeyboardFeeds(), before);
        // Left running, so that the destructor has to take it off the count.
        program.Start(bgxToKbd, &a, KeptFct());
    }
    EXPECT_EQ(BGXfers::KeyboardFeeds(), before) << "a destroyed program's slots no longer count";
}

TEST_F(ReadyGroups, TheServicesWalkTheRunningChainOfTheirMakersOS)
{
    // No OS is the global one: the manager still finds the programs.
    BufferPath dest;
    app.Transfers().Start(bgxFromKbd, &dest, KeptFct());
    xfers().BGXfer_FromKbd('q');
    EXPECT_EQ(GetString(&dest), "q");
    // The notice alone ends the transfer; dest itself still exists.
    xfers().PathGoingAway(&dest);
    EXPECT_FALSE(app.Transfers().Slot(bgxFromKbd)->Active());
}
