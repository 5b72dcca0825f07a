// The instruction loop on hand-written code streams: control words, calls,
// HALT, the ends of a call, pointer operands and inline constants.
#include "InterpFixture.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "compiler/LocalStack.h"
#include "device/QelThread.h"
#include "program/InstructionTrace.h"
#include "values/MakeInfo.h"

// Damages a function the way a stale or overwritten one looks.
class FctTestAccess {
public:
    // Clears only the self pointer and leaves the code in place, so a refusal of the function can
    // only come from that field.
    static void Corrupt(Fct& fct) { fct.self_ = nullptr; }
};

namespace {

using Interpreter = InterpFixture;

// The number after @ is a byte offset in the code. A pushed long takes 16 bytes and a bare word 4,
// so the four instructions start at 0, 16, 32 and 36.
TEST_F(Interpreter, TheInstructionTraceListsEachInstructionBeforeItRuns)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    InstructionTrace::SetSink([&lines](const std::string& line) { lines.push_back(line); });
    Fct fct("traced");
    CodeWriter(fct).Push(2).Push(3).Word(ecPLUS).Return();
    app->Exec(&fct);
    // An empty sink turns the trace off, which the next line checks. A sink left in place would go
    // on writing to a vector that no longer exists.
    InstructionTrace::SetSink({});
    EXPECT_FALSE(InstructionTrace::On());
    EXPECT_EQ(lines, (std::vector<std::string>{"traced@0: INLINEFETCH LONG 2", "traced@16: INLINEFETCH LONG 3",
                                               "traced@32: +", "traced@36: RETURN"}));
    EXPECT_EQ(Numbers(), std::vector<long>{5});
}

// The body pushes a 7 on each pass and the code after the loop a 99, so the stack shows both the
// number of passes and that a skipped loop goes on behind its ENDLOOP.
TEST_F(Interpreter, NloopRunsItsBodyCountTimesAndNeverForNoneOrNegative)
{
    for (long count : {3L, 1L, 0L, -1L, -5L}) {
        Fct fct("loop");
        CodeWriter(fct).Push(count).Word(ecNLOOP).Push(7).Word(ecENDLOOP).Push(99).Return();
        stack().Flush();
        EXPECT_EQ(app->Exec(&fct), 0);
        // Negative counts become 0 before the cast. Cast directly, -1 would turn into a huge
        // size_t and the expected vector could not be built.
        const size_t runs = count > 0 ? static_cast<size_t>(count) : 0;
        std::vector<long> expected(runs, 7);
        expected.push_back(99);
        EXPECT_EQ(Numbers(), expected) << "count " << count;
    }
}

// Found by fuzzing: a loop skipped with the lowest count leaves it in its
// slot, and an ENDLOOP of that slot counted it further down.
TEST_F(Interpreter, AnEndloopPastTheLowestCountWrapsAndGoesOn)
{
    Fct fct("bottom");
    // Raw writes the slot and the jump by hand. Jumps count from the end of the operands, so a
    // jump of 0 makes the skipped NLOOP go straight into the ENDLOOP. That one counts the lowest
    // long down past its limit, finds a value other than 0, jumps by 0 as well and reaches the 99.
    CodeWriter(fct).Push(std::numeric_limits<long>::min()).Raw(ecNLOOP).Short(0).Short(0)
        .Raw(ecENDLOOP).Short(0).Short(0).Push(99).Return();
    EXPECT_EQ(app->Exec(&fct), 0);
    EXPECT_EQ(Numbers(), std::vector<long>{99});
}

// Twenty-one loops use all the counter slots of a call, 0 to 20. Only the innermost runs three
// times and the others once, so the body runs 3 times in all; loops sharing a counter would
// disturb that number.
TEST_F(Interpreter, NestedLoopsKeepTheirOwnCountersUpToTwentyOneDeep)
{
    Fct fct("nest");
    CodeWriter w(fct);
    for (int depth = 0; depth < 21; ++depth)
        w.Push(depth == 20 ? 3 : 1).Word(ecNLOOP);
    w.Push(1);
    for (int depth = 0; depth < 21; ++depth)
        w.Word(ecENDLOOP);
    w.Return();
    EXPECT_EQ(app->Exec(&fct), 0);
    EXPECT_EQ(Numbers(), std::vector<long>(3, 1));

    // The inner loop has to load its count anew on each outer pass: 2 x 3 gives six fives.
    Fct twoByThree("2x3");
    CodeWriter(twoByThree).Push(2).Word(ecNLOOP).Push(3).Word(ecNLOOP).Push(5).Word(ecENDLOOP)
        .Word(ecENDLOOP).Return();
    stack().Flush();
    app->Exec(&twoByThree);
    EXPECT_EQ(Numbers(), std::vector<long>(6, 5));
}

// Slots 0 to 20 are valid, so 21 is the first one too high and -1 the first one too low. The slot
// is written raw because it has to be wrong.
TEST_F(Interpreter, ALoopSlotOutsideTheCountersEndsTheProgram)
{
    for (short slot : {short(21), short(-1)}) {
        Fct fct("corrupt");
        CodeWriter(fct).Push(2).Raw(ecNLOOP).Short(slot).Short(0).Return();
        EXPECT_EQ(StopOf(fct), "Corrupted fct - loop index") << slot;
    }
    // This stop carries its text in the AppStop alone, so no error report is collected, and the
    // unwinding still has to empty the local stack.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(app->Locals().Size(), 0u);
}

TEST_F(Interpreter, BreakAndBreakIfLeaveTheLoop)
{
    struct Case {
        long condition;
        std::vector<long> expected;
    };
    // With condition 1 the first pass pushes 9 and leaves, giving 9 4. With 0 all three passes
    // run, giving 9 9 9 4. The conditions are missing from both results because BREAKIF pops them.
    for (const Case& c : {Case{1, {9, 4}}, Case{0, {9, 9, 9, 4}}}) {
        Fct fct("breakif");
        CodeWriter(fct).Push(3).Word(ecNLOOP).Push(9).Push(c.condition).Word(ecBREAKIF)
            .Word(ecENDLOOP).Push(4).Return();
        stack().Flush();
        app->Exec(&fct);
        EXPECT_EQ(Numbers(), c.expected) << c.condition;
    }

    // LOOP takes no count, so BREAK is the only way out. It must skip both the 8 and the ENDLOOP,
    // or the run would not end.
    Fct endless("endless");
    CodeWriter(endless).Word(ecLOOP).Push(6).Word(ecBREAK).Push(8).Word(ecENDLOOP).Push(4).Return();
    stack().Flush();
    app->Exec(&endless);
    EXPECT_EQ(Numbers(), (std::vector<long>{6, 4}));
}

// Any value other than 0 counts as true, hence the -3. The second IF has no ELSE, so with 0 it
// pushes nothing and only the 2 of the first ELSE remains.
TEST_F(Interpreter, IfElseThenTakesOneBranch)
{
    for (long condition : {0L, 1L, -3L}) {
        Fct fct("if");
        CodeWriter(fct).Push(condition).Word(ecIF).Push(1).Word(ecELSE).Push(2).Word(ecTHEN)
            .Push(condition).Word(ecIF).Push(3).Word(ecTHEN).Return();
        stack().Flush();
        app->Exec(&fct);
        EXPECT_EQ(Numbers(), condition ? (std::vector<long>{1, 3}) : (std::vector<long>{2}));
    }
}

// Three functions that each hold a local value and call the next; the
// innermost halts.
class CallChain : public Interpreter {
protected:
    // Each function gets one local, v, so that a call that is not ended properly shows up as a
    // rest on the local stack.
    void SetUp() override
    {
        Interpreter::SetUp();
        for (Fct* f : {&main, &a, &b, &c})
            ASSERT_TRUE(f->AddLocalSymbol(QelPtr(qtLong, &seed), "v", MakeInfo{}, false, false));
    }

    // The value v starts with. A function that reads its local slot 0 gets 42, which tells its own
    // frame from leftovers on the operand stack.
    long seed = 42;
    // As members of the fixture the functions are still alive when TearDown destroys the app that
    // ran them.
    Fct main{"main"}, a{"a"}, b{"b"}, c{"c"};
};

TEST_F(CallChain, HaltThreeCallsDeepEndsEveryCallAndDestroysTheirLocals)
{
    CodeWriter(main).Push(1).Call(a).Push(100).Return();
    CodeWriter(a).Push(2).Call(b).Push(200).Return();
    CodeWriter(b).Push(3).Call(c).Push(300).Return();
    CodeWriter(c).Push(4).Word(ecHALT).Push(400).Return();
    // Exec returns 1 when the program halted and 0 when the function simply returned.
    EXPECT_EQ(app->Exec(&main), 1);
    // Values pushed before the HALT stay on the stack. A 100, 200 or 300 here would mean that a
    // caller went on after the halt.
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(app->Locals().Size(), 0u);
    for (Fct* f : {&main, &a, &b, &c})
        EXPECT_EQ(f->ActiveCalls(), 0u) << f->Name();
    EXPECT_EQ(app->CurrentFct(), nullptr);
    EXPECT_TRUE(app->CallList().Empty());
    EXPECT_TRUE(reports.empty());
}

// An error raised in the middle of an instruction three calls deep (NLOOP
// finds no count) reports every caller, and the unwinding leaves no call
// behind.
TEST_F(CallChain, AnErrorInsideAnInstructionReportsEveryCaller)
{
    CodeWriter(main).Call(a).Return();
    CodeWriter(a).Call(b).Return();
    CodeWriter(b).Call(c).Return();
    CodeWriter(c).Word(ecNLOOP).Word(ecENDLOOP).Return();
    EXPECT_EQ(FatalErrorOf(main), "Stack Empty");
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<std::string>& report = reports[0];
    const auto calls = std::find(report.begin(), report.end(), "Call Stack:");
    ASSERT_NE(calls, report.end());
    std::vector<std::string> callers;
    // A caller's line starts with its name, followed by a space and more text, so the first word
    // is enough. The section ends where the listing of the operand stack begins.
    for (auto line = calls + 1; line != report.end() && *line != "QEL Stack:"; ++line)
        callers.push_back(line->substr(0, line->find(' ')));
    // The list runs from the innermost caller outwards and leaves out c, the function that failed.
    EXPECT_EQ(callers, (std::vector<std::string>{"b", "a", "main"}));
    EXPECT_EQ(app->ExecDepth(), 0);
    EXPECT_EQ(app->Locals().Size(), 0u);
    for (Fct* f : {&main, &a, &b, &c})
        EXPECT_EQ(f->ActiveCalls(), 0u) << f->Name();
    EXPECT_TRUE(app->CallList().Empty());
}

TEST_F(CallChain, AMissingReturnIsReportedOnceAndTheCallerGoesOn)
{
    // RELFETCH of slot 0 after the call reads main's own local. The 42 shows that the locals of a
    // were removed and main's frame is current again, although a never reached a RETURN.
    CodeWriter(main).Call(a).Raw(ecRELFETCH).Short(0).Push(5).Return();
    CodeWriter(a).Push(1);   // no RETURN
    EXPECT_EQ(app->Exec(&main), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 42, 5}));
    // Running off the end of the code is reported as not fatal: the call ends as if it had
    // returned, and main still pushes its 5.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Unexpected fct termination");
    EXPECT_EQ(types[0], rtNotFatal);
    EXPECT_EQ(app->Locals().Size(), 0u);
}

TEST_F(CallChain, TheCallerReadsOnWhereItWasAndTheCallStackListsTheCallers)
{
    // b records the call list while a and main wait.
    std::vector<std::string> seen;
    CodeWriter(main).Push(1).Call(a).Push(2).Call(a).Push(3).Return();
    CodeWriter(a).Call(b).Return();
    // SYSID and DROP cancel out on the stack. They give b instructions to run, and the poll before
    // each of them is where the call list gets read.
    CodeWriter(b).Word(ecSYSID).Word(ecDROP).Return();
    app->Exec(&main);
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 2, 3}));

    Fct probe("probe");
    // The poll lambda captures nothing, so it reaches the test's vector and program through
    // statics, which are set again on each run of the test.
    static std::vector<std::string>* record = nullptr;
    static QelApp* program = nullptr;
    record = &seen;
    program = app.get();
    os->SetKeyboardPoll([](OSServices&) -> short {
        // Recording stops once the list is filled. The poll comes before every instruction and b
        // is called twice, so the callers would otherwise be added again and again.
        if (program->CurrentFct() && program->CurrentFct()->RawName() == "b" && record->empty())
            for (const Fct* f : program->CallList())
                record->push_back(f ? f->RawName() : "<none>");
        return 0;
    });
    stack().Flush();
    app->Exec(&main);
    // The poll has to go before the vector it writes to leaves its scope.
    os->SetKeyboardPoll(nullptr);
    // The current function b is not part of its own call list, and the nearest caller comes first.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "main"}));
}

// A call's frame may be one an earlier call at the same depth used: its
// loop counters start at 0 all the same. a returns from inside a loop with
// the counter at 1; b's ENDLOOP (no NLOOP: damaged code) finds 0, counts it
// below and jumps over the 99, where a count left at 1 would end at 0.
TEST_F(CallChain, ACallsLoopCountersStartAtZeroWhateverTheCallBeforeLeft)
{
    CodeWriter(main).Call(a).Call(b).Return();
    CodeWriter(a).Push(1).Word(ecNLOOP).Return().Word(ecENDLOOP).Return();
    // The jump of 20 counts from the end of ENDLOOP's operands: the push of 99 takes 16 bytes and
    // RETURN 4, so it lands on the push of 7.
    CodeWriter(b).Raw(ecENDLOOP).Short(0).Short(20).Push(99).Return().Push(7).Return();
    EXPECT_EQ(app->Exec(&main), 0);
    EXPECT_EQ(Numbers(), std::vector<long>{7});
    EXPECT_TRUE(reports.empty());
}

TEST_F(Interpreter, RecursionGivesEveryCallItsOwnLocals)
{
    // f: IF (the top flag) { f ; push the address of this call's local }.
    long seed = 0;
    Fct f("f");
    ASSERT_TRUE(f.AddLocalSymbol(QelPtr(qtLong, &seed), "x", MakeInfo{}, false, false));
    CodeWriter(f).Word(ecIF).Call(f).Raw(ecRELADDR).Short(0).Word(ecTHEN).Return();
    // The flags are popped from the top: three ones let three calls recurse and the 0 stops the
    // fourth, which pushes no address. That leaves three addresses, pushed while the calls return.
    stack().Push(0L);
    stack().Push(1L);
    stack().Push(1L);
    stack().Push(1L);
    EXPECT_EQ(app->Exec(&f), 0);
    ASSERT_EQ(stack().Count(), 3u);
    std::vector<void*> addresses;
    QelPtr kept;
    while (stack().PopAddress(kept)) {
        addresses.push_back(kept.ptr);
        // Its call has returned: the handle is refused.
        EXPECT_EQ(kept.Resolved().ptr, nullptr);
    }
    ASSERT_EQ(addresses.size(), 3u);
    // The three calls were active at the same time, so their locals must have had separate places.
    // The addresses are only compared, since the locals are gone by now.
    EXPECT_NE(addresses[0], addresses[1]);
    EXPECT_NE(addresses[1], addresses[2]);
    EXPECT_NE(addresses[0], addresses[2]);
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_EQ(f.ActiveCalls(), 0u);
}

TEST_F(Interpreter, RunawayRecursionEndsTheProgramInsteadOfTheSimulator)
{
    Fct f("f");
    CodeWriter(f).Call(f).Return();
    // The recursion has no end condition, so only the interpreter's depth limit stops it. The
    // error unwinds all open calls, and the checks below look for anything left behind.
    EXPECT_EQ(FatalErrorOf(f), "Stack Overflow");
    EXPECT_EQ(app->ExecDepth(), 0);
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_EQ(f.ActiveCalls(), 0u);
    EXPECT_EQ(app->CurrentFct(), nullptr);
    EXPECT_TRUE(app->CallList().Empty());

    // Many locals per call fill the local stack before the depth limit.
    Fct g("g");
    long seed = 1;
    // With 100 locals a call the local stack runs out first, hence the different error text from
    // that of f, which has no locals.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(g.AddLocalSymbol(QelPtr(qtLong, &seed), "l" + std::to_string(i), MakeInfo{}, false, false));
    CodeWriter(g).Call(g).Return();
    EXPECT_EQ(FatalErrorOf(g), "Local Stack Overflow");
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_EQ(g.ActiveCalls(), 0u);
}

TEST_F(Interpreter, CodesWithoutAnInstructionEndTheProgram)
{
    for (uint32_t code : {122u, 29u, 17u, 539u, 100000u}) {
        Fct fct("bad");
        CodeWriter(fct).Push(1).Raw(static_cast<ExecCode>(code)).Return();
        // The report names the code in its details, which FatalErrorOf joins to the text with a
        // bar, as in "Unknown fct code|122".
        const std::string expected = "Unknown fct code|" + std::to_string(code);
        if (code == 17u) {
            // PTRFLAG is translated where it is read; a bare one has a null
            // handle and does nothing.
            EXPECT_EQ(app->Exec(&fct), 0);
            continue;
        }
        EXPECT_EQ(FatalErrorOf(fct), expected);
    }
}

TEST_F(Interpreter, ACorruptFunctionIsRefusedAndAnEmptyOneDoesNothing)
{
    Fct empty("empty");
    // A function without any code returns 0 and reports nothing, unlike one that has code but no
    // RETURN, which is reported as an unexpected termination.
    EXPECT_EQ(app->Exec(&empty), 0);
    EXPECT_EQ(app->Exec(nullptr), 0);
    EXPECT_EQ(app->JumpFct(nullptr), 0);
    EXPECT_TRUE(reports.empty());

    Fct corrupt("corrupt");
    CodeWriter(corrupt).Push(1).Return();
    FctTestAccess::Corrupt(corrupt);
    EXPECT_EQ(FatalErrorOf(corrupt), "Corrupt function|See call stack");
    // The refusal comes before the first instruction, so the 1 was not pushed.
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(Interpreter, PointerOperandsAreResolvedAtEveryExecution)
{
    long target = 11;
    QelPtr pointerValue(qtLong, &target);
    QelPtr unset;   // a PTR variable that points at nothing
    Fct callee("callee");
    CodeWriter(callee).Push(77).Return();
    QelPtr toCallee(qtFct, &callee);

    Fct fct("ptr");
    // What a pointer operand does depends on what it points at when it runs: the long is fetched
    // as 11, the unset pointer adds nothing, and the function is called and pushes 77.
    CodeWriter(fct)
        .Raw(ecPTRFLAG).Handle(QelPtr(qtPtr, &pointerValue)).Handle(QelPtr())
        .Raw(ecPTRFLAG).Handle(QelPtr(qtPtr, &unset)).Handle(QelPtr())
        .Raw(ecPTRFLAG).Handle(QelPtr(qtPtr, &toCallee)).Handle(QelPtr())
        .Push(5).Return();
    app->Exec(&fct);
    EXPECT_EQ(Numbers(), (std::vector<long>{11, 77, 5}));

    // Only the target changes, not the code. The second run must push 12, so a value kept from the
    // first run would be noticed.
    target = 12;
    stack().Flush();
    app->Exec(&fct);
    EXPECT_EQ(Numbers(), (std::vector<long>{12, 77, 5}));
}

TEST_F(Interpreter, AnInlineArrayConstantLivesInTheCode)
{
    const char text[] = "hello";
    Fct fct("text");
    CodeWriter w(fct);
    // The length operand is 6, the five letters and the closing zero. The text has to follow it
    // directly, so it is added to the function before the writer goes on with ENDLOOP.
    w.Push(2).Word(ecNLOOP).Raw(ecINLINEFETCH).Bytes(qtCharArray).Short(short(sizeof text));
    fct.AddToCode(text, sizeof text);
    w.Word(ecENDLOOP).Return();
    app->Exec(&fct);
    ASSERT_EQ(stack().Count(), 2u);
    QelPtr second, first;
    ASSERT_TRUE(stack().PopAddress(second));
    ASSERT_TRUE(stack().PopAddress(first));
    EXPECT_EQ(first.type, qtCharArray);
    // Both passes push the same address, which points at the bytes in the code and not at a copy
    // made for each pass.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::memcmp(first.ptr, text, sizeof text), 0);
    // No array value lives there, so a keyword resolving the handle gets
    // none and never reads the code as an array.
    EXPECT_EQ(first.Resolved().ptr, nullptr);
}

TEST_F(Interpreter, InlineConstantsOfEveryScalarType)
{
    Fct fct("constants");
    CodeWriter w(fct);
    w.Raw(ecINLINEFETCH).Bytes(qtChar).Bytes(char(-3));
    w.Raw(ecINLINEFETCH).Bytes(qtInt).Short(-300);
    // This value needs more than 32 bits, so a constant cut to an int on the way would be noticed.
    w.Push(1L << 40);
    w.Raw(ecINLINEFETCH).Bytes(qtFloat).Bytes(2.5f);
    w.PushDouble(0.125);
    w.Return();
    app->Exec(&fct);
    // The values come off in reverse order of the code. On the stack the float has become a double
    // and the char a long, as the two NextItem checks show. Both fractions are exact in binary, so
    // they can be compared for equality.
    EXPECT_EQ(stack().PopDouble(), 0.125);
    EXPECT_EQ(stack().NextItem(), qtStkDouble);
    EXPECT_EQ(stack().PopDouble(), 2.5);
    EXPECT_EQ(stack().PopLongInt(), 1L << 40);
    EXPECT_EQ(stack().PopLongInt(), -300);
    EXPECT_EQ(stack().NextItem(), qtStkLong);
    EXPECT_EQ(stack().PopLongInt(), -3);
}

TEST_F(Interpreter, AReferenceLocalBindsOnlyToAnAddressOfItsType)
{
    long value = 8;
    double real = 1;
    Fct fct("ref");
    // The first flag, false for the ordinary locals elsewhere, makes r a reference. It has no
    // starting value, because each call binds it to the address it takes from the stack.
    ASSERT_TRUE(fct.AddLocalSymbol(QelPtr(qtLong, nullptr), "r", MakeInfo{}, true, false));
    CodeWriter(fct).Raw(ecRELFETCH).Short(0).Return();
    stack().Push(QelPtr(qtLong, &value));
    app->Exec(&fct);
    // RELFETCH goes through the reference and pushes the 8 of the variable, not its address.
    EXPECT_EQ(Numbers(), std::vector<long>{8});

    stack().Push(QelPtr(qtDouble, &real));
    EXPECT_EQ(FatalErrorOf(fct), "Illegal reference assignment");
    // Clears whatever the failed run left, so that the plain number is the only thing r could bind
    // to. It is no address and is refused with the same error.
    stack().Flush();
    stack().Push(3L);
    EXPECT_EQ(FatalErrorOf(fct), "Illegal reference assignment");
}

TEST_F(Interpreter, TheKeyboardIsPolledBeforeEveryInstruction)
{
    static int polls = 0;
    // The static keeps its value when the test is repeated in one process, so it is set back here.
    polls = 0;
    os->SetKeyboardPoll([](OSServices&) -> short { return static_cast<short>(++polls); });
    Fct fct("polled");
    CodeWriter(fct).Push(3).Word(ecNLOOP).Word(ecDUP).Word(ecDROP).Word(ecENDLOOP).Return();
    // NLOOP takes the 3 off the stack, so DUP needs this value below it to copy.
    stack().Push(0L);
    app->Exec(&fct);
    // INLINEFETCH, NLOOP, 3 x (DUP DROP ENDLOOP), RETURN
    EXPECT_EQ(polls, 2 + 3 * 3 + 1);
}

TEST_F(Interpreter, AStopOfTheLanguageThreadUnwindsABusyProgram)
{
    // A program that computes forever and never idles.
    Fct fct("busy");
    CodeWriter(fct).Word(ecLOOP).Push(1).Word(ecDROP).Word(ecENDLOOP).Return();
    qel_thread thread;
    int signal = 0;
    std::thread runner([&] {
        try {
            // The stop arrives as a thrown int and not as an AppStop. It has to be caught on this
            // thread, since an exception leaving a std::thread's function ends the process.
            app->Exec(&fct);
        } catch (int s) {
            signal = s;
        }
    });
    // Gives the runner time to get into its loop, so that the stop meets a program that is busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    thread.stopQel(0);
    // The join comes before the checks, because the runner writes the signal and changes the
    // program's state until it ends.
    runner.join();
    EXPECT_EQ(signal, QelStopSignal);
    EXPECT_EQ(app->Locals().Size(), 0u);
    EXPECT_EQ(app->ExecDepth(), 0);
}

TEST_F(Interpreter, IdleResumesAfterItselfWhenAHookRanTheSameFunction)
{
    // The wait's key service stands for an event hook: the first time it
    // runs the waiting function itself (as the event services do, with
    // Exec), and every time it ends the wait.
    Fct fct("waits");
    CodeWriter(fct).Push(5).Word(ecIDLE).Push(6).Return();
    int served = 0;
    app->TimeManager().Services().keyService = [&] {
        // The count goes up before the nested Exec, so the inner IDLE finds 2 and does not start a
        // third run. The outer run pushes 5, the inner one 5 and 6, and then the outer one must go
        // on behind its own IDLE with its 6.
        if (++served == 1)
            app->Exec(&fct);
        return 1;
    };
    EXPECT_EQ(app->Exec(&fct), 0);
    EXPECT_EQ(Numbers(), (std::vector<long>{5, 5, 6, 6}));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(app->CurrentFct(), nullptr);
}

TEST_F(Interpreter, CallAndSafeCall)
{
    Fct pushesTwo("two");
    CodeWriter(pushesTwo).Push(1).Push(2).Return();
    Fct halts("halts");
    CodeWriter(halts).Push(9).Word(ecHALT).Return();

    Fct safe("safe");
    // SAFECALL removes what the called function left on the stack and keeps its HALT from ending
    // the caller, so only the 3 remains and Exec returns 0.
    CodeWriter(safe).Raw(ecADR).Handle(QelPtr(qtFct, &pushesTwo)).Word(ecSAFECALL)
        .Raw(ecADR).Handle(QelPtr(qtFct, &halts)).Word(ecSAFECALL).Push(3).Return();
    EXPECT_EQ(app->Exec(&safe), 0);
    EXPECT_EQ(Numbers(), std::vector<long>{3});

    Fct call("call");
    CodeWriter(call).Raw(ecADR).Handle(QelPtr(qtFct, &pushesTwo)).Word(ecCALL)
        .Raw(ecADR).Handle(QelPtr(qtFct, &halts)).Word(ecCALL).Push(3).Return();
    stack().Flush();
    // CALL keeps the results and passes the HALT on: 1, 2 and 9 stay, the 3 is not reached and
    // Exec returns 1.
    EXPECT_EQ(app->Exec(&call), 1);
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 2, 9}));

    // A non-function: CALL ends the program, SAFECALL reports and goes on.
    Fct notFct("notfct");
    CodeWriter(notFct).Push(4).Word(ecSAFECALL).Push(6).Return();
    stack().Flush();
    EXPECT_EQ(app->Exec(&notFct), 0);
    // The refused 4 is still on the stack after SAFECALL's report, below the 6 that shows the
    // program went on.
    EXPECT_EQ(Numbers(), (std::vector<long>{4, 6}));
    EXPECT_EQ(reports.back()[0], "ERROR: FCT required");
    EXPECT_EQ(types.back(), rtNotFatal);
    Fct badCall("badcall");
    CodeWriter(badCall).Push(4).Word(ecCALL).Return();
    EXPECT_EQ(FatalErrorOf(badCall), "FCT required");
}

}  // namespace
