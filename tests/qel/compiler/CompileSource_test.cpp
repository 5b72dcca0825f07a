/*
 * Runs the loader and the compiler together: source text goes through LinkModules, which adds a
 * module to the program, and then through CompileApplication. The tests look up the resulting
 * values by symbol name, or check the error and progress text. One program lives through a whole
 * test, so a second build adds a module to what the first one left. The error text is opened once
 * per test and is not emptied between builds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compiler/CompilerInfo.h"
#include "compiler/CompilerServices.h"
#include "compiler/Fct.h"
#include "compiler/LinkModules.h"
#include "compiler/LoaderServices.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "values/Module.h"
#include "values/QelPtrArray.h"
#include "values/SymbolNode.h"
#include "values/UserStruct.h"

namespace {

// Source text loaded into a program and compiled, as a program build does.
class CompileSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program has to be active before anything is loaded. The service hooks go back to
        // their defaults, so each test starts without hooks set elsewhere.
        os->SetActiveSys(&app);
        os->Service<LoaderServices>() = LoaderServices();
        TheCompilerServices() = CompilerServices();
        errors.Open(0);
    }
    void TearDown() override
    {
        // A test's hooks may refer to its local variables, which no longer exist at this point, so
        // they are dropped here.
        os->Service<LoaderServices>() = LoaderServices();
        TheCompilerServices() = CompilerServices();
        os->SetActiveSys(nullptr);
    }

    // 0 when the text loaded and compiled; the error lines are kept.
    short Build(const std::string& text, const char* name = "prog")
    {
        BufferPath source(text);
        // Nothing is compiled after a loading error, so a result of 1 can come from either step;
        // the error lines tell which.
        if (LinkModules(&app, name, &source, &errors) != 0)
            return 1;
        return CompileApplication(&app, &errors);
    }
    QelPtr Symbol(const char* name)
    {
        short found = 0;
        SymbolNode* node = app.SearchPrivate(name, &found);
        // An unknown name gives an empty handle, whose pointer must not be followed.
        return found ? node->value : QelPtr();
    }
    std::string Errors() { return GetString(&errors); }

    // Declared before the program that holds a pointer to it, and therefore destroyed after it.
    std::unique_ptr<QelOS> os = std::make_unique<QelOS>();
    QelApp app{os.get()};
    BufferPath errors;
};

}  // namespace

TEST_F(CompileSource, DeclarationsAndFunctionsCompileFromText)
{
    // One PTR declaration can introduce several names, each with its own text: p points at a new
    // LONG 5 and q at the symbol n. The list starts with one element and grows to four.
    ASSERT_EQ(Build(":LONG n 5\n"
                    ":PTR p 5 q n\n"
                    ":PTR list[1] {1 \"txt\" n :INT {1 2 3}}\n"
                    ":FCT main { 1 2 + }\n"
                    ":FCT twice { :INT x $ x = x * 2 $ x }\n"),
              0)
        << Errors();
    const QelPtr main = Symbol("main");
    ASSERT_EQ(main.type, qtFct);
    EXPECT_EQ(static_cast<Fct*>(main.ptr)->GetSize(), 40);

    const QelPtr p(static_cast<QelPtr*>(Symbol("p").ptr));
    EXPECT_EQ(p.type, qtLong);
    EXPECT_EQ(p.LValue(), 5);
    EXPECT_EQ(QelPtr(static_cast<QelPtr*>(Symbol("q").ptr)), Symbol("n"));

    auto* list = static_cast<QelPtrArray*>(static_cast<ComplexObject*>(Symbol("list").ptr));
    ASSERT_EQ(list->Ready(), 4u);
    EXPECT_EQ(list->Stored(2), Symbol("n"));
    EXPECT_EQ(list->Stored(3).type, qtIntArray);

    const QelPtr twice = Symbol("twice");
    // The declared x is the only local; the infix block adds none.
    EXPECT_EQ(static_cast<Fct*>(twice.ptr)->GetLocals(), 1);
    EXPECT_EQ(app.FirstModule()->compiled, 1);
    EXPECT_TRUE(app.FirstModule()->loaderItems.empty());
}

TEST_F(CompileSource, StructValuesTakeTheirDefinitionsTexts)
{
    // The function main also uses the definition, for a local whose member b must resolve when the
    // body is compiled.
    ASSERT_EQ(Build(":STRUCT Three { :LONG a 10 :LONG b 20 :LONG c 30 }\n"
                    ":Three gap {1 - 3}\n"
                    ":FCT main { :Three t t.b }\n"),
              0)
        << Errors();
    auto* gap = static_cast<UserStruct*>(static_cast<ComplexObject*>(Symbol("gap").ptr));
    EXPECT_EQ(gap->GetItem(0).LValue(), 1);
    EXPECT_EQ(gap->GetItem(1).LValue(), 20);
    EXPECT_EQ(gap->GetItem(2).LValue(), 3);
}

TEST_F(CompileSource, ACompileErrorNamesTheObjectAndItsPosition)
{
    const std::string text = ":LONG n 1\n:FCT broken { 1 THEN }\n";
    EXPECT_EQ(Build(text), 1);
    const std::string lines = Errors();
    // The 47 characters are the error line with 26, the object line with 15 and the word Module
    // with 6.
    EXPECT_EQ(lines.substr(0, 47), "ERROR: THEN without an IF\nObject: broken\nModule");
    // The position is where the loader stood after reading the name (and
    // the blank that ended it).
    const std::size_t after = text.find("broken") + 7;
    // Here broken starts at 15, so the expected position is 22.
    EXPECT_NE(lines.find("Module: \"prog\" " + std::to_string(after) + " \n"), std::string::npos) << lines;
}

TEST_F(CompileSource, ALinkedModuleIsCompiledAloneAndSeesTheFirstOnesSymbols)
{
    ASSERT_EQ(Build(":LONG n 5\n:FCT main { n }\n"), 0) << Errors();
    Fct* main = static_cast<Fct*>(Symbol("main").ptr);
    const uint16_t size = main->GetSize();
    // The new module follows the first in the chain, and its function still finds n there.
    ASSERT_EQ(Build(":FCT helper { n 1 + }\n", "linked"), 0) << Errors();
    Module* linked = app.FirstModule()->next;
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->compiled, 1);
    // An unchanged size shows that main was not compiled a second time.
    EXPECT_EQ(main->GetSize(), size);
    // Fetching n takes 20 bytes, the literal 16, the operator 4 and RETURN 4.
    EXPECT_EQ(static_cast<Fct*>(Symbol("helper").ptr)->GetSize(), 44);
}

TEST_F(CompileSource, ProgressCharactersFollowTheLoaders)
{
    BufferPath display;
    display.Open(0);
    os->Service<LoaderServices>().display = [&display] { return &display; };
    ASSERT_EQ(Build(":PROGRESS 0x434241\n:FCT main { 1 }\n"), 0) << Errors();
    // The loader shows the low byte, A, and the compiler goes on with B and C.
    EXPECT_EQ(GetString(&display), "ABC");
}
