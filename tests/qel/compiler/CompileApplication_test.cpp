/*
 * Builds whole programs with CompileApplication from loader items that the tests queue by hand,
 * without any source text being loaded. The fixture creates a value, enters its symbol and queues
 * its text; a build then turns the texts into code or data, and the tests read the values back
 * through their handles or compare the error lines. A module's compiled mark decides whether a
 * build looks at it, so tests that build the same module again set the mark back to 0. A failed
 * build leaves the items queued, and they have to be cleared before the next build unless they are
 * meant to run again.
 */
#include <gtest/gtest.h>

#include <string>

#include "CompilerFixture.h"
#include "values/LoaderItem.h"
#include "values/QelPtrArray.h"
#include "values/QelStructArray.h"
#include "values/UserStruct.h"
#include "values/UserStructDef.h"
#include "xml/XMLInfo.h"

namespace {

// Stands in for an XML value: it records the texts it is given and refuses
// the text "bad". It is one, so that what the compiler hands an XML value
// before setting it reaches a real one.
class FakeXml : public XMLInfo {
public:
    // Only a reference to the log is kept, so the vector has to outlive the value. Several values
    // can share one log, which then shows the order in which they were set.
    explicit FakeXml(std::vector<std::string>& log) : log_(log) {}
    bool SetValue(const char* text) override
    {
        // Logged before it is judged, so a refused text shows up in the log as well.
        log_.push_back(text);
        return std::string(text) != "bad";
    }
    bool SetValue(const std::string& text) override { return SetValue(text.c_str()); }
    bool SetValue(const QelPtr&) override { return false; }

private:
    std::vector<std::string>& log_;
};

class CompileApp : public CompilerFixture {
protected:
    // A declared value with a text for the compiler, as the loader leaves it.
    QelPtr Item(const std::string& name, QelType type, const std::string& text, uint32_t count = 0,
                UserStructDef* def = nullptr, int32_t position = 0)
    {
        // A function is created here directly so that it carries its name. The other types are
        // made from count and definition, which is how arrays and STRUCT values get their shape.
        QelPtr value = type == qtFct ? QelPtr(qtFct, new Fct(name))
                                     : QelPtr(type, nullptr).Make(MakeInfo(count, def));
        SymbolNode* symbol = Enter(name, value);
        // The symbol supplies the object name in error blocks, and the position ends up in their
        // module line.
        module->loaderItems.push_back({symbol, text, position, value});
        return value;
    }
    short Build()
    {
        // Reopening empties the error text, so Errors() speaks of the latest build only.
        errors.Open(0);
        return CompileApplication(&app, &errors);
    }
    // A STRUCT definition of three LONG members a, b, c with initial texts
    // 10, 20 and 30, declared as the symbol Three.
    UserStructDef* ThreeLongs()
    {
        auto* def = new UserStructDef("Three");
        def->elements.emplace_back(qtLong, MakeInfo(), "a", "10");
        def->elements.emplace_back(qtLong, MakeInfo(), "b", "20");
        def->elements.emplace_back(qtLong, MakeInfo(), "c", "30");
        // The symbol makes the definition known by name; callers also pass the returned pointer
        // straight to Item.
        Enter("Three", QelPtr(qtStructDef, def));
        return def;
    }
    static long Member(const QelPtr& s, long i)
    {
        // The untyped pointer was stored from a ComplexObject pointer, so it has to be read back
        // as one before the cast down to UserStruct. Casting directly could give a wrong address
        // if the base does not lie at the start of the object.
        return static_cast<UserStruct*>(static_cast<ComplexObject*>(s.ptr))->GetItem(i).LValue();
    }
};

}  // namespace

TEST_F(CompileApp, CompilesEveryItemOnceAndMarksTheModule)
{
    const QelPtr main = Item("main", qtFct, "{ 1 2 + }");
    const QelPtr n = Item("n", qtLong, "42");
    ASSERT_EQ(Build(), 0) << Errors();
    // Each LONG literal takes 16 bytes, the operator 4 and the closing RETURN 4: 16 + 16 + 4 + 4 =
    // 40.
    EXPECT_EQ(static_cast<Fct*>(main.ptr)->GetSize(), 40);
    EXPECT_EQ(n.LValue(), 42);
    EXPECT_EQ(module->compiled, 1);
    EXPECT_TRUE(module->loaderItems.empty());

    // A later build compiles only modules that are new.
    auto* linked = new Module("linked", app.NextModuleNumber(), nullptr);
    // The modules form a doubly linked chain, so both directions are set by hand.
    module->next = linked;
    linked->prev = module;
    Fct* g = new Fct("g");
    const QelPtr gValue(qtFct, g);
    // The function is not made through the fixture, so it is entered in the new module's own
    // allocations.
    linked->allocations.Add(gValue);
    SymbolNode* gSymbol = linked->privateSyms.MakeNew("g", gValue, linked);
    linked->loaderItems.push_back({gSymbol, "{ n }", 0, gValue});
    ASSERT_EQ(Build(), 0) << Errors();
    // The word n belongs to the first module and is still found: 4 bytes of instruction, a 16-byte
    // handle and 4 for RETURN make 24.
    EXPECT_EQ(g->GetSize(), 24);
    EXPECT_EQ(linked->compiled, 1);
}

TEST_F(CompileApp, TheFirstFailureStopsTheBuildAndNamesItsItem)
{
    const QelPtr first = Item("first", qtFct, "{ 1 }");
    Item("second", qtFct, "{ THEN }", 0, nullptr, 70000);   // positions count modulo 65536
    Item("third", qtFct, "{ 1 }");
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(Errors(), Block("THEN without an IF", nullptr, "second", 70000 - 65536));
    EXPECT_EQ(module->compiled, 0);
    // All three stay, including the first one, which had already compiled when the second failed.
    EXPECT_EQ(module->loaderItems.size(), 3u);   // the module keeps its items
    EXPECT_FALSE(static_cast<Fct*>(first.ptr)->IsEmpty());
}

TEST_F(CompileApp, ProgressCharactersAndUserAbort)
{
    BufferPath display;
    os->Service<LoaderServices>().display = [&display] { return &display; };
    Item("main", qtFct, "{ 1 }");
    // The characters are taken from the low byte up: 0x41 is A, 0x42 is B, 0x43 is C. Only the
    // last two are left for the compiler to show.
    app.SetProgress(0x434241);   // 'A' was the loader's
    ASSERT_EQ(Build(), 0);
    EXPECT_EQ(GetString(&display), "BC");

    auto* next = new Module("next", app.NextModuleNumber(), nullptr);
    module->next = next;
    next->prev = module;
    // This item has neither symbol nor value. The abort must be the first error reported, ahead of
    // any complaint about the item itself.
    next->loaderItems.push_back({nullptr, "1", 0, QelPtr()});
    os->Service<LoaderServices>().escapePressed = [] { return true; };
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(Errors().substr(0, 19), "ERROR: User Abort!\n");
    EXPECT_NE(Errors().find("Module: \"next\" 0 \n"), std::string::npos);
}

TEST_F(CompileApp, AValueThatRefusesItsTextFailsWithoutALine)
{
    Item("n", qtLong, "not a number");
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(Errors(), "");
    // The failed build kept the item for n, which would fail again before the new one was reached.
    module->loaderItems.clear();
    // The type is given but the object is absent. With no symbol either, the error block has an
    // empty object name.
    module->loaderItems.push_back({nullptr, "1", 0, QelPtr(qtLong, nullptr)});
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(Errors(), Block("0 item.ptr in CompileFromSource", nullptr, ""));
}

TEST_F(CompileApp, PointersPointAtNumbersOrSymbols)
{
    const QelPtr target = Item("target", qtFct, "{ 1 }");
    const QelPtr five = Item("five", qtPtr, "5");
    const QelPtr half = Item("half", qtPtr, "2.5");
    const QelPtr fn = Item("fn", qtPtr, "target");
    ASSERT_EQ(Build(), 0) << Errors();
    // A PTR value's object is itself a handle; this reads the handle stored there, not the PTR.
    const QelPtr fiveTarget(static_cast<QelPtr*>(five.ptr));
    EXPECT_EQ(fiveTarget.type, qtLong);
    EXPECT_EQ(fiveTarget.LValue(), 5);
    // Remove serves as a lookup here: it succeeds only if the module listed the value. The false
    // leaves the value alive, and adding it again gives it back to the module.
    EXPECT_TRUE(module->allocations.Remove(fiveTarget, false));   // anonymous, owned by the module
    module->allocations.Add(fiveTarget);
    const QelPtr halfTarget(static_cast<QelPtr*>(half.ptr));
    EXPECT_EQ(halfTarget.type, qtDouble);
    EXPECT_DOUBLE_EQ(halfTarget.DValue(), 2.5);
    // A word that names a symbol yields that symbol's own handle, not a copy of its value.
    EXPECT_EQ(QelPtr(static_cast<QelPtr*>(fn.ptr)), target);

    module->compiled = 0;   // as for a module linked later
    Item("lost", qtPtr, "nowhere");
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(Errors(), Block("Undefined", "nowhere", "lost"));
}

TEST_F(CompileApp, PointerArraysTakeNumbersTextsSymbolsAndDeclarations)
{
    const QelPtr v = Declare("v", qtLong);
    // The array is declared with one element but its text has four entries, so it has to grow
    // while it is filled.
    const QelPtr list = Item("list", qtPtrArray, "{1 \"txt\" v :INT {1 2 3}}", 1);
    ASSERT_EQ(Build(), 0) << Errors();
    auto* array = static_cast<QelPtrArray*>(static_cast<ComplexObject*>(list.ptr));
    ASSERT_EQ(array->Ready(), 4u);
    EXPECT_EQ(array->Stored(0).type, qtLong);
    EXPECT_EQ(array->Stored(0).LValue(), 1);
    EXPECT_EQ(array->Stored(1).type, qtCharArray);
    EXPECT_EQ(array->Stored(1).SValue(false), "txt");
    EXPECT_EQ(array->Stored(2), v);
    EXPECT_EQ(array->Stored(3).type, qtIntArray);
    EXPECT_EQ(array->Stored(3).SValue(true), "{ 1 2 3  }");

    // A word that names nothing is reported once and fails the item.
    module->compiled = 0;
    Item("broken", qtPtrArray, "{1 nowhere 2}", 1);
    EXPECT_EQ(Build(), 1);
    EXPECT_EQ(Errors(), Block("Undefined", "nowhere", "broken"));
}

TEST_F(CompileApp, StructMembersTakeWordsOrTheirDefinitionsText)
{
    UserStructDef* def = ThreeLongs();
    // A dash keeps the definition's text for that member, so the values are 1, 20, 3. A list that
    // ends early does the same for the rest: {1} gives 1, 20, 30.
    const QelPtr gap = Item("gap", qtUserStruct, "{1 - 3}", 0, def);
    const QelPtr one = Item("one", qtUserStruct, "{1}", 0, def);
    ASSERT_EQ(Build(), 0) << Errors();
    EXPECT_EQ(Member(gap, 0), 1);
    EXPECT_EQ(Member(gap, 1), 20);
    EXPECT_EQ(Member(gap, 2), 3);
    EXPECT_EQ(Member(one, 0), 1);
    EXPECT_EQ(Member(one, 1), 20);
    EXPECT_EQ(Member(one, 2), 30);
}

TEST_F(CompileApp, StructArraysTakeOneBraceBlockPerElement)
{
    UserStructDef* def = ThreeLongs();
    // The count is 0, so the number of elements comes from the inner brace blocks. The second
    // block is short and becomes 4, 20, 30.
    const QelPtr list = Item("list", qtStructArray, "{ {1 2 3} {4} }", 0, def);
    ASSERT_EQ(Build(), 0) << Errors();
    auto* array = static_cast<QelStructArray*>(static_cast<ComplexObject*>(list.ptr));
    ASSERT_EQ(array->Ready(), 2u);
    EXPECT_EQ(Member(list.GetSub(0), 2), 3);
    EXPECT_EQ(Member(list.GetSub(1), 0), 4);
    EXPECT_EQ(Member(list.GetSub(1), 1), 20);
    // Each element has to be a STRUCT of its own, or writing one would change the other.
    EXPECT_NE(list.GetSub(0).ptr, list.GetSub(1).ptr);
}

TEST_F(CompileApp, XmlValuesAreReadAfterEveryModuleInTheOrderMet)
{
    std::vector<std::string> log;
    std::vector<Module*> bound;
    // The hook records which module each XML value is bound to, in call order. The reply hook
    // supplies the text that is reported when a value refuses.
    TheCompilerServices().bindXml = [&bound](const QelPtr&, Module* m, QelApp*) { bound.push_back(m); };
    TheCompilerServices().xmlReply = [](const QelPtr&) { return std::string("no such tag"); };
    // These live on the stack and are declared after the log, so they are destroyed before it.
    FakeXml first(log), second(log);
    const QelPtr firstValue(qtXMLInfo, static_cast<ComplexObject*>(&first));
    const QelPtr secondValue(qtXMLInfo, static_cast<ComplexObject*>(&second));

    auto* other = new Module("other", app.NextModuleNumber(), nullptr);
    module->next = other;
    other->prev = module;
    module->loaderItems.push_back({nullptr, "one", 0, firstValue});
    other->loaderItems.push_back({nullptr, "two", 0, secondValue});
    ASSERT_EQ(Build(), 0) << Errors();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(bound, (std::vector<Module*>{module, other}));

    // The first refusal ends the build; later values stay as they were.
    module->compiled = other->compiled = 0;
    module->loaderItems.clear();
    other->loaderItems.clear();
    module->loaderItems.push_back({nullptr, "bad", 0, firstValue});
    other->loaderItems.push_back({nullptr, "three", 0, secondValue});
    log.clear();
    EXPECT_EQ(Build(), 1);
    // The second value's text never arrives, which shows that the refusal ended the build.
    EXPECT_EQ(log, std::vector<std::string>{"bad"});
    EXPECT_EQ(Errors().substr(0, 19), "ERROR: no such tag\n");
    EXPECT_NE(Errors().find("Module: \"prog\""), std::string::npos);
}

TEST_F(CompileApp, ValuesThatDeclareTheirOwnKindTwiceEndTheBuild)
{
    // Each Node's kids declare two more Nodes: the texts nest a hundred deep
    // and branch at every level.
    auto* def = new UserStructDef("Node");
    // The Nodes double with each level, so ten levels already mean 1,024 of them. A depth limit
    // alone would not bound the work; the number of nested values and of reported errors needs a
    // limit too.
    def->elements.emplace_back(qtPtrArray, MakeInfo(1u), "kids", "{:Node {} :Node {}}");
    Enter("Node", QelPtr(qtStructDef, def));
    Item("root", qtUserStruct, "{}", 0, def);
    EXPECT_EQ(Build(), 1);
    const std::string errors = Errors();
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1), "ERROR: Values nested too deeply\n");
    EXPECT_NE(errors.find("ERROR: Too many errors, the rest not shown\n"), std::string::npos);
    EXPECT_NE(errors.find("ERROR: Too many values inside values\n"), std::string::npos);
    EXPECT_LT(errors.size(), 20000u);

    // A definition that declares itself once nests as deep as it may, and
    // the build goes on.
    module->compiled = 0;
    module->loaderItems.clear();
    auto* chain = new UserStructDef("Link");
    chain->elements.emplace_back(qtPtrArray, MakeInfo(1u), "next", "{:Link {}}");
    Enter("Link", QelPtr(qtStructDef, chain));
    Item("head", qtUserStruct, "{}", 0, chain);
    // The build succeeds although an error block was written, so a result of 0 does not mean that
    // the error text is empty.
    EXPECT_EQ(Build(), 0);
    EXPECT_EQ(Errors(), Block("Values nested too deeply", nullptr, "head"));

    // The values an item's own words make are not counted: a STRUCT array
    // of 30,000 elements of three members compiles.
    module->compiled = 0;
    module->loaderItems.clear();
    std::string elements = "{";
    for (int i = 0; i < 30000; ++i)
        elements += " {1 2 3}";
    elements += " }";
    // That is 90,000 members, far more values than nested declarations are needed to reach the
    // limit tested above.
    const QelPtr big = Item("big", qtStructArray, elements, 0, ThreeLongs());
    ASSERT_EQ(Build(), 0) << Errors().substr(0, 200);
    EXPECT_EQ(static_cast<QelStructArray*>(static_cast<ComplexObject*>(big.ptr))->Ready(), 30000u);
}
