// The A/D keywords, run as program functions over a thread object that is
// never started: the test makes the converter's readings itself.
#include "RunFixture.h"

#include "device/instruments/AnalogWorld.h"
#include "hardware/QelA2dInfo.h"
#include "hardware/QelA2dManager.h"
#include "values/AppStop.h"
#include "values/QelArray.h"

namespace {

// A test loads one program and calls its functions one by one, making readings in between. The
// set-up, the bound channels and the operand stack carry over from call to call, so the numbers a
// function leaves are still there after the next one.
class A2dKeywords : public RunFixture {
protected:
    void TearDown() override
    {
        // Tests that load several programs have already reset app. Otherwise the program must stop
        // being the running one while it still exists, before the base class takes the rest down.
        if (app)
            os->NowStopping(app.get());
        RunFixture::TearDown();
    }

    // Builds the program and makes it the running one, as while its main
    // function runs.
    void Load(const std::string& source)
    {
        // Build has to come first, because it makes the app that is then announced as running.
        Build(source);
        os->NowRunning(app.get());
    }

    // Runs one function of the program; false when a fatal error ended it.
    bool Call(const char* name)
    {
        // The name must be that of a function in the loaded source, since the value found is cast
        // to Fct without a check of its type.
        QelPtr fct;
        EXPECT_TRUE(app->SearchPrivPub(name, fct)) << name;
        try {
            // A fatal error leaves Exec as an AppStop. Errors that are only reported still count
            // as a finished call, so tests that expect one look at FirstError too.
            app->Exec(static_cast<Fct*>(fct.ptr));
        } catch (const AppStop&) {
            return false;
        }
        return true;
    }

    void Readings(int group, int n)
    {
        // With the thread never started, these are the only readings that arrive, which makes the
        // Avail counts exact. A failed assertion ends this helper but not the calling test.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(thread.analogWorld()->Fake(uint(group)));
    }

    QelArray* Array(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        return IsArray(value);
    }

    // The first report's error text.
    std::string FirstError() const { return reports.empty() ? "<none>" : reports.front().front().substr(7); }
};

// Capacity, then the destinations of channels 3 and 4 in order of definition.
struct MaxCase {
    // Kept as text because it is pasted into the program source, like the two destinations.
    const char* capacity;
    const char* first;
    const char* second;
    long expected;
};

TEST_F(A2dKeywords, TheMaximumPerTakeFollowsTheCapacityTheArraysAndTheFloats)
{
    // The maximum is the smallest of the capacity, the array sizes and 1 for a plain FLOAT: 10, 4
    // and 1 give 1; 10, 4 and 6 give 4; 3, 4 and 6 give 3.
    for (const MaxCase& c : {MaxCase{"10", "a4", "&f", 1}, MaxCase{"10", "&f", "a4", 1},
                             MaxCase{"10", "a4", "a6", 4}, MaxCase{"3", "a4", "a6", 3}}) {
        Load(std::string(":FLOAT a4[4] {0} :FLOAT a6[6] {0} :FLOAT f 0 :PTR s s\n"
                         ":FCT setup { AIOPEN DROP &s PTRSET ") +
             c.capacity + " 0 1 1.0 0 s AIGDEF DROP " + c.first + " 0 0 0 3 s AICDEF DROP " + c.second +
             " 0 0 0 4 s AICDEF DROP s AIPREP }\n:FCT take { 20 0 AIGET }");
        ASSERT_TRUE(Call("setup"));
        EXPECT_EQ(CurrentA2dSetup(os.get())->MaxPerTake(0), c.expected) << c.first << " " << c.second;
        // Ten readings wait and the take asks for 20, so neither number is what limits the result.
        Readings(0, 10);
        ASSERT_TRUE(Call("take"));
        // The 0 was left by AIPREP in setup, which does not drop it here; the count from AIGET
        // lies above it.
        EXPECT_EQ(Numbers(), (std::vector<long>{0, c.expected})) << c.first << " " << c.second;
        os->NowStopping(app.get());
        app.reset();
    }
}

TEST_F(A2dKeywords, ATakeFillsTheArrayUpToItsSizeAndSetsItsReadyCount)
{
    // The operands of AIGDEF include the capacity first, then the sampling interval and the group
    // just before the set-up. AICDEF takes the destination first, with group and channel just
    // before the set-up.
    Load(":FLOAT a[4] {0} :PTR s s\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 0.5 0 s AIGDEF DROP a 0 0 0 18 s AICDEF DROP s AIPREP DROP }\n"
         ":FCT take { 20 0 AIGET }");
    ASSERT_TRUE(Call("setup"));
    // Six readings against four elements: the take hands over four and leaves two waiting.
    Readings(0, 6);
    ASSERT_TRUE(Call("take"));
    EXPECT_EQ(Numbers(), std::vector<long>{4});
    QelArray* a = Array("a");
    EXPECT_EQ(a->Ready(), 4u);
    EXPECT_NEAR(a->GetDouble(3), 5000.0, 0.5);
    EXPECT_EQ(thread.analogWorld()->Avail(0), 2);
}

TEST_F(A2dKeywords, TakesWithoutASetupOrReadingsLeaveTheCountAlone)
{
    Load(":FLOAT f 0 :PTR s s\n"
         ":FCT none { 7 0 AIGET }\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 1.0 0 s AIGDEF DROP &f 0 0 0 2 s AICDEF DROP s AIPREP DROP }\n"
         ":FCT empty { 7 0 AIGET }\n"
         ":FCT negative { -3 0 AIGET }");
    ASSERT_TRUE(Call("none"));
    // A take that works replaces count and group by one number. Without a set-up two numbers stay
    // on the stack, the 7 below a 0.
    EXPECT_EQ(Numbers(), (std::vector<long>{7, 0}));
    // Numbers reads the whole stack, so what this call left must go before the next comparison.
    app->OperandStack().Flush();
    ASSERT_TRUE(Call("setup"));
    ASSERT_TRUE(Call("empty"));
    EXPECT_EQ(Numbers(), (std::vector<long>{7, 0}));
    app->OperandStack().Flush();
    Readings(0, 2);
    // A negative count is answered with 0 and uses up nothing: both readings still wait.
    ASSERT_TRUE(Call("negative"));
    EXPECT_EQ(Numbers(), std::vector<long>{0});
    EXPECT_EQ(thread.analogWorld()->Avail(0), 2);
}

TEST_F(A2dKeywords, RedefiningAGroupDropsItsBindingsAndPrepWithoutBindingsGivesOne)
{
    // Setup binds f to group 0 and g to group 1, then defines group 0 again with capacity 5. Only
    // f's binding goes; g's stays, which is enough for the second AIPREP to succeed.
    Load(":FLOAT f 0 :FLOAT g 0 :PTR s s :PTR t t\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 1.0 0 s AIGDEF DROP 10 0 1 1.0 1 s AIGDEF DROP\n"
         "  &f 0 0 0 2 s AICDEF DROP &g 0 0 1 3 s AICDEF DROP s AIPREP DROP 5 0 1 1.0 0 s AIGDEF DROP s AIPREP }\n"
         ":FCT other { AIOPEN DROP &t PTRSET t AIPREP }");
    ASSERT_TRUE(Call("setup"));
    QelA2dInfo* first = CurrentA2dSetup(os.get());
    EXPECT_EQ(first->Bindings().size(), 1u);
    EXPECT_EQ(first->ChannelCount(0), 0);
    EXPECT_EQ(first->ChannelCount(1), 1);
    ASSERT_TRUE(Call("other"));
    // The 0 is from setup's last AIPREP, the 1 from the AIPREP on t, which has no bindings. The
    // failed one must not replace s as the current set-up.
    EXPECT_EQ(Numbers(), (std::vector<long>{0, 1}));
    EXPECT_EQ(CurrentA2dSetup(os.get()), first);
}

TEST_F(A2dKeywords, TimedTakeStopsAtTheTimeArraysSize)
{
    Load(":FLOAT a[10] {0} :DOUBLE t[2] {0} :PTR s s\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 0.25 1 s AIGDEF DROP a 0 0 1 5 s AICDEF DROP s AIPREP DROP }\n"
         ":FCT take { t 10 1 AITGET }");
    ASSERT_TRUE(Call("setup"));
    Readings(1, 5);
    // Fetched before the take, because the expected times start from the lastTime held at this
    // point: the first reading has that time and the second is one interval of 0.25 later.
    GroupInfo record;
    thread.analogWorld()->GetGroupInfo(1, record);
    ASSERT_TRUE(Call("take"));
    // Ten are asked for, five wait and a has room for ten, so the two elements of t set the limit
    // and three readings remain.
    EXPECT_EQ(Numbers(), std::vector<long>{2});
    QelArray* t = Array("t");
    ASSERT_EQ(t->Ready(), 2u);
    EXPECT_EQ(t->GetDouble(0), record.lastTime);
    EXPECT_EQ(t->GetDouble(1), record.lastTime + 0.25);
    EXPECT_EQ(thread.analogWorld()->Avail(1), 3);
}

TEST_F(A2dKeywords, FreeingTheCurrentSetupStopsSampling)
{
    Load(":FLOAT f 0 :PTR s s\n"
         ":FCT nothing { AIFREE }\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 1.0 0 s AIGDEF DROP &f 0 0 0 2 s AICDEF DROP s AIPREP DROP }\n"
         ":FCT release { s AIFREE }\n"
         ":FCT again { s AICLOSE }");
    // AIFREE with nothing on the stack and no current set-up must not end the program.
    ASSERT_TRUE(Call("nothing"));
    ASSERT_TRUE(Call("setup"));
    EXPECT_TRUE(thread.analogWorld()->IsDefined());
    ASSERT_TRUE(Call("release"));
    EXPECT_FALSE(thread.analogWorld()->IsDefined());
    // The current set-up has to be forgotten together with the object, or later takes would follow
    // a pointer to a freed one.
    EXPECT_EQ(CurrentA2dSetup(os.get()), nullptr);
    // The handle outlives the set-up: freeing it again is reported.
    ASSERT_TRUE(Call("again"));
    // FirstError reads the oldest report, so this also shows that none of the earlier calls
    // reported anything.
    EXPECT_EQ(FirstError(), "OwnedObject corrupt or deleted");
}

TEST_F(A2dKeywords, BadArgumentsEndTheProgram)
{
    struct Case {
        const char* body;
        const char* error;
    };
    // Each body breaks one operand: channel, group, ground, destination, set-up, then the group
    // and the function of ONA2D. ONA2D checks the group first: with only a 5 on the stack the
    // error is about the group, and the 7 is rejected once group 1 has passed.
    for (const Case& c : {Case{"&f 0 0 0 24 s AICDEF", "Invalid A2D Channel"},
                          Case{"&f 0 0 5 1 s AICDEF", "Invalid A2D Group"},
                          Case{"&f 0 8 0 1 s AICDEF", "Illegal A2D Ground"},
                          Case{"\"x\" 0 0 0 1 s AICDEF", "FLOAT or FLOAT array required"},
                          Case{"1 1 1 1.0 0 7 AIGDEF", "A2D Required"},
                          Case{"5 ONA2D", "Invalid A2D Group"},
                          Case{"7 1 ONA2D", "FCT required"}}) {
        // FirstError takes the front report, so one left from the previous case would hide this
        // one's.
        reports.clear();
        Load(std::string(":FLOAT f 0 :PTR s s\n:FCT bad { AIOPEN DROP &s PTRSET ") + c.body + " }");
        EXPECT_FALSE(Call("bad")) << c.body;
        EXPECT_EQ(FirstError(), c.error) << c.body;
        os->NowStopping(app.get());
        app.reset();
    }
}

TEST_F(A2dKeywords, AGroupsHandlerRunsWhileItsReadingsWait)
{
    // The handler asks for 5 readings, but its group feeds a plain FLOAT, so each run uses up one.
    Load(":FLOAT f 0 :LONG runs 0 :PTR s s\n"
         ":FCT handler { runs 1 + &runs = 5 1 AIGET DROP }\n"
         ":FCT halting { HALT }\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 1.0 1 s AIGDEF DROP &f 0 0 1 2 s AICDEF DROP s AIPREP DROP\n"
         "  &handler 1 ONA2D }\n"
         ":FCT stopper { &halting 1 ONA2D }");
    ASSERT_TRUE(Call("setup"));
    // The program's idle words and key waits reach the handlers through
    // its time services.
    const auto& service = app->TimeManager().Services().a2dService;
    ASSERT_TRUE(service);
    QelPtr runs;
    ASSERT_TRUE(app->SearchPrivPub("runs", runs));
    // With no reading waiting the handler is not run, and runs stays 0.
    EXPECT_EQ(service(), 0);
    EXPECT_EQ(runs.LValue(), 0);
    // A FLOAT destination takes one reading at a time: two passes, then
    // nothing waits.
    Readings(1, 2);
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(service(), 0);
    EXPECT_EQ(runs.LValue(), 2);

    // Gives group 1 a different handler. Its HALT comes back from the service as 1, where a
    // handler that ends normally gives 0.
    ASSERT_TRUE(Call("stopper"));
    Readings(1, 1);
    EXPECT_EQ(service(), 1);
    // OFFA2D is called directly here and not from a program, so the group number it takes from the
    // stack has to be pushed by hand.
    app->OperandStack().Push(1L);
    app->Manager<QelA2dManager>().OFFA2D();
    // The halting handler took no reading, so one still waits. The 0 therefore comes from the
    // handler being gone and not from an empty group.
    EXPECT_EQ(service(), 0);
}

// Values bound to channels can be resized, freed or go out of scope: a take
// writes only into what is still there, and no further than it now holds.
TEST_F(A2dKeywords, ATakeWritesOnlyIntoValuesThatAreStillThere)
{
    // Three arrays are bound to group 0: a with 6 elements, p with 8 made at run time, and loc
    // with 4, which is gone once bindlocal returns.
    Load(":FLOAT a[6] {0} :PTR p p :PTR s s\n"
         ":FCT bindlocal { ::FLOAT loc[4] {0} loc 0 0 0 5 s AICDEF DROP }\n"
         ":FCT setup { AIOPEN DROP &s PTRSET 10 0 1 1.0 0 s AIGDEF DROP\n"
         "  FLOAT 8 MAKE DROP &p PTRSET\n"
         "  a 0 0 0 3 s AICDEF DROP p 0 0 0 4 s AICDEF DROP bindlocal s AIPREP DROP }\n"
         ":FCT shrink { 2 a RESIZE p FREE }\n"
         ":FCT take { 20 0 AIGET }");
    ASSERT_TRUE(Call("setup"));
    // The maximum is 6, the smaller of a and p; loc would have made it 4 if it still counted.
    EXPECT_EQ(CurrentA2dSetup(os.get())->MaxPerTake(0), 6);
    ASSERT_TRUE(Call("shrink"));
    Readings(0, 10);
    // AIPREP is not run again after the shrink, so the take itself must notice that a now holds 2
    // and p is freed.
    ASSERT_TRUE(Call("take"));
    // Only the shrunk array limits the take now.
    EXPECT_EQ(Numbers(), std::vector<long>{2});
    QelArray* a = Array("a");
    EXPECT_EQ(a->Ready(), 2u);
    EXPECT_NEAR(a->GetDouble(1), 0.0, 0.5);
    // Ten readings less the two that were taken.
    EXPECT_EQ(thread.analogWorld()->Avail(0), 8);
}

}  // namespace
