/*
 * Tests the keywords that make, free, hand over and compile values at run time. A test pushes the
 * operands on a program's stack in the order the keyword expects, calls the keyword and pops the
 * outcome: 0 on top of the new value, or 1 alone on failure. New values belong to a program's
 * allocation list, and the tests use Remove on that list both to see who owns a value and to take
 * it away. Errors that halt the program arrive as AppStop; milder ones just add a report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CompilerFixture.h"
#include "program/RunTimeMake.h"
#include "values/MemoryBudget.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"

namespace {

class RunTimeMake : public CompilerFixture {
protected:
    Stack& stack() { return app.OperandStack(); }

    // Runs a keyword that must halt the program; the run-time error's code
    // text as the report's first line gives it.
    std::string FatalErrorOf(const std::function<void()>& call)
    {
        // The count before the call tells a halt that wrote a report from one that wrote none;
        // otherwise an older report could pass for the new one.
        const size_t before = reports.size();
        try {
            call();
        } catch (const AppStop&) {
            return reports.size() == before ? "<no report>" : reports.back();
        }
        // Angle brackets keep this marker apart from real report texts, which start with "ERROR:".
        return "<returned>";
    }

    // The array MAKE left, with the 0 under it checked and both popped.
    QelPtr MadeArray()
    {
        EXPECT_EQ(stack().PopLongInt(), 0);
        return stack().PopAndResolve();
    }

    // A char array holding text, owned by the module.
    QelPtr Text(const std::string& text)
    {
        QelPtr value = QelPtr(qtCharArray, nullptr).Make(MakeInfo(1u));
        value.SetValue(text.c_str());
        // The module's list takes ownership, so the tests push this value without freeing it.
        module->allocations.Add(value);
        return value;
    }
};

}  // namespace

TEST_F(RunTimeMake, MakeGivesAnArrayOfTheTypeAndZero)
{
    // Two different type numbers lead to the same integer array type.
    for (long type : {4L, 10L}) {
        stack().Push(type);
        stack().Push(10L);
        exec_make(app, ecMAKE);
        const QelPtr array = MadeArray();
        EXPECT_EQ(array.type, qtIntArray);
        EXPECT_EQ(IsArray(array)->Size(), 10u);
        EXPECT_TRUE(app.Allocations().Remove(array, true));
    }
    stack().Push(3L);
    // A size of -1 is taken as an unsigned 16-bit number, which gives 65535 elements.
    stack().Push(-1L);
    exec_make(app, ecMAKE);
    const QelPtr big = MadeArray();
    EXPECT_EQ(big.type, qtCharArray);
    EXPECT_EQ(IsArray(big)->Size(), 65535u);
    EXPECT_EQ(stack().Count(), 0u);
}

TEST_F(RunTimeMake, MakeOfAnotherTypeHaltsWithIllegalObject)
{
    for (long type : {15L, 16L, 2L}) {
        stack().Push(type);
        stack().Push(10L);
        EXPECT_EQ(FatalErrorOf([&] { exec_make(app, ecMAKE); }), "ERROR: Illegal object") << type;
        EXPECT_EQ(types.back(), rtFatal);
        // The halt cuts the keyword short, so whatever it left on the stack is cleared before the
        // next type is tried.
        stack().Flush();
    }
}

TEST_F(RunTimeMake, Make4ChoosesTheProgramBySystemLevel)
{
    QelApp child(os.get());
    child.SetNext(&app);
    child.SetSysLevel(2);
    app.SetSysLevel(1);
    // The fallback for an unknown level is the active program, so the child has to be active for
    // the second half of the test.
    os->SetActiveSys(&child);
    // Level 1 is the parent; level 9 is nobody, so the active program.
    child.OperandStack().Push(5L);
    // Size 3 goes above type 5, and the system level comes last, on top of both.
    child.OperandStack().Push(3L);
    child.OperandStack().Push(1L);
    exec_make(child, ecMAKE4);
    child.OperandStack().Drop(1);
    const QelPtr inParent = child.OperandStack().PopAndResolve();
    // The child ran the keyword, yet the array is in the parent's list. Remove with false just
    // takes it off the list, so the test destroys it itself.
    EXPECT_TRUE(app.Allocations().Remove(inParent, false));
    inParent.Suicide();

    child.OperandStack().Push(5L);
    child.OperandStack().Push(3L);
    child.OperandStack().Push(9L);
    exec_make(child, ecMAKE4);
    child.OperandStack().Drop(1);
    const QelPtr inChild = child.OperandStack().PopAndResolve();
    EXPECT_TRUE(child.Allocations().Remove(inChild, false));
    inChild.Suicide();
    // The child is a local object; the system must not keep pointing at it after the test ends.
    os->SetActiveSys(&app);
}

TEST_F(RunTimeMake, MakeAndCompilePastTheMemoryBudgetGiveTheirFailure)
{
    // What the budget cannot hold is not made: 1 alone, no report, nothing
    // in the program's list, and the program goes on.
    const std::size_t listed = app.Allocations().Count();
    const uint64_t limit = MemoryBudget::Limit();
    // This leaves 4096 bytes of room. The cases ask for far more: 30000 doubles alone take 240000
    // bytes.
    MemoryBudget::SetLimit(MemoryBudget::Used() + 4096);
    const struct {
        const char* keyword;
        std::function<void()> run;
    } cases[] = {
        {"MAKE", [&] {
             stack().Push(5L);
             stack().Push(-1L);
             exec_make(app, ecMAKE);
         }},
        {"MAKE4", [&] {
             stack().Push(7L);
             stack().Push(30000L);
             stack().Push(0L);
             exec_make(app, ecMAKE4);
         }},
        {"COMPILE", [&] {
             stack().Push(Text("::DOUBLE big[30000] {} 1"));
             run_time_compile(app);
         }},
    };
    for (const auto& c : cases) {
        c.run();
        EXPECT_EQ(stack().Count(), 1u) << c.keyword;
        EXPECT_EQ(stack().PopLongInt(), 1) << c.keyword;
        EXPECT_TRUE(reports.empty()) << c.keyword;
    }
    // The limit is shared by the whole process, so it must be put back or later tests would run
    // short of memory.
    MemoryBudget::SetLimit(limit);
    EXPECT_EQ(app.Allocations().Count(), listed);
}

TEST_F(RunTimeMake, FreeDestroysOnceThenReportsIllegalDeallocation)
{
    stack().Push(7L);
    stack().Push(4L);
    exec_make(app, ecMAKE);
    const QelPtr array = MadeArray();
    // Freed through a pointer that points at it.
    QelPtr pointer = QelPtr(qtPtr, nullptr).Make(MakeInfo());
    *static_cast<QelPtr*>(pointer.ptr) = array;
    stack().Push(pointer);
    user_free(app);
    EXPECT_FALSE(app.Allocations().Remove(array, false));
    // Freeing through the pointer destroyed its target and not the pointer itself, which is still
    // the test's to destroy.
    pointer.Suicide();

    // The memory behind this handle is gone, so the handle can be looked up in the lists but must
    // not be read through.
    stack().Push(array);   // the handle of a value already gone
    user_free(app);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), "ERROR: Illegal deallocation");
    EXPECT_EQ(types.back(), rtNotFatal);

    // A declared array lives in its module's list and is left alone.
    const QelPtr declared = Declare("a", qtIntArray, 3);
    stack().Push(declared);
    user_free(app);
    EXPECT_EQ(reports.size(), 2u);
    // Remove serves as the membership check here; the Add after it gives the array back to its
    // owner.
    EXPECT_TRUE(module->allocations.Remove(declared, false));
    module->allocations.Add(declared);

    // A plain number is no value that could be freed, and unlike a failed deallocation this halts
    // the program.
    stack().Push(5L);
    EXPECT_EQ(FatalErrorOf([&] { user_free(app); }), "ERROR: Illegal object");
}

TEST_F(RunTimeMake, AStartedProgramFreesWhatItsStarterMade)
{
    QelApp child(os.get());
    child.SetNext(&app);
    const QelPtr made = QelPtr(qtLongArray, nullptr).Make(MakeInfo(2u));
    app.AddItem(made);
    child.OperandStack().Push(made);
    // The search goes from the running program along the SetNext chain, so the child finds a value
    // listed in its starter.
    user_free(child);
    EXPECT_FALSE(app.Allocations().Remove(made, false));

    const QelPtr childs = QelPtr(qtLongArray, nullptr).Make(MakeInfo(2u));
    child.AddItem(childs);
    stack().Push(childs);
    user_free(app);
    EXPECT_EQ(reports.size(), 1u);   // the starter cannot reach it
    // The refused value is still in the child's list, and this destroys it.
    EXPECT_TRUE(child.Allocations().Remove(childs, true));
}

TEST_F(RunTimeMake, SetIdHandsAValueToAnotherProgram)
{
    QelApp child(os.get());
    child.SetNext(&app);
    child.SetSysLevel(2);
    app.SetSysLevel(1);
    os->SetActiveSys(&child);
    const QelPtr made = QelPtr(qtLongArray, nullptr).Make(MakeInfo(2u));
    child.AddItem(made);
    // The target level goes under the value: level 1 is the starter, so the value moves from the
    // child's list to that of app.
    child.OperandStack().Push(1L);
    child.OperandStack().Push(made);
    ExecSetID(child);
    EXPECT_FALSE(child.Allocations().Remove(made, false));
    EXPECT_TRUE(app.Allocations().Remove(made, false));
    made.Suicide();

    // A value no list holds: nothing happens.
    child.OperandStack().Push(1L);
    // Text enters its value in the module's list, which is neither program's own list, so there is
    // nothing to move and no report.
    child.OperandStack().Push(Text("x"));
    ExecSetID(child);
    EXPECT_TRUE(reports.empty());
    os->SetActiveSys(&app);
}

TEST_F(RunTimeMake, MemPushesTheDeviceFigures)
{
    ExecMem(stack());
    // Both figures are the same here, so this test does not show which of them is on top.
    EXPECT_EQ(stack().PopLongInt(), 1000000);
    EXPECT_EQ(stack().PopLongInt(), 1000000);
}

TEST_F(RunTimeMake, CompileWithOnlyATextMakesAFunctionOfTheProgram)
{
    stack().Push(Text("1 2 +"));
    run_time_compile(app);
    EXPECT_EQ(stack().PopLongInt(), 0);
    const QelPtr fct = stack().PopAndResolve();
    ASSERT_EQ(fct.type, qtFct);
    // A function compiled without a given name gets this fixed one.
    EXPECT_EQ(static_cast<Fct*>(fct.ptr)->Name(), "<RunTimeCompile>");
    EXPECT_EQ(static_cast<Fct*>(fct.ptr)->GetSize(), 40);
    EXPECT_TRUE(app.Allocations().Remove(fct, true));

    // A THEN without its IF does not compile, so the status is left with no function under it.
    stack().Push(Text("THEN"));
    run_time_compile(app);
    EXPECT_EQ(stack().Count(), 1u);
    EXPECT_EQ(stack().PopLongInt(), 1);
}

TEST_F(RunTimeMake, CompileWithErrorPathAndCrossReferences)
{
    Declare("gamma", qtLong);
    BufferPath xref;
    BufferPath errorLines;
    xref.Open(0);
    errorLines.Open(0);
    stack().Push(Text("gamma gamma 1 +"));
    // The cast to IOPath comes before the address is stored as an untyped pointer, because a base
    // class may lie at another address than the whole object.
    stack().Push(QelPtr(qtIOPath, static_cast<IOPath*>(&xref)));
    stack().Push(QelPtr(qtIOPath, static_cast<IOPath*>(&errorLines)));
    // The number on top tells how many paths lie between it and the text. With 2 they are the
    // cross-reference path and the error path; with 1, as further down, just the error path.
    stack().Push(2L);
    run_time_compile(app);
    EXPECT_EQ(stack().PopLongInt(), 0);
    stack().Drop(1);
    // The text uses gamma twice, but the cross-reference names it once.
    EXPECT_EQ(GetString(&xref), "gamma\n");
    EXPECT_EQ(GetString(&errorLines), "");
    // Cross-referencing must end with the call, or later compilations would go on writing to a
    // path that may no longer exist.
    EXPECT_EQ(app.XrefMode(), 0u);

    stack().Push(Text("1 IF"));
    stack().Push(QelPtr(qtIOPath, static_cast<IOPath*>(&errorLines)));
    stack().Push(1L);
    run_time_compile(app);
    EXPECT_EQ(stack().PopLongInt(), 1);
    EXPECT_EQ(GetString(&errorLines),
              "ERROR: Missing THEN\nObject: recompile\nModule: \"prog\" 0 \n");
}

TEST_F(RunTimeMake, AFunctionCannotFreeItselfWhileItRuns)
{
    auto* fct = new Fct("<RunTimeCompile>");
    const QelPtr handle(qtFct, fct);
    app.AddItem(handle);
    // Being the current function is what blocks the free: the handle is in the program's list and
    // could otherwise be destroyed under the running code.
    app.SetCurrentFct(fct);
    stack().Push(handle);
    user_free(app);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), "ERROR: Illegal deallocation");
    // Cleared before the function is destroyed, so that the program keeps no pointer to it.
    app.SetCurrentFct(nullptr);
    EXPECT_TRUE(app.Allocations().Remove(handle, true));
}
