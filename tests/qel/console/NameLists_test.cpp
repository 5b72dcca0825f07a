// Name lists as values (text form, copies, lookups, pick lists) and their NL
// keywords, in programs built from source.
#include "RunFixture.h"

#include "console/QelNameList.h"
#include "device/KeyboardFunctions.h"
#include "values/JStrings.h"
#include "values/QelPtr.h"

namespace {

class NameLists : public RunFixture {
protected:
    // Runs a program; the texts of the run-time errors it reported.
    std::vector<std::string> RunProgram(const std::string& source)
    {
        return RunForErrors(source);
    }

    QelPtr Symbol(const char* name)
    {
        QelPtr value;
        EXPECT_TRUE(app->SearchPrivPub(name, value)) << name;
        return value;
    }
};

const char* const kVariables = ":INT a 1 :DOUBLE b 2 :INT arr[3] { 1 2 } :NAMELIST inner :FCT main { }";

}  // namespace

TEST_F(NameLists, TheTextFormAppendsEntriesUntilOneIsIncomplete)
{
    Build(kVariables);
    QelNameList list(app.get());
    EXPECT_TRUE(list.SetValue("{ { \"A\" a 1 }, {B b 70000} }"));
    EXPECT_EQ("{ { \"A\" a 1 } { \"B\" b 4464 } }", list.SValue(false));
    // Read again: the entries come after the old ones; an unknown variable
    // or an entry of two items stops the reading there.
    EXPECT_FALSE(list.SetValue("{ { \"C\" arr -1 } { \"X\" nosuch 4 } { \"D\" a 5 } }"));
    EXPECT_FALSE(list.SetValue("{ { \"E\" a } }"));
    ASSERT_EQ(3u, list.Count());
    EXPECT_EQ("C", list.Item(2).label);
    EXPECT_EQ(-1, list.Item(2).id);
    EXPECT_EQ(Symbol("arr"), list.Item(2).object);
    EXPECT_TRUE(list.Item(9).object.IsEmpty());

    // Without a program nothing names a variable.
    QelNameList orphan(nullptr);
    EXPECT_FALSE(orphan.SetValue("{ { \"A\" a 1 } }"));
    orphan.AddObject(QelObj("A", 1, Symbol("a")));
    EXPECT_EQ("{ { \"A\" <unknown> 1 } }", orphan.SValue(false));
}

TEST_F(NameLists, CopiesLookupsAndPickLines)
{
    Build(kVariables);
    QelNameList list(app.get());
    ASSERT_TRUE(list.SetValue("{ {A a 7} {Arr arr 7} {B b 7} {L inner 3} {Low a 2} }"));

    // A copy replaces the entries; any other value changes nothing.
    QelNameList copy(app.get());
    EXPECT_TRUE(copy.SetValue(QelPtr(qtNameList, static_cast<ComplexObject*>(&list))));
    EXPECT_EQ(list.SValue(false), copy.SValue(false));
    EXPECT_FALSE(copy.SetValue(Symbol("a")));
    EXPECT_EQ(5u, copy.Count());
    const QelPtr clone = list.Clone();
    auto* cloned = QelNameList::FromHandle(clone);
    ASSERT_NE(nullptr, cloned);
    EXPECT_FALSE(cloned->MadeByNLNEW());
    EXPECT_EQ(list.SValue(false), cloned->SValue(false));
    clone.Suicide();
    EXPECT_EQ(nullptr, QelNameList::FromHandle(clone));

    EXPECT_EQ(4, list.FindLab("low"));
    EXPECT_EQ(-1, list.FindLab("Lo"));
    EXPECT_EQ(0, list.FindID(7));
    QelObj entry;
    ASSERT_TRUE(list.ObjectFromID(2, entry));
    EXPECT_EQ("Low", entry.label);
    int32_t id = 0;
    ASSERT_TRUE(list.IDFromAddr(QelPtr(qtLong, Symbol("b").ptr), id));  // the type is not compared
    EXPECT_EQ(7, id);

    // Only single numbers get a line; the line of the last entry with the id.
    JStrings lines;
    EXPECT_EQ(1u, list.BuildNumericList(lines, 7));
    ASSERT_EQ(3u, lines.Count());
    EXPECT_EQ("  7:A", lines.Strings(0));
    EXPECT_EQ("  7:B", lines.Strings(1));
    EXPECT_EQ("  2:Low", lines.Strings(2));
    EXPECT_EQ("Low", static_cast<QelObj*>(lines.GetJObject(2))->label);
    EXPECT_EQ(0u, list.BuildNumericList(lines, 99));
}

TEST_F(NameLists, KeywordsAddFindGetAndCount)
{
    // NLADD with a number keeps no reference into the stack: the entry has
    // no object. NLGETSTR out of range pops its destination and writes
    // nothing.
    const auto errors = RunProgram(
        ":INT a 4 :CHAR out[8] \"old\" :NAMELIST n "
        ":FCT main { \"Num\" 5 3 n NLADD \"A\" &a 9 n NLADD "
        "  0 n NLGET 1 n NLGET 2 n NLGET \"a\" n NLFIND n NLCOUNT "
        "  out 5 n NLGETSTR out 1 n NLGETSTR }");
    EXPECT_TRUE(errors.empty());
    Stack& stack = app->OperandStack();
    const QelPtr out = Symbol("out");
    EXPECT_EQ("A", out.SValue(false));
    EXPECT_EQ(2, stack.PopLongInt());   // NLCOUNT
    EXPECT_EQ(1, stack.PopLongInt());   // NLFIND "a"
    EXPECT_EQ(0, stack.PopLongInt());   // NLGET 2: out of range
    EXPECT_EQ(1, stack.PopLongInt());
    EXPECT_EQ(9, stack.PopLongInt());
    EXPECT_EQ(Symbol("a"), stack.PopAndResolve());
    EXPECT_EQ(1, stack.PopLongInt());
    EXPECT_EQ(3, stack.PopLongInt());
    EXPECT_EQ(qtEmpty, stack.NextItem());
    stack.Drop(1);
    EXPECT_EQ(0u, stack.Count());
}

TEST_F(NameLists, ListsMadeByNLNEWAreFreedOnceAndCheckedBeforeUse)
{
    struct Case {
        const char* body;
        const char* error;  // null: none, and the program leaves `left`
        long left;
    };
    const Case cases[] = {
        {"0 NLNEW DUP NLFREE NLCOUNT", "ERROR: Corrupt QelNameList", 0},
        {"0 NLNEW DUP NLFREE NLFREE", "ERROR: Corrupt QelNameList", 0},
        {"5 NLCOUNT", "ERROR: NameList required", 0},
        {"n NLFREE n NLCOUNT", nullptr, 1},  // a declared list stays
        {"n NLCLEAR 0 n NLGET", nullptr, 0},
    };
    for (const Case& c : cases) {
        reports.clear();
        const auto errors = RunProgram(std::string(":NAMELIST n { { \"A\" n 1 } } :FCT main { ") + c.body + " }");
        if (c.error) {
            ASSERT_EQ(1u, errors.size()) << c.body;
            EXPECT_EQ(c.error, errors[0]) << c.body;
        } else {
            EXPECT_TRUE(errors.empty()) << c.body;
            EXPECT_EQ(std::vector<long>{c.left}, Numbers()) << c.body;
        }
    }
}

TEST_F(NameLists, AListNLNEWMadeGoesWithItsProgram)
{
    RunProgram(":INT d 0 :PTR p d :FCT main { 0 NLNEW &p PTRSET \"x\" &d 2 p NLADD p }");
    ASSERT_EQ(1u, app->OperandStack().Count());
    const QelPtr list = app->OperandStack().PopAndResolve();
    ASSERT_NE(nullptr, QelNameList::FromHandle(list));
    EXPECT_TRUE(QelNameList::FromHandle(list)->MadeByNLNEW());
    EXPECT_EQ("{ { \"x\" d 2 } }", list.SValue(false));
    app.reset();
    EXPECT_EQ(nullptr, QelNameList::FromHandle(list));
}
