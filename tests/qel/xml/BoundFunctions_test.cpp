// Functions bound to nodes: when they run, what they are given and what
// comes back; what happens when they fail or change the tree under a walk.
#include "XmlFixture.h"
#include <chrono>
#include <thread>

#include "device/QelThread.h"

TEST_F(XmlFixture, FunctionsRunWithTheNodesIdAndText)
{
    Run(":CHAR trail[200] \"\"\n:CHAR v[20] \"5\"\n"
        ":FCT note { \"%d:\" trail SPRINT }\n"
        ":FCT twice { \"r\" SWAP SPRINT \"R\" trail SPRINT DROP }\n"
        ":FCT mark { \"!\" SWAP SPRINT \"W\" trail SPRINT DROP }\n"
        ":FCT letters { \"rh\" SWAP SPRINT }\n"
        ":XML doc { <n id=1 oncic=note><a id=2 addr=v onread=note read=twice write=mark onwrite=note>.</a>"
        "<b attrf=letters>1</b></n> }\n"
        ":FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    // The letters function made b hidden and read-only.
    EXPECT_EQ(doc.FindNode("n b")->Attributes().access, 1);
    EXPECT_FALSE(doc.FindNode("n b")->IsVisible());

    CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("trail")))).Set("");
    app->OperandStack().Push(42L);
    EXPECT_EQ(Exec(doc, "<n><a>?</a></n>"), "<n><a>\"5\"r</a></n>");
    EXPECT_EQ(Text("trail"), "2:R");
    Exec(doc, "<n><a>x</a></n>");
    // write changes the text before the variable gets it; then onwrite,
    // then n's changed function with n's own id.
    EXPECT_EQ(Text("v"), "x!");
    EXPECT_EQ(Text("trail"), "2:R2:RW2:1:");
    // The program's stack is as it was: what the functions left is gone.
    EXPECT_EQ(Numbers(), std::vector<long>{42});
}

// A document declared without text defines from tag text assigned to it
// once a program has worked on it, but only while a program is active: with
// none, the text only queries and sets, and a tag naming no node fails.
TEST_F(XmlFixture, AssignedTextDefinesOnlyWhileAProgramIsActive)
{
    Run(":CHAR trail[50] \"\"\n:FCT note { \"%d \" trail SPRINT }\n:XML doc\n"
        ":FCT main { \"{ <a id=3 onwrite=note>1</a> }\" doc = }\n");
    XMLInfo& doc = Doc("doc");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Text("trail"), "3 ");
    os->SetActiveSys(nullptr);
    EXPECT_FALSE(doc.SetValue("<a id=4 onwrite=note>2</a>"));
    EXPECT_NE(doc.Reply().find("Can't find tag 'a'"), std::string::npos) << doc.Reply();
    EXPECT_EQ(Text("trail"), "3 ");
    os->SetActiveSys(app.get());
    EXPECT_TRUE(doc.SetValue("<a id=4 onwrite=note>2</a>"));
    EXPECT_EQ(Text("trail"), "3 4 ");
}

// A function that keeps a pointer to the CHAR array its text came in can
// use it after the call: the array is still there, with the call's text
// until a later call hands its own over in it.
TEST_F(XmlFixture, AKeptTextArrayOutlivesItsCall)
{
    Run(":CHAR v[20] \"5\"\n:CHAR out[100] \"\"\n:CHAR seen[100] \"\"\n:PTR keep keep\n"
        ":FCT grab { DUP &keep PTRSET \"r\" SWAP SPRINT }\n"
        ":XML doc { <a><b addr=v read=grab>.</b></a> }\n"
        ":FCT main { out \"<a><b>?</b></a>\" doc XMEXEC DROP \"+\" keep SPRINT keep seen SPRINT\n"
        "  \"7\" &v = out \"<a><b>?</b></a>\" doc XMEXEC DROP \"|\" seen SPRINT keep seen SPRINT }\n");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Text("seen"), "\"5\"r+|\"7\"r");
}

// A node bound to a pointer that holds a function freed since reads as
// one bound to nothing: the function made after it (mostly where the freed
// one lay) does not run in its place.
TEST_F(XmlFixture, AFunctionFreedSinceItWasBoundRunsNothing)
{
    Run(":CHAR v[20] \"5\"\n:CHAR out[100] \"\"\n:PTR f 0\n:LONG ran 0\n"
        ":CHAR s1[30] \"DROP 1 &ran =\"\n:CHAR s2[30] \"DROP 2 &ran =\"\n"
        ":XML doc { }\n"
        ":FCT main { s1 COMPILE DROP DUP &f = doc XMCLEAR out \"<a><b addr=v read=f>.</b></a>\" 0 doc XMLOAD DROP\n"
        "  FREE s2 COMPILE DROP DROP out \"<a><b>?</b></a>\" doc XMEXEC DROP }\n");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Long("ran"), 0);
}

TEST_F(XmlFixture, ChangesReachEveryAncestorWithTheChangedNodesId)
{
    Run(":CHAR trail[200] \"\"\n:LONG flag 0\n:FCT note { \"%d \" trail SPRINT }\n"
        ":XML doc { <r id=9 oncic=note><m id=8><s id=7 oncic=note toggle=n/y addr=flag>.</s></m></r> }\n"
        ":FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("trail")))).Set("");
    XMLNode* s = doc.FindNode("r m s");
    EXPECT_TRUE(s->ExecEditFct());
    EXPECT_EQ(Long("flag"), 1);
    EXPECT_EQ(Text("trail"), "7 7 ");
    // "." runs no changed function, even when something inside changed.
    CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("trail")))).Set("");
    Exec(doc, "<r><m><s>n</s></m>.</r>");
    EXPECT_EQ(Text("trail"), "7 ");
}

TEST_F(XmlFixture, RevertRemovesNodesAddedSinceTheCapture)
{
    Run(":CHAR trail[200] \"\"\n:FCT note { \"%d \" trail SPRINT }\n"
        ":XML doc { <n id=3 oncic=note><a>1</a></n> }\n:FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    XMLNode* n = doc.FindNode("n");
    n->CaptureValue();
    Exec(doc, "<n><a>2</a><b>new</b></n>", true);
    XMLNode* b = doc.FindNode("n b");
    EXPECT_TRUE(b->IsAlien());
    doc.RevertThis(b);
    EXPECT_NE(doc.FindNode("n b"), nullptr);
    CharArrayAdapter(static_cast<QelCharArray*>(IsArray(Symbol("trail")))).Set("");
    doc.RevertThis(n);
    EXPECT_EQ(Reply(doc), "<n><a>1</a></n>");
    EXPECT_EQ(Text("trail"), "3 3 ");
}

TEST_F(XmlFixture, AFatalErrorInAFunctionEndsTheRunNotTheProgram)
{
    Run(":FCT bad { 1 CALL }\n:XML doc { <a><b write=bad>1</b></a> }\n:LONG n 9\n:CHAR out[100] \"\"\n"
        ":FCT main { out \"<a><b>2</b></a>\" doc XMEXEC &n = }\n");
    EXPECT_EQ(Long("n"), 0);
    EXPECT_EQ(Doc("doc").Reply(), "Exception Thrown at root - a - b - ");
    EXPECT_EQ(types.back(), rtFatal);
}

TEST_F(XmlFixture, PowerOffDuringAFunctionIsNotSwallowed)
{
    // The simulator's stop signal must unwind the whole OS, through the run
    // of tag text that called the function.
    Build(":FCT spin { LOOP ENDLOOP }\n:XML doc { <a onread=spin>1</a> }\n:CHAR out[10] \"\"\n"
          ":FCT main { out \"?\" doc XMEXEC }\n");
    int signal = 0;
    std::thread runner([&] {
        try {
            app->Run();
        } catch (int s) {
            signal = s;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    thread.stopQel(0);
    runner.join();
    EXPECT_EQ(signal, QelStopSignal);
}

TEST_F(XmlFixture, FunctionsThatRemoveNodesDuringAWalkLeaveNothingDangling)
{
    Run(":XML doc { <a><b>1</b><c>2</c></a><d>3</d> }\n:CHAR out[200] \"\"\n"
        ":LONG once 0\n"
        ":FCT cut { DROP once 0 == IF 1 &once = out \"a\" doc XMREMOVE DROP THEN }\n"
        ":FCT wipe { DROP DROP doc XMCLEAR }\n"
        ":FCT main { }\n");
    XMLInfo& doc = Doc("doc");
    // A read function of b removes b's parent while the tree is being
    // prepared, and c after it is never reached from the removed node.
    BindFunction(*doc.FindNode("a b"), &NodeAttrExtra::onReadFct, Symbol("cut"));
    EXPECT_EQ(Reply(doc), "<d>3</d>");
    // A write function clears the whole object while its own node is set.
    doc.SetValue("<a><b>1</b></a><d>3</d>");
    BindFunction(*doc.FindNode("a b"), &NodeAttrExtra::writeFct, Symbol("wipe"));
    EXPECT_EQ(Exec(doc, "<a><b>2</b></a><d>4</d>"), "ERROR: Can't find tag 'd'\n");
    EXPECT_EQ(doc.SValue(false), "");
}
