// Tracked variables and tracker sets: text forms, the stability test and
// the stability-definition files.
#include "FitFixture.h"

#include "fit/StatTrackerPackage.h"
#include "io/BufferPath.h"

namespace {

// Serves both as expected output and as input: the tests compare it character for character with
// what a set writes, then read it back and expect the same text again. It must agree with
// MakeLeaf, so a change to the title, id, period or slope limit belongs in both places.
const char* const kLeafText =
    "<STAT TRACKER>\n"
    "\t<TITLE>\"Leaf\"</TITLE>\n"
    "\t<ITEM>\n"
    "\t\t<ID>3</ID>\n"
    "\t\t<SIZE>60</SIZE>\n"
    "\t\t<PCV_CHECK>FALSE</PCV_CHECK>\n"
    "\t\t<PCV_VALUE>1</PCV_VALUE>\n"
    "\t\t<SLP_CHECK>TRUE</SLP_CHECK>\n"
    "\t\t<SLP_VALUE>0.5</SLP_VALUE>\n"
    "\t\t<SDV_CHECK>FALSE</SDV_CHECK>\n"
    "\t\t<SDV_VALUE>1</SDV_VALUE>\n"
    "\t</ITEM>\n"
    "</STAT TRACKER>\n";

// A program with two numbers in a name list: CO2 (id 3) and H2O (id 7).
class TrackerSets : public FitFixture {
protected:
    void SetUp() override
    {
        FitFixture::SetUp();
        Build(":DOUBLE co2 400 :INT h2o 20 :CHAR s[3] \"ab\" "
              ":NAMELIST n { { \"CO2\" co2 3 } { \"H2O\" h2o 7 } } :FCT main { }");
        // Makes the built program the running one; sets and trackers look up variables such as co2
        // by name through the OS's active program.
        os->SetActiveSys(app.get());
        // The list belongs to the program and names only borrows it. If the lookup fails, the
        // fatal assertion keeps the test body from running with a null pointer.
        names = QelNameList::FromHandle(Symbol("n"));
        ASSERT_NE(nullptr, names);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp, so the OS lets go of the program before the base
        // fixture tears down.
        os->SetActiveSys(nullptr);
        FitFixture::TearDown();
    }

    // The Leaf set: one tracker of id 3, 60 s, slope limit 0.5 on.
    void MakeLeaf(StatTrackerPackage& set)
    {
        set.SetTitle("Leaf");
        QelObj entry;
        // Fetches the list's entry for id 3, so the new tracker is bound to co2 at once and needs
        // no reset.
        names->ObjectFromID(3, entry);
        set.Append(std::make_unique<QelStatTracker>(names, 60, 1.0, entry));
        // Only the value is set. The check flag is already on for a new tracker's slope limit,
        // while the other two start off.
        set.Get(0)->SlopeLimit().value = 0.5;
    }

    QelNameList* names = nullptr;
};

}  // namespace

TEST_F(TrackerSets, LimitsReadTheirItemsLeadingNumbers)
{
    StabLimit limit;
    limit.Set("{ 1 0.25 }");
    EXPECT_TRUE(limit.check);
    EXPECT_EQ(0.25, limit.value);
    // A missing second item leaves the old value alone, so 0.25 survives.
    limit.Set("0");  // only the check flag
    EXPECT_FALSE(limit.check);
    EXPECT_EQ(0.25, limit.value);
    // Each item is read up to the first character that cannot belong to a number: -2x gives -2,
    // which is nonzero and so turns the check on, and 3.5e1junk gives 35.
    limit.Set("{ -2x 3.5e1junk }");
    EXPECT_TRUE(limit.check);
    EXPECT_EQ(35, limit.value);
    // An item that is present but has no leading number counts as 0, so here the value is
    // overwritten, unlike the missing item above.
    limit.Set("{ x y }");
    EXPECT_FALSE(limit.check);
    EXPECT_EQ(0, limit.value);
    EXPECT_EQ("{ 0 0 }", limit.Get());
    EXPECT_EQ("{ 1 0.5 }", StabLimit(true, 0.5).Get());
}

TEST_F(TrackerSets, TrackersFromTextTakeAnIdOrAVariableName)
{
    // The order is id or name, period, then the CV, slope and SD limits. The window stays at 100
    // samples here because the period of 60 does not size it until an interval is applied.
    QelStatTracker byId(names, "7 60 {0 1} {1 0.5} {1 0.2}", app.get());
    EXPECT_EQ(7, byId.Id());
    EXPECT_EQ(60, byId.Period());
    EXPECT_EQ(100, byId.MaxSize());
    EXPECT_TRUE(byId.Variable().object.IsEmpty());  // unbound until a reset
    EXPECT_FALSE(byId.CvLimit().check);
    EXPECT_EQ(1, byId.CvLimit().value);
    EXPECT_TRUE(byId.SlopeLimit().check);
    EXPECT_EQ(0.5, byId.SlopeLimit().value);
    EXPECT_TRUE(byId.SdLimit().check);
    EXPECT_EQ(0.2, byId.SdLimit().value);
    // The written form leaves out the period, so 60 does not appear and a reader of this text
    // cannot recover it.
    EXPECT_EQ("{ 7 { 0 1 } { 1 0.5 } { 1 0.2 } }", byId.SValue(true, app.get()));

    // By name: bound to the program's variable; the missing limits are off
    // at 0, and a missing period is the default 20 s.
    QelStatTracker byName(nullptr, "co2", app.get());
    EXPECT_EQ(Symbol("co2"), byName.Variable().object);
    EXPECT_EQ("co2", byName.VarName());
    EXPECT_EQ(0, byName.Id());
    EXPECT_EQ(20, byName.Period());
    EXPECT_EQ(1.0, byName.SampleInterval());
    EXPECT_FALSE(byName.SlopeLimit().check);
    EXPECT_EQ("{ co2 { 0 0 } { 0 0 } { 0 0 } }", byName.SValue(true, app.get()));

    // A name the program does not have is no error: the tracker is still made, unbound, and writes
    // a placeholder for its name.
    QelStatTracker unknown(nullptr, "nosuch 30", app.get());
    EXPECT_TRUE(unknown.Variable().object.IsEmpty());
    EXPECT_EQ("{ <unknown> { 0 0 } { 0 0 } { 0 0 } }", unknown.SValue(true, app.get()));
}

TEST_F(TrackerSets, StabilityTestsTheActiveLimits)
{
    QelStatTracker tracker(nullptr);
    // The slope limit is on by default and the two samples have a slope of 99, so it must be
    // switched off to test the case without limits.
    tracker.SlopeLimit().check = false;
    tracker.Add(0, 1);
    tracker.Add(1, 100);
    EXPECT_TRUE(tracker.IsStable());  // no active limit

    tracker.SlopeLimit() = StabLimit(true, 1);
    // Drops the earlier samples; the slope then comes from the new pair alone: (2.5 - 1) / (1 - 0)
    // = 1.5.
    tracker.Flush();
    tracker.Add(0, 1);
    tracker.Add(1, 2.5);
    EXPECT_FALSE(tracker.IsStable());  // |slope| 1.5 > 1
    tracker.SlopeLimit().value = 1.5;
    EXPECT_TRUE(tracker.IsStable());  // equality passes

    // The limit is set to the measured CV itself. The slope limit still passes at equality, so the
    // CV alone decides the next two results, and lowering it by 1e-9 is enough to fail.
    tracker.CvLimit() = StabLimit(true, tracker.PctCV());
    EXPECT_TRUE(tracker.IsStable());
    tracker.CvLimit().value -= 1e-9;
    EXPECT_FALSE(tracker.IsStable());
}

TEST_F(TrackerSets, TheIntervalSizesTheWindow)
{
    QelStatTracker tracker(nullptr, 60, 1.0, QelObj());
    // The window is the period divided by the interval, 60 / 2 = 30 samples. Intervals of zero or
    // less are raised to 0.1, giving 60 / 0.1 = 600, and the window never falls below one sample.
    tracker.UpdateFreq(2);
    EXPECT_EQ(30, tracker.MaxSize());
    tracker.UpdateFreq(-5);
    EXPECT_EQ(0.1, tracker.SampleInterval());
    EXPECT_EQ(600, tracker.MaxSize());
    tracker.UpdateFreq(0);
    EXPECT_EQ(0.1, tracker.SampleInterval());
    tracker.UpdateFreq(100);  // shorter than one interval: one sample
    EXPECT_EQ(1, tracker.MaxSize());
    EXPECT_EQ(200, QelStatTracker(nullptr, 20, 0, QelObj()).MaxSize());  // interval 0 taken as 0.1

    tracker.SdLimit() = StabLimit(true, 0.5);
    tracker.SlopeLimit() = StabLimit(true, 1);
    // Only active limits are listed, so the CV limit, which is off, is absent.
    EXPECT_EQ(" 60s  SDev<0.5 Slp<1", tracker.State());
}

TEST_F(TrackerSets, TrackersSampleTheirVariables)
{
    QelObj co2;
    QelObj text("S", 9, Symbol("s"));
    names->ObjectFromID(3, co2);
    StatTrackerPackage set(names, os.get());
    set.Append(std::make_unique<QelStatTracker>(names, 10, 1.0, co2));
    set.Append(std::make_unique<QelStatTracker>(names, 10, 1.0, text));
    set.Update(0);
    // Changed between two updates to show that a tracker reads its variable at each update. The
    // samples are 400 at time 0 and 500 at time 1, hence mean 450 and slope 100.
    Symbol("co2").SetValue(500.0);
    set.Update(1);
    EXPECT_EQ(450, set.Get(0)->Mean());
    EXPECT_EQ(100, set.Get(0)->Slope());
    EXPECT_EQ(0, set.Get(1)->Mean());  // not a number: sampled as 0
}

TEST_F(TrackerSets, DefinitionsAreWrittenExactly)
{
    StatTrackerPackage set(names, os.get());
    MakeLeaf(set);
    EXPECT_EQ(kLeafText, set.WriteString(true));
    // Without indentation the elements and their order are the same; only the tabs and line breaks
    // go.
    EXPECT_EQ("<STAT TRACKER><TITLE>\"Leaf\"</TITLE><ITEM><ID>3</ID><SIZE>60</SIZE><PCV_CHECK>FALSE</PCV_CHECK>"
              "<PCV_VALUE>1</PCV_VALUE><SLP_CHECK>TRUE</SLP_CHECK><SLP_VALUE>0.5</SLP_VALUE>"
              "<SDV_CHECK>FALSE</SDV_CHECK><SDV_VALUE>1</SDV_VALUE></ITEM></STAT TRACKER>",
              set.WriteString(false));

    StatTrackerPackage empty(nullptr, os.get());
    EXPECT_EQ("<STAT TRACKER>\n\t<TITLE>\"\"</TITLE>\n</STAT TRACKER>\n", empty.WriteString(true));
}

TEST_F(TrackerSets, DefinitionsAreReadInAnyOrderWithDefaults)
{
    StatTrackerPackage set(names, os.get());
    set.Read(kLeafText);
    ASSERT_EQ(1, set.Count());
    EXPECT_EQ("Leaf", set.Title());
    EXPECT_EQ(kLeafText, set.WriteString(true));
    // Bound by id through the set's name list.
    EXPECT_EQ(Symbol("co2"), set.Get(0)->Variable().object);
    EXPECT_EQ("CO2", set.Get(0)->VarName());
    EXPECT_EQ(60, set.Get(0)->MaxSize());

    // Keys in another order, the title after the items, text around them,
    // an ITEM with only its ID.
    set.Read("junk <STAT TRACKER> <ITEM><SDV_VALUE>2</SDV_VALUE><SIZE>30</SIZE><ID>7</ID>"
             "<SDV_CHECK>True</SDV_CHECK><PCV_CHECK>1</PCV_CHECK><SLP_CHECK>yes</SLP_CHECK></ITEM>\n"
             "<other>x</other><ITEM><ID>99</ID></ITEM><TITLE>Two Words</TITLE></STAT TRACKER> tail");
    ASSERT_EQ(2, set.Count());
    EXPECT_EQ("Two", set.Title());
    QelStatTracker* first = set.Get(0);
    EXPECT_EQ(7, first->Id());
    EXPECT_EQ(30, first->Period());
    EXPECT_EQ(30, first->MaxSize());
    EXPECT_TRUE(first->SdLimit().check);
    EXPECT_EQ(2, first->SdLimit().value);
    EXPECT_FALSE(first->CvLimit().check);
    EXPECT_FALSE(first->SlopeLimit().check);
    EXPECT_EQ(Symbol("h2o"), first->Variable().object);
    QelStatTracker* second = set.Get(1);
    EXPECT_EQ(99, second->Id());
    EXPECT_EQ(20, second->Period());
    EXPECT_EQ(20, second->MaxSize());
    // Id 99 is not in the name list. The tracker is kept with its id but stays unbound, and the
    // keys its ITEM lacks take the defaults: 20 s, limits of 1, only the slope check on.
    EXPECT_TRUE(second->Variable().object.IsEmpty());
    EXPECT_EQ("{ 99 { 0 1 } { 1 1 } { 0 1 } }", second->SValue(true, app.get()));

    // No STAT TRACKER element: an empty set.
    set.Read("<ITEM><ID>3</ID></ITEM>");
    EXPECT_EQ(0, set.Count());
    set.Read("<STAT TRACKER><ITEM><ID>3</ID>");  // never closed
    EXPECT_EQ(0, set.Count());
}

TEST_F(TrackerSets, TheSetsTextFormReadsBack)
{
    StatTrackerPackage set(names, os.get());
    MakeLeaf(set);
    const std::string text = set.SValue(true);
    EXPECT_EQ(" {\"Leaf\"{ 3 { 0 1 } { 1 0.5 } { 0 1 } } }", text);

    StatTrackerPackage copy(names, os.get());
    EXPECT_TRUE(copy.SetValue(text));
    EXPECT_EQ(text, copy.SValue(true));
    // The original's period was 60; the copy falls back to the default because the text does not
    // carry it.
    EXPECT_EQ(20, copy.Get(0)->Period());  // not part of the text

    EXPECT_TRUE(copy.SetValue("\"Only a title\""));
    EXPECT_EQ(0, copy.Count());
    EXPECT_EQ("Only a title", copy.Title());
    // Blank text is refused and leaves the set as it was, whereas a title alone is accepted and
    // empties it.
    EXPECT_FALSE(copy.SetValue("  "));
    EXPECT_EQ("Only a title", copy.Title());
}

TEST_F(TrackerSets, SetsFindRemoveResetAndCopyTheirTrackers)
{
    StatTrackerPackage set(names, os.get());
    MakeLeaf(set);
    set.Append(std::make_unique<QelStatTracker>(names, "7 10", app.get()));
    EXPECT_EQ(nullptr, set.Get(unsigned(set.Count())));
    EXPECT_EQ(1, set.Find(7));
    EXPECT_EQ(-1, set.Find(5));
    // Indexes outside the set, here -1 and one past the end, are ignored.
    set.RemoveItem(-1);
    set.RemoveItem(2);
    EXPECT_EQ(2, set.Count());

    // A reset binds id 7 and sizes both windows from the interval.
    set.Reset(2);
    EXPECT_EQ(Symbol("h2o"), set.Get(1)->Variable().object);
    EXPECT_EQ(30, set.Get(0)->MaxSize());
    EXPECT_EQ(5, set.Get(1)->MaxSize());
    EXPECT_EQ(1.0, set.SampleInterval());

    set.Update(0);
    // Copying takes the collected samples along, and the copy has its own trackers: flushing the
    // original below leaves them in place.
    StatTrackerPackage copy(set);
    EXPECT_EQ(1, copy.Get(0)->SampleSize());
    EXPECT_FALSE(copy.ProgramOwned());
    // The quotes at the two ends are left out, while those around each separator are written, so
    // whoever uses the labels adds the outer pair.
    EXPECT_EQ("Mean(CO2)\",\"Mean(H2O)", set.BuildLabels("Mean", ','));
    EXPECT_EQ("400;20", set.BuildValues([](StatTracker* t) { return t->Mean(); }, ';'));

    set.Flush(nullptr);
    EXPECT_EQ(0, set.Count());
    EXPECT_EQ(nullptr, set.NameList());
    EXPECT_EQ(2, copy.Count());
}

TEST_F(TrackerSets, AFreedNameListIsNoLongerUsed)
{
    auto list = std::make_unique<QelNameList>(app.get());
    list->AddObject(QelObj("A", 1, Symbol("co2")));
    StatTrackerPackage set(list.get(), os.get());
    set.Read("<STAT TRACKER><ITEM><ID>1</ID></ITEM></STAT TRACKER>");
    EXPECT_EQ(Symbol("co2"), set.Get(0)->Variable().object);
    // Freeing the list clears the pointers to it in both the set and its trackers, so neither is
    // left dangling.
    list.reset();
    EXPECT_EQ(nullptr, set.NameList());
    EXPECT_EQ(nullptr, set.Get(0)->NameList());
    set.Reset(1);  // nothing to bind from
    // The earlier binding outlives the list. With no list to give the id a meaning, the tracker
    // writes the variable's name instead of 1.
    EXPECT_EQ("{ co2 { 0 1 } { 1 1 } { 0 1 } }", set.Get(0)->SValue(true, app.get()));
}

TEST_F(TrackerSets, ASetNamesTheVariablesOfTheRunningProgramOfItsMakersOS)
{
    // A declared set reaches the running program through the OS of the
    // program it was made for, global or not; a set without an OS knows no
    // names.
    QelPtr handle = QelPtr(qtStatTracker, nullptr).Make(MakeInfo(app.get()));
    StatTrackerPackage* set = StatTrackerPackage::FromHandle(handle);
    ASSERT_NE(nullptr, set);
    ASSERT_TRUE(set->SetValue("{ \"t\" { co2 30 } }"));
    EXPECT_EQ(Symbol("co2"), set->Get(0)->Variable().object);
    const std::string text = set->SValue(true);
    EXPECT_NE(std::string::npos, text.find("{ co2 {")) << text;

    StatTrackerPackage bare(nullptr, nullptr);
    ASSERT_TRUE(bare.SetValue(text));
    EXPECT_TRUE(bare.Get(0)->Variable().object.IsEmpty());
    EXPECT_NE(std::string::npos, bare.SValue(true).find("{ <unknown> {"));
    // Destroys the set behind the handle, so it must come after the last use of the set pointer.
    handle.Suicide();
}
