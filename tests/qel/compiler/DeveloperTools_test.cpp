// The developer tools, run from programs: look-ups, listings and STRIP.
#include "DeveloperToolsFixture.h"

#include <functional>

#include "program/DeveloperTools.h"
#include "console/MessageBox.h"
#include "io/BufferPath.h"
#include "values/QelType.h"
#include "values/SymbolNode.h"

namespace {

class DeveloperTools : public DeveloperToolsFixture {};

TEST_F(DeveloperTools, FindaddrGivesASymbolsValueAKeywordsNumberOrNotFound)
{
    // A keyword leaves its number and then -1, an unknown name leaves a single 1, and a symbol
    // leaves its address and then 0. That makes five items, popped below in reverse order. "N"
    // finds n, so case does not matter.
    RunProgram(":INT n 5 :FCT main { \"QEL\" FINDADDR \"nothing\" FINDADDR \"N\" FINDADDR }");
    Stack& stack = app->OperandStack();
    ASSERT_EQ(stack.Count(), 5u);
    EXPECT_EQ(stack.PopLongInt(), 0);
    EXPECT_EQ(stack.NextItem(), qtInt);
    QelPtr n;
    ASSERT_TRUE(app->SearchPrivPub("n", n));
    // GetAddress(false) leaves the address on the stack, hence the Drop after it.
    EXPECT_EQ(stack.GetAddress(false), n.ptr);
    stack.Drop(1);
    EXPECT_EQ(stack.PopLongInt(), 1);
    EXPECT_EQ(stack.PopLongInt(), -1);
    EXPECT_EQ(stack.PopLongInt(), ecQEL);
}

TEST_F(DeveloperTools, StripLeavesNoPrivateOrPublicSymbol)
{
    // Both look-ups run after STRIP and each leaves the single 1 of an unknown name. The running
    // main carries on although the private listing no longer shows its symbol.
    RunProgram(":INT a 1 :INT PUB b 2 :FCT main { STRIP \"a\" FINDADDR \"b\" FINDADDR }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 1}));
    EXPECT_EQ(Listing('U'), "**** PRIVATE SYMBOLS ****\n");
    EXPECT_EQ(Listing('Y'), "**** PUBLIC SYMBOLS ****\n");
}

TEST_F(DeveloperTools, FindtokenNamesTheSymbolAtAnAddressAndItsModule)
{
    RunProgram(":INT n 5 :FCT main { }");
    BufferPath name(0);
    BufferPath module(0);
    // A failed ASSERT inside the lambda leaves only the lambda, so the comparisons after it still
    // run.
    WithProgram([&] {
        Stack& stack = app->OperandStack();
        QelPtr n;
        ASSERT_TRUE(app->SearchPrivPub("n", n));
        // Each text takes the destination on top once the arguments are gone.
        stack.Push(QelPtr(qtIOPath, &module));
        stack.Push(QelPtr(qtIOPath, &name));
        stack.Push(3L);
        stack.Push(n);
        stack.Push(static_cast<long>(app->SysLevel()));
        ExecFindToken(*app);
    });
    EXPECT_EQ(name.MakeString(), "n");
    EXPECT_EQ(module.MakeString(), "_main_");
}

// Runs the program, whose main function leaves a buffer path on the stack,
// and gives what was written to it.
#define OUTPUT_OF(body) (":FCT main { 400 OPEN_BUFF DROP :PTR out " body " out }")

TEST_F(DeveloperTools, LinkAndUsesListWhatASymbolUses)
{
    fs.write("User/lib.q", ":INT PUB shared 1 :INT lonely 2 :FCT PUB user { shared }");
    // The link writes "SYMBOL= user" and "shared"; the first USES then adds the second "shared".
    // The listing mode must be back at 0 once the program ends.
    RunProgram(OUTPUT_OF("SYSID out 3 \"/User/lib.q\" 0 LINK DROP out 1 \"user\" USES out 1 \"lonely\" USES"));
    // A symbol that uses nothing is left out of both.
    EXPECT_EQ(app->OperandStack().PopPathFatal()->MakeString(), "\nSYMBOL= user\nshared\nshared\n");
    EXPECT_EQ(app->XrefMode(), 0u);
}

TEST_F(DeveloperTools, UsesOfAnUnknownNameDropsOnlyTheMode)
{
    // The name and the mode are taken off the stack, but the 5 in the place of the output path
    // stays.
    RunProgram(":FCT main { 5 1 \"nothing\" USES }");
    EXPECT_EQ(Numbers(), (std::vector<long>{5}));
}

TEST_F(DeveloperTools, XrefListsTheUsersOfEverySymbolOfAFile)
{
    fs.write("User/x.q", ":INT a 1 :FCT f { a } :FCT main { f }");
    RunProgram(OUTPUT_OF("\"/User/x.q\" out XREF"));
    const std::string listing = app->OperandStack().PopPathFatal()->MakeString();
    const std::string fct = TypeNameOf(qtFct);
    // Each symbol has a heading line, followed by one indented line for each of its users.
    // Searching for both blocks joined together also fixes that f follows a directly.
    const std::string a = std::string("\na\t\t") + TypeNameOf(qtInt) + "\t/User/x.q\n\tf\t" + fct + "\t/User/x.q\n";
    const std::string f = "\nf\t\t" + fct + "\t/User/x.q\n\tmain\t" + fct + "\t/User/x.q\n";
    EXPECT_NE(listing.find(a + f), std::string::npos) << listing;
    EXPECT_NE(listing.find("\n****** /User/x.q ******\n"), std::string::npos) << listing;
}

TEST_F(DeveloperTools, XrefLeavesNoUserBehindInTheRunningPrograms)
{
    fs.write("User/x.q", ":FCT f { shared }");
    RunProgram(std::string(":INT PUB shared 1 ") + OUTPUT_OF("\"/User/x.q\" out XREF"));
    const std::string listing = app->OperandStack().PopPathFatal()->MakeString();
    EXPECT_NE(listing.find("\nf\t\t"), std::string::npos) << listing;
    short found = 0;
    SymbolNode* shared = app->FullPublicSearch("shared", found);
    // Stops here if the symbol is missing, since the next line reads through the pointer.
    ASSERT_EQ(found, 1);
    EXPECT_EQ(shared->xref.Count(), 0u);
}

TEST_F(DeveloperTools, UnlinkLeavesNoSetNamingARemovedSymbol)
{
    fs.write("User/a.q", ":INT PUB shared 1");
    fs.write("User/b.q", ":FCT PUB user { shared }");
    // The first USES writes "shared"; the second, after a.q is unlinked, must write nothing. A set
    // that still named the removed symbol would show up as a second line.
    RunProgram(OUTPUT_OF("\"/User/a.q\" 0 LINK DROP SYSID 2 \"/User/b.q\" 0 LINK DROP "
                         "out 1 \"user\" USES 0 \"/User/a.q\" 0 UNLINK DROP out 1 \"user\" USES"));
    EXPECT_EQ(app->OperandStack().PopPathFatal()->MakeString(), "shared\n");
}

TEST_F(DeveloperTools, QelWritesTheLanguageVersion)
{
    RunProgram(OUTPUT_OF("out QEL"));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the version open.
    EXPECT_EQ(app->OperandStack().PopPathFatal()->MakeString().rfind("6.2.", 0), 0u);
}

TEST_F(DeveloperTools, TypedListingsShowEachValue)
{
    RunProgram(":INT i 7 :LONG PUB l 8 :INT ai[3] { 1 2 } :FCT main { }");
    // This one listing covers INT and LONG, single values as well as arrays. "ai (2/3)" means two
    // of three elements are filled.
    const std::string ints = Listing('L');
    EXPECT_NE(ints.find("\nLONGS\n...PRIVATE...\n...PUBLIC...\n"), std::string::npos) << ints;
    EXPECT_NE(ints.find(" l 8\n"), std::string::npos) << ints;
    EXPECT_NE(ints.find(" i 7\n"), std::string::npos) << ints;
    EXPECT_NE(ints.find(" ai (2/3)\n"), std::string::npos) << ints;
    // With nothing to show, this listing is empty and has no heading either.
    EXPECT_EQ(Listing('B'), "");
}

}  // namespace
