/*
 * Loads short source texts and checks what the declaration directives leave behind: typed symbols,
 * error texts and the module's loaderItems. Numbers and curve fits are dealt with during the load
 * and leave no item. Character arrays, pointers, function bodies and struct variables leave one
 * that pairs the symbol with its source text, stripped of comments, for later compiling. Struct
 * definitions also act as directives for later declarations, in the same module or, when public,
 * in another one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoaderFixture.h"
#include "values/QelArray.h"
#include "values/QelStructArray.h"
#include "values/UserStruct.h"
#include "values/UserStructDef.h"

namespace {

// The void pointer is cast to ComplexObject first and only then to QelArray, so that the base
// class step is done by a typed cast. The type is not checked: the symbol must hold an array.
QelArray* ArrayOf(const SymbolNode* s)
{
    return static_cast<QelArray*>(static_cast<ComplexObject*>(s->value.ptr));
}

}  // namespace

// Initial values of numbers are stored while loading, which is why no loader item remains. The
// comment inside the braces of ia is skipped, so three elements are ready and index 1, counted
// from zero, holds 2.
TEST_F(LoaderTest, NumbersScalarsAndArrays)
{
    EXPECT_EQ(Load(":INT i 5 :LONG l -7 :FLOAT f 1.5 :DOUBLE d 2.25\n"
                   ":INT ia[3] {1 /* two */ 2 3} :LONG la[2] {4 5}\n"
                   ":FLOAT fa[2] {0.5 1.5} :DOUBLE da[1] {9.75}"),
              0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Symbol("i")->value.type, qtInt);
    EXPECT_EQ(Symbol("i")->value.LValue(), 5);
    EXPECT_EQ(Symbol("l")->value.type, qtLong);
    EXPECT_EQ(Symbol("l")->value.LValue(), -7);
    EXPECT_EQ(Symbol("f")->value.type, qtFloat);
    EXPECT_DOUBLE_EQ(Symbol("f")->value.DValue(), 1.5);
    EXPECT_EQ(Symbol("d")->value.type, qtDouble);
    EXPECT_DOUBLE_EQ(Symbol("d")->value.DValue(), 2.25);
    EXPECT_EQ(Symbol("ia")->value.type, qtIntArray);
    EXPECT_EQ(ArrayOf(Symbol("ia"))->Ready(), 3u);
    EXPECT_EQ(ArrayOf(Symbol("ia"))->GetLong(1), 2);
    EXPECT_EQ(Symbol("la")->value.type, qtLongArray);
    EXPECT_EQ(ArrayOf(Symbol("la"))->GetLong(1), 5);
    EXPECT_EQ(Symbol("fa")->value.type, qtFloatArray);
    EXPECT_DOUBLE_EQ(ArrayOf(Symbol("fa"))->GetDouble(1), 1.5);
    EXPECT_EQ(Symbol("da")->value.type, qtDoubleArray);
    EXPECT_DOUBLE_EQ(ArrayOf(Symbol("da"))->GetDouble(0), 9.75);
    EXPECT_TRUE(app.FirstModule()->loaderItems.empty());
}

// Each text stops the load with result 1. The same slip gives different errors depending on what
// follows: a name followed by another directive lacks its initial value, while a name at the end
// of the text reports the end of file. In ":FLOAT a [3] {1}" the blank parts the dimension from
// the name, so "[3]" is taken for the initial value and refused.
TEST_F(LoaderTest, InitialValueErrors)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {":INT a :INT b 2", "ERROR: Illegal or missing initial value"},
        {":LONG a", "ERROR: End of file"},
        {":FLOAT a [3] {1}", "ERROR: Illegal or missing initial value"},
        {":DOUBLE a[3] 1", "ERROR: Illegal delimiter"},
        {":CHAR c", "ERROR: End of file"},
        {":PTR p :INT x 1", "ERROR: Illegal or missing initial value"},
        {":PTR p[2] (a b)", "ERROR: Illegal delimiter"},
        {":FCT f", "ERROR: Illegal delimiter"},
        {":FCT f (x)", "ERROR: Illegal delimiter"},
        {":FCT f { no end", "ERROR: Missing delimiter. Start={, stop=}"},
        {":INT a[2] {1 2", "ERROR: Missing delimiter. Start={, stop=}"},
        {":XML doc { <a>", "ERROR: Missing delimiter. Start={, stop=}"},
    };
    int n = 0;
    for (const Case& c : cases) {
        Errors();
        // The cases share one application, so each loads under a module name of its own: m0, m1
        // and so on.
        EXPECT_EQ(Load(c.text, ("m" + std::to_string(n++)).c_str()), 1) << c.text;
        EXPECT_EQ(FirstError(), c.error) << c.text;
    }
}

TEST_F(LoaderTest, CharactersAndTexts)
{
    // An array with an empty dimension or a dimension of 0 still gets one element when its text is
    // empty. The single character is stored at once; only the two arrays leave an item, whose text
    // keeps its quotes.
    EXPECT_EQ(Load(":CHAR c 'A' e[] \"\" z[0] \"\""), 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Symbol("c")->value.type, qtChar);
    EXPECT_EQ(Symbol("c")->value.LValue(), 'A');
    EXPECT_EQ(Symbol("e")->value.type, qtCharArray);
    EXPECT_EQ(ArrayOf(Symbol("e"))->Size(), 1u);
    EXPECT_EQ(ArrayOf(Symbol("z"))->Size(), 1u);
    ASSERT_EQ(app.FirstModule()->loaderItems.size(), 2u);
    EXPECT_EQ(app.FirstModule()->loaderItems[0].text, "\"\"");
}

TEST_F(LoaderTest, TextDelimiters)
{
    // Texts in single quotes or slashes are kept in double quotes, while parentheses and braces
    // stay as written. Escaped quotes do not end a text and keep their backslashes. Braces are not
    // counted here, unlike in a function body: "{x {y}" ends at its first closing brace.
    EXPECT_EQ(Load(":CHAR q[10] 'ab c' s[8] /a b/ p[8] (x y) d[20] \"say \\\"hi\\\"\" b[8] {x {y}"), 0);
    EXPECT_EQ(Errors(), "");
    std::vector<std::string> texts;
    for (const LoaderItem& item : app.FirstModule()->loaderItems)
        texts.push_back(item.symbol->name + "=" + item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"q=\"ab c\"", "s=\"a b\"", "p=(x y)",
                                               "d=\"say \\\"hi\\\"\"", "b={x {y}"}));
}

TEST_F(LoaderTest, Pointers)
{
    // An item holds the name of the target, not its address, and its value is the handle of the
    // pointer being set. The closing brace inside the comment does not end the list, and the
    // comment is cut out, which leaves "{x x}". Two names for three elements are accepted.
    EXPECT_EQ(Load(":INT x 1\n:PTR p /* target */ x q[3] {x /* } */ x}\n"), 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Symbol("p")->value.type, qtPtr);
    EXPECT_EQ(Symbol("q")->value.type, qtPtrArray);
    EXPECT_EQ(ArrayOf(Symbol("q"))->Size(), 3u);
    const auto& items = app.FirstModule()->loaderItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "x");
    EXPECT_EQ(items[0].value, Symbol("p")->value);
    EXPECT_EQ(items[1].text, "{x x}");
}

TEST_F(LoaderTest, FunctionBodiesAreCutAtTheRightBrace)
{
    // The end of a body is found by counting braces, leaving out those in strings and comments.
    // Here the quoted brace and the one in the comment do not count, "{ 2 }" goes one level down
    // and back, and the last brace closes f. The same directive then goes on to declare g.
    EXPECT_EQ(Load(":FCT f { \"}\" /* } */ 1 { 2 } } g {}"), 0);
    const auto& items = app.FirstModule()->loaderItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "{ \"}\" 1 { 2 } }");
    EXPECT_EQ(items[1].text, "{}");
    EXPECT_EQ(items[1].symbol, Symbol("g"));
}

TEST_F(LoaderTest, ObjectKinds)
{
    // An object without a braced text, such as n1, r or b, is declared but leaves no item. The XML
    // text is kept with its inner blanks.
    EXPECT_EQ(Load(":NAMELIST n1 n2 { a b }\n:RTGMGR r\n:STTR t {1}\n:XML x { <a/> }\n:XLB b\n"), 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Symbol("n1")->value.type, qtNameList);
    EXPECT_EQ(Symbol("r")->value.type, qtRTGMgr);
    EXPECT_EQ(Symbol("t")->value.type, qtStatTracker);
    EXPECT_EQ(Symbol("x")->value.type, qtXMLInfo);
    EXPECT_EQ(Symbol("b")->value.type, qtXLBuilder);
    std::vector<std::string> texts;
    for (const LoaderItem& item : app.FirstModule()->loaderItems)
        texts.push_back(item.symbol->name + "=" + item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"n2={ a b }", "t={1}", "x={ <a/> }"}));
}

TEST_F(LoaderTest, CurveFits)
{
    // Values are taken up to the first line end only, with blanks or commas between them. So c
    // yields 4 and 5 without the 6, and d, whose first line is empty, yields no fit, just like the
    // empty f and the bare e.
    EXPECT_EQ(Load(":POLYFCT a {1 2 3} b {1,2,3} c {4 5\n6} d {\n7 8} f {} e"), 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(fits, (std::vector<std::vector<double>>{{1, 2, 3}, {1, 2, 3}, {4, 5}}));
    EXPECT_EQ(Symbol("f")->value.type, qtCurveFit);
    // Handles are recorded in the order of the fits, so the first one belongs to a.
    EXPECT_EQ(fitHandles[0], Symbol("a")->value);
    EXPECT_TRUE(app.FirstModule()->loaderItems.empty());
}

TEST_F(LoaderTest, CurveFitDelimiterErrorsGoOn)
{
    // After the refused delimiter, loading goes on with "5" as the next name, which gives the
    // second error. Both report position 12, the length of the text, since "5" is its last
    // character.
    EXPECT_EQ(Load(":POLYFCT a 5"), 1);
    EXPECT_EQ(Errors(),
              "ERROR: Illegal delimiter\nObject: a\nModule: \"prog\" 12\n"
              "ERROR: Invalid or missing ID\nObject: 5\nModule: \"prog\" 12\n");
    EXPECT_TRUE(fits.empty());
    // The object was entered before its values were looked at, so it exists despite the error.
    EXPECT_NE(Symbol("a"), nullptr);
    // A missing closing brace is reported; the object is declared anyway.
    EXPECT_EQ(Load(":POLYFCT b {1 2", "two"), 0);
    EXPECT_EQ(FirstError(), "ERROR: Missing delimiter. Start={, stop=}");
    EXPECT_NE(Symbol("b"), nullptr);
    EXPECT_TRUE(fits.empty());
}

TEST_F(LoaderTest, StructDefinitionsAndVariables)
{
    // A member's initial value may be left out. When given, it is kept as text without its
    // delimiters: "{2}" becomes "2", the quotes of "box" go, and "{ 1 }" becomes " 1 " with its
    // blanks.
    EXPECT_EQ(Load(":STRUCT point { :INT x 1 :INT y {2} }\n"
                   ":STRUCT shape { :CHAR name[8] \"box\" :point corner :point path[3] :FCT draw { 1 } "
                   ":DOUBLE w[2] :NAMELIST n }\n"
                   ":point pt { 3 4 } :point PUB row[2] { {1 2} {3 4} }\n"
                   ":shape s { }\n"),
              0);
    EXPECT_EQ(Errors(), "");
    const auto* point = static_cast<UserStructDef*>(Symbol("point")->value.ptr);
    ASSERT_EQ(point->elements.size(), 2u);
    EXPECT_EQ(point->elements[0].type, qtInt);
    EXPECT_EQ(point->elements[0].name, "x");
    EXPECT_EQ(point->elements[0].initial, "1");
    EXPECT_EQ(point->elements[1].initial, "2");
    const auto* shape = static_cast<UserStructDef*>(Symbol("shape")->value.ptr);
    ASSERT_EQ(shape->elements.size(), 6u);
    EXPECT_EQ(shape->elements[0].type, qtCharArray);
    EXPECT_EQ(shape->elements[0].request.count, 8u);
    EXPECT_EQ(shape->elements[0].name, "name");
    EXPECT_EQ(shape->elements[0].initial, "box");
    EXPECT_EQ(shape->elements[1].type, qtUserStruct);
    // A nested struct refers to the very definition object held by the symbol point, not to a
    // copy.
    EXPECT_EQ(shape->elements[1].request.definition, point);
    EXPECT_EQ(shape->elements[2].type, qtStructArray);
    EXPECT_EQ(shape->elements[2].request.count, 3u);
    EXPECT_EQ(shape->elements[3].type, qtFct);
    EXPECT_EQ(shape->elements[3].initial, " 1 ");
    EXPECT_EQ(shape->elements[4].type, qtDoubleArray);
    EXPECT_EQ(shape->elements[4].initial, "");
    EXPECT_EQ(shape->elements[5].type, qtNameList);

    // A struct variable brings a symbol for each member, nested ones included, as in s.corner.x.
    // Struct arrays such as s.path and row get no symbols for the members of their elements.
    // Positions are taken from the items themselves, so the comparison fixes their order and text
    // but not their place in the source.
    EXPECT_EQ(Dump(),
              "1 prog owner 1\n"
              "  private point Unknown!\n"
              "  private shape Unknown!\n"
              "  private pt UserStruct\n  private pt.x Int\n  private pt.y Int\n"
              "  private s UserStruct\n  private s.name Char[*]\n  private s.corner UserStruct\n"
              "  private s.corner.x Int\n  private s.corner.y Int\n  private s.path UserStruct[*]\n"
              "  private s.draw Fct\n  private s.w Double[*]\n  private s.n NameList\n"
              "  private KBD IOpath\n  private ARGS IOpath\n  private LCD IOpath\n  private COMM IOpath\n"
              "  public row UserStruct[*]\n"
              "  item pt @" + std::to_string(app.FirstModule()->loaderItems[0].position) + " { 3 4 }\n"
              "  item row @" + std::to_string(app.FirstModule()->loaderItems[1].position) +
              " { {1 2} {3 4} }\n"
              "  item s @" + std::to_string(app.FirstModule()->loaderItems[2].position) + " { }\n");
    // A member symbol holds the same handle as the struct's own member, so both names reach one
    // value.
    EXPECT_EQ(Symbol("pt.x")->value, static_cast<UserStruct*>(static_cast<ComplexObject*>(Symbol("pt")->value.ptr))
                                         ->Lookup(0));
}

TEST_F(LoaderTest, StructErrors)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {":STRUCT a { INT x }", "ERROR: Bad Struct Def"},
        {":STRUCT a { :INT }", "ERROR: Missing name field for struct"},
        {":STRUCT a { :INT x :WIDGET y }", "ERROR: Illegal struct element WIDGET 'a'"},
        {":STRUCT a { :INCLUDE y }", "ERROR: Illegal struct element INCLUDE 'a'"},
        {":STRUCT a { /* nothing */ }", "ERROR: Struct def is empty"},
        {":STRUCT a :INT b 1", "ERROR: Illegal or missing initial value"},
        {":STRUCT a ( :INT x )", "ERROR: Illegal delimiter"},
        {":STRUCT a { :INT x } :a v 1", "ERROR: Illegal delimiter"},
        {":STRUCT a { :INT x } :a v", "ERROR: End of file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own application, so the struct type a of one case is unknown to the
        // next.
        QelApp fresh(os.get());
        BufferPath source{std::string(c.text)};
        BufferPath out;
        EXPECT_EQ(LinkModules(&fresh, ("m" + std::to_string(n++)).c_str(), &source, &out), 1) << c.text;
        const std::string text = out.MakeString();
        // Only the first line is compared, because the object and module lines follow it in the
        // block.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.error) << c.text;
    }
}

TEST_F(LoaderTest, StructTypeOfAnotherModuleAndRefusedNames)
{
    // PUB makes the type usable from other modules. The member symbols belong to the module that
    // declares the variable, so p1.b is in "two" although pair comes from the first load.
    EXPECT_EQ(Load(":STRUCT PUB pair { :INT a :INT b }"), 0);
    EXPECT_EQ(Load(":pair p1 { 1 2 }", "two"), 0);
    EXPECT_EQ(Symbol("p1.b")->module->name, "two");
    // A member symbol that clashes stops loading; the value stays owned.
    EXPECT_EQ(Load(":INT q.a 5 :pair q { }", "three"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Duplicate definition of 'q.a'");
    // The struct's own symbol is entered before its members, so q can be found although q.a was
    // refused.
    EXPECT_NE(Symbol("q"), nullptr);
}
