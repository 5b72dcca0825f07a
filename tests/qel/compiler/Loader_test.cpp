/*
 * Loads QEL source texts from memory and checks the modules, symbols and error reports that
 * result. Load runs LinkModules on the fixture's program, Dump and Symbol look at what was built,
 * and Errors returns the report and empties it. The program lives for a whole test, so a second
 * Load adds to the modules of the first, and even a failed one leaves its module behind. The last
 * tests call the text helpers directly, without a program.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoaderFixture.h"
#include "compiler/Fct.h"
#include "compiler/LoaderText.h"
#include "io/BufferPath.h"
#include "values/QelArray.h"

TEST_F(LoaderTest, MinimalProgramGivesModuleOneWithMainAndTheStandardPaths)
{
    // Item positions are offsets of the body's opening brace in the source: ":FCT " takes 5
    // characters and "main " 5 more, hence @10.
    EXPECT_EQ(Load(":FCT main { }"), 0);
    EXPECT_EQ(Dump(),
              "1 prog owner 1\n"
              "  private main Fct\n"
              "  private KBD IOpath\n"
              "  private ARGS IOpath\n"
              "  private LCD IOpath\n"
              "  private COMM IOpath\n"
              "  item main @10 { }\n");
    ASSERT_NE(app.MainFct(), nullptr);
    EXPECT_EQ(app.MainFct()->RawName(), "main");
    EXPECT_EQ(app.FirstModule()->owner, app.FirstModule());
    // Comparing addresses shows that the symbol refers to the very path the service returned, here
    // a member of the fixture, and not to a copy.
    EXPECT_EQ(Symbol("LCD")->value.ptr, &display);
    EXPECT_EQ(Symbol("KBD")->value.ptr, &keyboard);
    EXPECT_EQ(Symbol("ARGS")->value.ptr, &arguments);
    EXPECT_EQ(Symbol("COMM")->value.ptr, &serial);
    // The values of declared names are owned by the module; the OS paths not.
    EXPECT_TRUE(app.FirstModule()->allocations.Remove(Symbol("main")->value, false));
    EXPECT_FALSE(app.FirstModule()->allocations.Remove(Symbol("LCD")->value, false));
    // Remove has taken main's value off the module's list, so the test destroys it itself.
    Symbol("main")->value.Suicide();
    Errors();
}

TEST_F(LoaderTest, UnknownDirectiveGivesTheErrorBlock)
{
    const std::string commentary(115, 'c');
    // The reported position counts the characters read so far, including the one that ended the
    // word: 115 letters, 4 for ":FOO" and the line feed make 120. The :FCT after it is not parsed,
    // so main is missing from the dump.
    EXPECT_EQ(Load(commentary + ":FOO\n:FCT main { }"), 1);
    EXPECT_EQ(Errors(), "ERROR: Unknown directive 'FOO'\nObject: FOO\nModule: \"prog\" 120\n");
    // The module stays, without the standard paths of a failed parse.
    EXPECT_EQ(Dump(), "1 prog owner 1\n");
}

TEST_F(LoaderTest, MainFunctionIsTheFirstOrTheOneNamedMain)
{
    // The first function serves as main until one with that name turns up, in any case of letters.
    // The functions around MAIN show that neither being first nor being last outweighs the name.
    EXPECT_EQ(Load(":FCT first { } second { } MAIN { } third { }"), 0);
    ASSERT_NE(app.MainFct(), nullptr);
    EXPECT_EQ(app.MainFct()->RawName(), "MAIN");
}

TEST_F(LoaderTest, EmptyTexts)
{
    // The first text makes module 1 even when it is empty, because the program needs a place for
    // the standard paths.
    EXPECT_EQ(Load(""), 0);
    EXPECT_EQ(Dump(),
              "1 prog owner 1\n  private KBD IOpath\n  private ARGS IOpath\n"
              "  private LCD IOpath\n  private COMM IOpath\n");
    // A later empty text adds no module.
    EXPECT_EQ(Load("", "other"), 0);
    EXPECT_EQ(app.FirstModule()->next, nullptr);
    EXPECT_EQ(app.ModuleCounter(), 1);
}

TEST_F(LoaderTest, FreeTextAndComments)
{
    // Text before the first colon and colons inside comments start nothing;
    // an unclosed comment ends the parse without an error.
    EXPECT_EQ(Load("Commentary /* :FOO */ here\n:INT a 1 /* :BAR */ b 2\n/* :BAZ"), 0);
    EXPECT_EQ(Errors(), "");
    ASSERT_NE(Symbol("a"), nullptr);
    ASSERT_NE(Symbol("b"), nullptr);
    // The comment between the two declarations does not end the :INT list, so b still belongs to
    // it.
    EXPECT_EQ(Symbol("b")->value.LValue(), 2);
    // A colon in free text outside a comment starts a directive.
    EXPECT_EQ(Load("note: this is text", "two"), 1);
    // The blank after the colon is passed over, and the next word is taken as the directive.
    EXPECT_EQ(FirstError(), "ERROR: Unknown directive 'this'");
}

TEST_F(LoaderTest, DirectiveWordsIgnoreCaseModifiersDoNot)
{
    // Lower case "pub" is taken as a name and becomes a symbol of its own, next to x. Only the
    // upper case word puts y in the public list.
    EXPECT_EQ(Load(":FCT f1 { } :fct f2 { } :Fct f3 { }\n"
                   ":NAMELIST pub x\n:NAMELIST PUB y\n:NAMELIST STATIC z"),
              0);
    EXPECT_EQ(Dump(),
              "1 prog owner 1\n"
              "  static z NameList\n"
              "  private f1 Fct\n  private f2 Fct\n  private f3 Fct\n"
              "  private pub NameList\n  private x NameList\n"
              "  private KBD IOpath\n  private ARGS IOpath\n  private LCD IOpath\n  private COMM IOpath\n"
              "  public y NameList\n"
              "  item f1 @8 { }\n  item f2 @20 { }\n  item f3 @32 { }\n");
    EXPECT_EQ(app.PublicRoot(), Symbol("y"));
    EXPECT_EQ(app.PrivateRoot(), Symbol("f1"));
}

TEST_F(LoaderTest, ModifierErrors)
{
    EXPECT_EQ(Load(":NAMELIST a PUB"), 0);   // a modifier with no name is ignored
    EXPECT_EQ(Errors(), "");
    // Two modifiers in a row are refused at the second one: 10 characters for ":NAMELIST ", 2 for
    // "b ", 4 for "PUB " and 7 for "STATIC " give position 23. Parsing ends there, before c.
    EXPECT_EQ(Load(":NAMELIST b PUB STATIC c", "two"), 1);
    EXPECT_EQ(Errors(), "ERROR: Illegal use of 'STATIC'\nObject: STATIC\nModule: \"two\" 23\n");
    EXPECT_EQ(Symbol("c"), nullptr);
}

TEST_F(LoaderTest, NamesMustBeginWithALetterUnderscoreOrAt)
{
    EXPECT_EQ(Load(":INT _a 1 @b 2 Z9 3"), 0);
    EXPECT_NE(Symbol("_a"), nullptr);
    EXPECT_NE(Symbol("@b"), nullptr);
    EXPECT_EQ(Load(":INT 1x 4", "two"), 1);
    EXPECT_EQ(Errors(), "ERROR: Invalid or missing ID\nObject: 1x\nModule: \"two\" 8\n");
}

TEST_F(LoaderTest, SymbolRules)
{
    EXPECT_EQ(Load(":INT a 1 :INT PUB p 2 :INT STATIC s 3"), 0);
    // A static name may repeat a public one and another module's static one.
    EXPECT_EQ(Load(":INT STATIC s 4 STATIC p 5", "two"), 0);
    EXPECT_EQ(Errors(), "");
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {":INT a 6", "ERROR: Duplicate definition of 'a'"},
        {":INT STATIC a 6", "ERROR: Duplicate definition of 'a'"},
        {":INT STATIC x 1 x 2", "ERROR: Duplicate definition of 'x'"},
        {":INT p 6", "ERROR: Duplicate (PUB) definition of 'p'"},
        {":INT print 6", "ERROR: Duplicate QEL definition of 'print'"},
        {":FCT DuP { }", "ERROR: Duplicate QEL definition of 'DuP'"},
    };
    int n = 0;
    // Each case loads into a further module of the same program, so a and p from the first text
    // are still there to clash with. A private name blocks both private and static ones of later
    // modules, and built-in words are compared without regard to case.
    for (const Case& c : cases) {
        // Empties the report, so that FirstError sees the line of this case and not one left by
        // the case before.
        Errors();
        EXPECT_EQ(Load(c.text, ("m" + std::to_string(n++)).c_str()), 1) << c.text;
        EXPECT_EQ(FirstError(), c.error) << c.text;
    }
}

TEST_F(LoaderTest, PublicNamesOfTheStartingProgramCount)
{
    QelApp starter;
    BufferPath source(":INT PUB shared 1");
    ASSERT_EQ(LinkModules(&starter, "starter", &source, nullptr), 0);
    app.SetNext(&starter);
    EXPECT_EQ(Load(":INT shared 2"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Duplicate (PUB) definition of 'shared'");
    // The starter is a local and is destroyed before the fixture's app, so the link to it must be
    // cut first.
    app.SetNext(nullptr);
}

TEST_F(LoaderTest, StandardPathClashIsReportedAndLoadingGoesOn)
{
    // The standard paths are added after the parse, so the program's own LCD is already there and
    // stays an Int. The clash is written to the report, yet the result is 0 and COMM still
    // follows.
    EXPECT_EQ(Load(":INT LCD 3"), 0);
    EXPECT_EQ(Errors(), "ERROR: Duplicate definition of 'LCD'\nObject: LCD\nModule: \"prog\" 10\n");
    EXPECT_EQ(Symbol("LCD")->value.type, qtInt);
    EXPECT_NE(Symbol("COMM"), nullptr);
}

TEST_F(LoaderTest, ElementCounts)
{
    // A positive count fixes the array size even when fewer values follow: x[5] {1 2} has 5
    // elements. A count that is missing, zero or not a number still gives an array, and a negative
    // one gives a plain value. Counts are 16 bits wide, so 40000 becomes 40000 - 65536 = -25536
    // and falls under the negative rule.
    struct Case {
        const char* declaration;
        QelType type;
        uint32_t size;
    } cases[] = {
        {"x[5 {1 2}", qtIntArray, 5},   // no closing bracket
        {"x[5] {1 2}", qtIntArray, 5},
        {"x[] {1}", qtIntArray, 1},
        {"x[0] {1}", qtIntArray, 1},
        {"x[abc] {1}", qtIntArray, 1},
        {"x[32767] {1}", qtIntArray, 32767},
        {"x[-3] 7", qtInt, 0},
        {"x[40000] 7", qtInt, 0},   // wraps to -25536
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "m" + std::to_string(n++);
        EXPECT_EQ(Load(std::string(":INT STATIC ") + c.declaration, name.c_str()), 0) << c.declaration;
        // New modules go to the end of the chain, so the one just loaded is the last.
        Module* m = app.FirstModule();
        while (m->next)
            m = m->next;
        ASSERT_EQ(m->staticSyms.Count(), 1) << c.declaration;
        const SymbolNode* x = m->staticSyms.Get(0);
        EXPECT_EQ(x->name, "x");
        EXPECT_EQ(x->value.type, c.type) << c.declaration;
        if (c.type == qtIntArray)
            EXPECT_EQ(static_cast<QelArray*>(static_cast<ComplexObject*>(x->value.ptr))->Size(), c.size)
                << c.declaration;
        else
            EXPECT_EQ(x->value.LValue(), 7);
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(LoaderTest, LaterModulesAreChainedAndOwnThemselves)
{
    EXPECT_EQ(Load(":INT a 1"), 0);
    EXPECT_EQ(Load(":INT b 2", "second"), 0);
    EXPECT_EQ(Load(":INT c 3", "third"), 0);
    Module* first = app.FirstModule();
    ASSERT_NE(first->next, nullptr);
    ASSERT_NE(first->next->next, nullptr);
    EXPECT_EQ(first->next->prev, first);
    EXPECT_EQ(first->next->next->prev, first->next);
    EXPECT_EQ(first->next->number, 2);
    EXPECT_EQ(first->next->next->number, 3);
    EXPECT_EQ(first->next->owner, first->next);
    EXPECT_EQ(first->next->next->name, "third");
}

TEST_F(LoaderTest, EscapeBetweenDirectivesAborts)
{
    int directives = 0;
    // The hook runs at each escape poll, and the second poll reports the key as pressed. The
    // directive's word has been read by then but not its arguments: ":INT a 1 " is 9 characters
    // and ":INT " 5, hence position 14 and no b.
    beforeDirective = [&] { escape = ++directives == 2; };
    EXPECT_EQ(Load(":INT a 1 :INT b 2 :INT c 3"), 1);
    EXPECT_EQ(Errors(), "ERROR: User Abort\nObject: INT\nModule: \"prog\" 14\n");
    EXPECT_NE(Symbol("a"), nullptr);
    EXPECT_EQ(Symbol("b"), nullptr);
}

TEST_F(LoaderTest, NoErrorPathWritesNothingAndLoadsTheSame)
{
    BufferPath source(":FOO");
    EXPECT_EQ(LinkModules(&app, "prog", &source, nullptr), 1);
    EXPECT_EQ(LinkModules(nullptr, "prog", &source, nullptr), 1);
    EXPECT_EQ(LinkModules(&app, "other", nullptr, &errors), 0);   // no source: an empty text
}

TEST_F(LoaderTest, PositionsBeyond64KBStayRight)
{
    const std::string commentary(70000, ' ');
    EXPECT_EQ(Load(commentary + ":INT a 1 :FCT f { } :FOO"), 1);
    const SymbolNode* f = Symbol("f");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(app.FirstModule()->loaderItems.size(), 1u);
    // 70000 blanks, 9 characters for ":INT a 1 " and 7 for ":FCT f " make 70016; a 16-bit position
    // would show 4480.
    EXPECT_EQ(app.FirstModule()->loaderItems[0].position, 70016);
    EXPECT_EQ(Errors(), "ERROR: Unknown directive 'FOO'\nObject: FOO\nModule: \"prog\" 70024\n");
}

// ----------------------------------------------------------------------
// The text helpers.

TEST(LoaderText, Isnumeric)
{
    EXPECT_TRUE(isnumeric("12"));
    EXPECT_TRUE(isnumeric("-1"));
    EXPECT_TRUE(isnumeric("+.5"));
    EXPECT_TRUE(isnumeric(".x"));   // only the first character counts
    EXPECT_FALSE(isnumeric("-"));
    EXPECT_FALSE(isnumeric("--1"));
    EXPECT_FALSE(isnumeric("x1"));
    EXPECT_FALSE(isnumeric(""));
}

TEST(LoaderText, CheckBrackets)
{
    // Starts at 99 so that the 0 below proves the count is written even when the name has no
    // bracket.
    unsigned count = 99;
    std::string name = "abc";
    EXPECT_EQ(check_brackets(name, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(name, "abc");
    name = "abc[12]";
    EXPECT_EQ(check_brackets(name, &count), 1);
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(name, "abc");
    name = "abc[7";
    EXPECT_EQ(check_brackets(name, &count), -1);
    EXPECT_EQ(count, 7u);
    // 70000 - 65536 = 4464. Only the low 16 bits are compared, as the cast drops the rest.
    name = "abc[70000]";
    check_brackets(name, &count);
    EXPECT_EQ(static_cast<int16_t>(count), 4464);
}

TEST(LoaderText, EnterDelimiteredModes)
{
    // An open character of -1 turns nesting off, so "a {b} c} d" ends at the first closing brace,
    // while with '{' the inner pair is matched first. In acNested mode comments are dropped and a
    // run of blanks shrinks to its first one, but quoted text stays whole. acNumbers drops
    // comments even inside quotes, and acVerbatim keeps everything. A missing end gives -1, with
    // the text read so far already copied.
    struct Case {
        const char* text;   // after the opening character
        AboutComments mode;
        short open;
        short close;
        short result;
        const char* copied;
        const char* rest;
    } cases[] = {
        {"a  b /* c } */ d} e", acNested, '{', '}', 0, "a b d", " e"},
        {"a {b} \"}\" '}' c} e", acNested, '{', '}', 0, "a {b} \"}\" '}' c", " e"},
        {"\"/* x */\"}", acNested, '{', '}', 0, "\"/* x */\"", ""},
        {"\"/* x */\"}", acNumbers, -1, '}', 0, "\"\"", ""},
        {"a  /* b */ c}", acVerbatim, -1, '}', 0, "a  /* b */ c", ""},
        {"a {b} c} d", acVerbatim, -1, '}', 0, "a {b", " c} d"},
        {"say \\\"hi\\\" x\" y", acVerbatim, -1, '"', 0, "say \\\"hi\\\" x", " y"},
        {"a\n\n  b\t\t c)", acNested, '(', ')', 0, "a\n\n b\tc", ""},
        {"a {b}", acNested, '{', '}', -1, "a {b}", ""},
    };
    for (const Case& c : cases) {
        // After the call this path holds just the unread text, which shows that the closing
        // character was consumed but not copied.
        BufferPath in{std::string(c.text)};
        BufferPath out;
        EXPECT_EQ(EnterDelimitered(&in, &out, c.mode, c.open, c.close), c.result) << c.text;
        EXPECT_EQ(out.MakeString(), c.copied) << c.text;
        EXPECT_EQ(in.MakeString(), c.rest) << c.text;
    }
}
