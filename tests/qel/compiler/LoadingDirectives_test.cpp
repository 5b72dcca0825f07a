/*
 * Checks the directives that act while a source is being loaded: including and inserting files,
 * search folders, printing, default scope, progress and conditional sections. Files are written to
 * the fixture's folder and named by device paths such as /User/a.q, then a text given to Load
 * refers to them. An include becomes a module of its own, parsed later, whereas an insert is read
 * in place as part of the current module.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include <string>

#include "LoaderFixture.h"

TEST_F(LoaderTest, IncludedFilesLoadOnceBreadthFirst)
{
    // Includes wait in a queue until the current source is parsed. The main text queues a and b; a
    // then adds c behind b, which gives the numbers 2, 3 and 4. Repeated names are dropped, the
    // empty file makes no module, and c is owned by module 1 although a asked for it.
    fs.write("User/a.q", ":INT a 1 :INCLUDE /User/c.q");
    fs.write("User/b.q", ":INT b 2 :INCLUDE /User/a.q");
    fs.write("User/c.q", ":INT c 3");
    fs.write("User/empty.q", "");
    fs.write("User/main.q", "");
    EXPECT_EQ(Load(":INCLUDE /User/a.q :INCLUDE /User/b.q :INCLUDE /User/a.q :INCLUDE /User/empty.q\n"
                   ":INCLUDE /User/main.q",
                   "/User/main.q"),
              0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Dump(),
              "1 /User/main.q owner 1\n"
              "  private KBD IOpath\n  private ARGS IOpath\n  private LCD IOpath\n  private COMM IOpath\n"
              "2 /User/a.q owner 1\n  private a Int\n"
              "3 /User/b.q owner 1\n  private b Int\n"
              "4 /User/c.q owner 1\n  private c Int\n");
}

TEST_F(LoaderTest, IncludesOfALinkedModuleBelongToIt)
{
    // The owner is the module whose load pulled the file in, which is the second one here and not
    // the first of the program.
    fs.write("User/lib.q", ":INT lib 1");
    EXPECT_EQ(Load(":INT a 1"), 0);
    EXPECT_EQ(Load(":INCLUDE /User/lib.q :INT b 2", "second"), 0);
    Module* second = app.FirstModule()->next;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->next, nullptr);
    EXPECT_EQ(second->next->name, "/User/lib.q");
    EXPECT_EQ(second->next->owner, second);
}

TEST_F(LoaderTest, SearchFoldersAreTriedInOrder)
{
    fs.write("User/one/lib.q", ":INT one 1");
    fs.write("User/two/lib.q", ":INT two 2");
    fs.write("User/two/only.q", ":INT only 3");
    // lib.q is in both folders and the first hit wins; only.q is missing from the first, so the
    // search goes on to the second.
    EXPECT_EQ(Load(":SEARCH /User/one :SEARCH /User/two :INCLUDE lib.q :INCLUDE only.q"), 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_NE(Symbol("one"), nullptr);
    EXPECT_EQ(Symbol("two"), nullptr);
    EXPECT_NE(Symbol("only"), nullptr);
    EXPECT_EQ(app.FirstModule()->next->name, "/User/one/lib.q");
    // A name with a folder part is never searched for.
    EXPECT_EQ(Load(":SEARCH /User :INCLUDE two/only.q", "other"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Can't locate file 'two/only.q'");
    // The search list belongs to one call.
    EXPECT_EQ(Load(":INCLUDE lib.q", "third"), 1);
    EXPECT_EQ(Errors(), "ERROR: Can't locate file 'lib.q'\nObject: INCLUDE\nModule: \"third\" 14\n");
}

TEST_F(LoaderTest, IncludedFileThatCannotBeOpenedOrParsed)
{
    const std::string host = fs.write("User/gone.q", ":INT g 1");
    int directives = 0;
    // Removes the file at the second poll, after :INCLUDE has found it but before it is opened.
    // The :ENDIF is there just to cause that poll. The report has no object or module line, since
    // no source is being parsed at that point.
    beforeDirective = [&] {
        if (++directives == 2)
            QFile::remove(QString::fromStdString(host));
    };
    EXPECT_EQ(Load(":INCLUDE /User/gone.q :ENDIF"), 1);
    EXPECT_EQ(Errors(), "ERROR: Can't open file '/User/gone.q'\n");
    beforeDirective = nullptr;
    fs.write("User/bad.q", ":INT 9");
    EXPECT_EQ(Load(":INCLUDE /User/bad.q", "two"), 1);
    EXPECT_EQ(Errors(), "ERROR: Invalid or missing ID\nObject: 9\nModule: \"/User/bad.q\" 6\n");
}

TEST_F(LoaderTest, InsertSplicesTextInPlace)
{
    fs.write("User/part.q", ":INT inserted 1 :FCT g { }");
    // The blank after the file name is used up as its end, so the 26 inserted characters are
    // followed directly by ":FCT f ", which puts f's brace at 26 + 7 = 33. The default scope set
    // by :STATIC 1 holds for the inserted text too, as it is the same module.
    EXPECT_EQ(Load(":STATIC 1 :INSERT /User/part.q :FCT f { } :FOO"), 1);
    // Positions count from the start of the inserted text.
    EXPECT_EQ(Errors(), "ERROR: Unknown directive 'FOO'\nObject: FOO\nModule: \"prog\" 41\n");
    EXPECT_EQ(Dump(),
              "1 prog owner 1\n"
              "  static inserted Int\n  static g Fct\n  static f Fct\n"
              "  item g @23 { }\n  item f @33 { }\n");
}

TEST_F(LoaderTest, InsertErrors)
{
    EXPECT_EQ(Load(":INSERT /User/missing.q"), 1);
    EXPECT_EQ(Errors(), "ERROR: Can't locate file '/User/missing.q'\nObject: INSERT\nModule: \"prog\" 23\n");
    fs.write("User/locked.q", ":INT x 1");
    QFile::setPermissions(QString::fromStdString(fs.path() + "/User/locked.q"), QFileDevice::Permissions());
    // File permissions don't stop the superuser, so the open would succeed and the case can't be
    // tested.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser opens any file";
    EXPECT_EQ(Load(":INSERT /User/locked.q", "two"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Can't open file '/User/locked.q'");
}

TEST_F(LoaderTest, InsertCyclesStop)
{
    fs.write("User/self.q", ":NAMELIST :INSERT /User/self.q");
    EXPECT_EQ(Load(":INSERT /User/self.q"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Recursive insert of '/User/self.q'");
    // A name that ends the file, its blank taken from the text after it.
    fs.write("User/tail.q", ":INSERT /User/tail.q");
    EXPECT_EQ(Load(":INSERT /User/tail.q\n\n:INT x 1", "tail"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Recursive insert of '/User/tail.q'");
    // The cycle is reported for the file that would be entered a second time, x, and not for y,
    // which asks for it.
    fs.write("User/x.q", ":INSERT /User/y.q");
    fs.write("User/y.q", ":INSERT /User/x.q");
    EXPECT_EQ(Load(":INSERT /User/x.q", "two"), 1);
    EXPECT_EQ(FirstError(), "ERROR: Recursive insert of '/User/x.q'");
    // A cycle through other spellings of a name ends at the nesting limit.
    fs.write("User/z.q", ":INSERT /User/./z.q :INSERT /User//z.q");
    EXPECT_EQ(Load(":INSERT /User/z.q", "four"), 1);
    // Only the fixed 26 characters are compared, because the spelling that meets the limit depends
    // on the depth.
    EXPECT_EQ(FirstError().substr(0, 26), "ERROR: Recursive insert of");
    // One file inserted twice in a row is no cycle.
    fs.write("User/n.q", ":NAMELIST ");
    // The first insert is read to its end before the second begins, so the text amounts to
    // ":NAMELIST a :NAMELIST b".
    EXPECT_EQ(Load(":INSERT /User/n.q a :INSERT /User/n.q b", "three"), 0);
    EXPECT_NE(Symbol("b"), nullptr);
}

TEST_F(LoaderTest, PrintShowsTextsWhileLoading)
{
    // Double quotes are left out of the output and \n inside them becomes a line feed, but other
    // delimiters are shown along with the text. A :PRINT with nothing after it shows nothing.
    EXPECT_EQ(Load(":PRINT \"Loading\\n\" :PRINT /a b/ :PRINT (c) :PRINT"), 0);
    EXPECT_EQ(Shown(), "Loading\n/a b/(c)");
    EXPECT_EQ(Load(":PRINT \"never closed", "two"), 1);
    EXPECT_EQ(Errors(), "ERROR: Missing delimiter. Start=\", stop=\"\nObject: PRINT\nModule: \"two\" 20\n");
}

TEST_F(LoaderTest, StaticSetsTheDefaultScopeOfOneModule)
{
    fs.write("User/inc.q", ":INT i 1");
    // Any number but 0 switches the default to static, as 7 does for d. An explicit PUB overrides
    // it for b, and the included file starts with its own default, so i is private.
    EXPECT_EQ(Load(":STATIC 1 :INT a 1 PUB b 2 :STATIC 0 :INT c 3 :STATIC 7 :INT d 4 :INCLUDE /User/inc.q"), 0);
    EXPECT_EQ(Dump(),
              "1 prog owner 1\n"
              "  static a Int\n  static d Int\n"
              "  private c Int\n"
              "  private KBD IOpath\n  private ARGS IOpath\n  private LCD IOpath\n  private COMM IOpath\n"
              "  public b Int\n"
              "2 /User/inc.q owner 1\n  private i Int\n");
    // Without a number the argument is 0 and the next directive is read.
    EXPECT_EQ(Load(":STATIC 1 :STATIC :INT e 5", "two"), 0);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(app.FirstModule()->next->next->privateSyms.Get(0)->name, "e");
}

TEST_F(LoaderTest, ProgressValueAndCharacter)
{
    fs.write("User/inc.q", ":INT i 1");
    // The whole value is kept in the program, but its low byte, 0x2E, is the character shown: a
    // point for the main text and one for the include.
    EXPECT_EQ(Load(":PROGRESS 0x30202E :INCLUDE /User/inc.q"), 0);
    EXPECT_EQ(app.Progress(), 0x30202E);
    EXPECT_EQ(Shown(), "..");   // one per parsed source
    EXPECT_EQ(Load(":INT later 1", "two"), 0);
    EXPECT_EQ(Shown(), "..");   // the character belongs to one call
}

TEST_F(LoaderTest, ConditionalSections)
{
    EXPECT_EQ(Load(":INT PUB shared 1 :INT hidden 2"), 0);
    // A name with a colon asks for a directive, one without for a built-in word or a public
    // symbol; hidden is private, so f is skipped. Skipping does not count nested sections: the
    // first :endIF ends the outer one, d is loaded, and the :ENDIF left over is ignored. Comments
    // are not recognised while skipping either, so the :ENDIF inside one ends the last section and
    // i is loaded.
    EXPECT_EQ(Load(":IFDEF :STRUCT :INT a 1 :ENDIF\n"
                   ":IFNDEF :STRUCT :INT b 2 :IFDEF nothing :INT c 3 :endIF :INT d 4 :ENDIF\n"
                   ":IFDEF shared :INT e 5 :ENDIF\n"
                   ":IFDEF hidden :INT f 6 :ENDIF\n"
                   ":IFNDEF PRINT :INT g 7 :ENDIF\n"
                   ":IFDEF :NOSUCH :INT h 8 /* :ENDIF */ :INT i 9",
                   "two"),
              0);
    EXPECT_EQ(Errors(), "");
    for (const char* name : {"a", "d", "e", "i"})
        EXPECT_NE(Symbol(name), nullptr) << name;
    for (const char* name : {"b", "c", "f", "g", "h"})
        EXPECT_EQ(Symbol(name), nullptr) << name;
    // The search for :ENDIF reads to the end of the text, so the position is its full length, 23.
    EXPECT_EQ(Load(":IFDEF nothing :INT x 1", "three"), 1);
    EXPECT_EQ(Errors(), "ERROR: Missing :ENDIF\nObject: nothing\nModule: \"three\" 23\n");
}

TEST_F(LoaderTest, IgnoredWordsSkipToTheNextDirective)
{
    // The arguments are passed over up to the next colon, so the x after :CODE never becomes a
    // symbol. An :ENDIF without an open section is accepted in the same way.
    EXPECT_EQ(Load(":DATA 1 2 :CODE x :NAMES y z :PUBCOUNT 3 :PRIVCOUNT 4 :STATCOUNT 5 :LOCAL 6 "
                   ":ENDIF :INT a 1"),
              0);
    EXPECT_EQ(Errors(), "");
    EXPECT_NE(Symbol("a"), nullptr);
    EXPECT_EQ(Symbol("x"), nullptr);
}
