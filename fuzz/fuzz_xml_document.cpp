// XML documents bound to a program's variables and functions: tag-text runs
// in both modes, the XM keywords, list-box node actions and lines, the
// browser, STRUCT values set from tag text and READLINE into a document.
// The input's first line is a script of blank-separated steps; each step
// that needs a text takes the next line of the rest of the input (a step
// ending in "*" takes all the lines left):
//   D define run   Q XMEXEC   L XMLOAD   I<text,path> XMINSERT   Y assign text
//   G<path> XMGETVAL   S<text,path> XMSETVAL   c<text,path> XMSETCVAL
//   C<path> XMCAPTURE  R<path> XMREVERT   H<path> XMCHANGED   N<path> XMNODES
//   A<letters,path> XMSETATTR   T<path> XMSETSTATE (state, flags: the digits)
//   E<path> XMEDITABLE   V<path> XMVISIBLE   F<path> XMFIND   X<path> XMREMOVE
//   P<path,path> XMREPLACE from the second document   K XMCLEAR
//   O<path> node action 160 + the digit   W<path> list lines (flags: the digits)
//   B XMVIEW (flags: the digits)
//   Z STRUCT value from tag text   s XMEXEC on the STRUCT   U READLINE
// Before each step a few Escape keys wait, so that a dialog the step opens
// (the browser, the value editor of edit=-1) ends at once.
// The program declares numbers, arrays, STRUCTs, texts and functions that
// tag options may bind (nop, mark, letters, wipe, cut, bad; see kProgram);
// its variables and both documents are set afresh before each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzValues.h"
#include "compiler/Fct.h"
#include "device/KeyboardFunctions.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "io/BufferPath.h"
#include "iowords/QelIOManager.h"
#include "values/JStrings.h"
#include "values/UserStruct.h"
#include "xmlwords/QelAppXML.h"
#include "xml/XMLInfo.h"
#include "xmlwords/XmlServices.h"

namespace {

const char* const kProgram =
    ":LONG n 5\n:DOUBLE d 1.5\n:CHAR word[16] \"w\"\n:INT vals[4] { 1 2 3 4 }\n"
    ":PTR levels[3] { \"lo\" \"mid\" \"hi\" }\n"
    ":STRUCT pt { :INT x 0 :INT y 0 }\n:STRUCT box { :CHAR name[8] \"b\" :pt corner :pt path[2] }\n"
    ":box rec { }\n:pt pts[3] { {1 2} {3 4} }\n"
    ":XML doc { }\n:XML other { }\n:CHAR out[64] \"\"\n:LONG once 0\n"
    ":FCT nop { }\n"
    ":FCT mark { \"!\" SWAP SPRINT DROP }\n"
    ":FCT letters { \"rhC\" SWAP SPRINT }\n"
    ":FCT wipe { once 0 == IF 1 &once = doc XMCLEAR THEN }\n"
    ":FCT cut { once 0 == IF 1 &once = out \"a\" doc XMREMOVE DROP THEN }\n"
    ":FCT bad { 1 CALL }\n"
    ":FCT restore { 5 &n = 1.5 &d = 0 &once = 4 vals SETREADY DROP 2 pts SETREADY DROP }\n"
    ":FCT main { }\n";

constexpr int kMaxSteps = 48;

QelApp& DocumentProgram()
{
    static std::unique_ptr<QelApp> program;
    if (!program) {
        InstallXmlServices();
        vell::fuzz::OS().SetActiveSys(nullptr);
        program = std::make_unique<QelApp>(vell::fuzz::Services());
        BufferPath source{std::string(kProgram)};
        if (!program->Build("_main_", &source))
            std::abort();
    }
    vell::fuzz::OS().SetActiveSys(program.get());
    program->OperandStack().Flush();
    return *program;
}

QelPtr Symbol(QelApp& program, const char* name)
{
    QelPtr value;
    program.SearchPrivPub(name, value);
    return value;
}

// The texts of the input, one line each.
class Texts {
public:
    explicit Texts(const std::string& rest)
    {
        std::istringstream lines(rest);
        for (std::string line; std::getline(lines, line);)
            lines_.push_back(line);
    }
    std::string Next(bool all)
    {
        if (next_ >= lines_.size())
            return {};
        if (!all)
            return lines_[next_++];
        std::string text;
        for (; next_ < lines_.size(); ++next_)
            text += lines_[next_] + "\n";
        return text;
    }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

int Digits(const std::string& step)
{
    return std::atoi(step.c_str() + 1);
}

void RunStep(const std::string& step, Texts& texts, QelApp& program, vell::fuzz::ValueSet& values)
{
    Stack& stack = program.OperandStack();
    QelAppXML& keywords = program.Manager<QelAppXML>();
    const bool all = step.back() == '*';
    const QelPtr doc = Symbol(program, "doc");
    const QelPtr out = Symbol(program, "out");
    XMLInfo& info = *AsXMLInfo(doc);
    // Pushes the operands named, then the document.
    const auto push = [&](std::initializer_list<QelPtr> items) {
        for (const QelPtr& item : items)
            stack.Push(item);
    };
    const auto text = [&] { return values.Text(texts.Next(all)); };
    switch (step[0]) {
    case 'D': {
        XMLProcess process(&program);
        info.Execute(texts.Next(all), process, nullptr);
        break;
    }
    case 'Q': push({out, text(), doc}); keywords.XMEXEC(); break;
    case 'L': push({out, text()}); stack.Push(0L); stack.Push(doc); keywords.XMLOAD(); break;
    case 'I': {
        const QelPtr body = text();
        push({out, body});
        stack.Push(0L);
        push({text(), doc});
        keywords.XMINSERT();
        break;
    }
    case 'Y': info.SetValue(texts.Next(all)); break;
    case 'G': push({out, text(), doc}); keywords.XMGETVAL(); break;
    case 'S': {
        const QelPtr value = text();
        push({value, text(), doc});
        keywords.XMSETVAL();
        break;
    }
    case 'c': {
        const QelPtr value = text();
        push({value, text(), doc});
        keywords.XMSETCVAL();
        break;
    }
    case 'C': push({text(), doc}); keywords.XMCAPTURE(); break;
    case 'R': push({text(), doc}); keywords.XMREVERT(); break;
    case 'H': push({text(), doc}); keywords.XMCHANGED(); break;
    case 'N': push({out, text(), doc}); keywords.XMNODES(); break;
    case 'A': {
        const QelPtr letters = text();
        push({letters, text(), doc});
        keywords.XMSETATTR();
        break;
    }
    case 'T':
        stack.Push(static_cast<long>(Digits(step) % 4));
        stack.Push(static_cast<long>(Digits(step) / 4));
        push({text(), doc});
        keywords.XMSETSTATE();
        break;
    case 'E': push({text(), doc}); keywords.XMEDITABLE(); break;
    case 'V': push({text(), doc}); keywords.XMVISIBLE(); break;
    case 'F': push({text(), doc}); keywords.XMFIND(); break;
    case 'X': push({text(), doc}); keywords.XMREMOVE(); break;
    case 'P': {
        const QelPtr from = text();
        push({from, Symbol(program, "other"), text(), doc});
        keywords.XMREPLACE();
        break;
    }
    case 'K': stack.Push(doc); keywords.XMCLEAR(); break;
    case 'O': {
        XMLNode* node = info.FindNode(texts.Next(all));
        info.DoOpCode(node, 160 + Digits(step) % 8);
        break;
    }
    case 'W': {
        JStrings lines;
        info.SetDefaults("", Digits(step), texts.Next(all));
        info.WriteToList(lines);
        break;
    }
    case 'B':
        push({values.Text("t")});
        stack.Push(static_cast<long>(Digits(step)));
        stack.Push(doc);
        keywords.XMVIEW();
        break;
    case 'Z': {
        std::string reply;
        auto* rec = static_cast<UserStruct*>(static_cast<ComplexObject*>(Symbol(program, "rec").ptr));
        rec->SetValueXML(texts.Next(all), reply);
        break;
    }
    case 's': push({out, text(), Symbol(program, "rec")}); keywords.XMEXEC(); break;
    case 'U': {
        BufferPath line(texts.Next(all));
        stack.Push(doc);
        stack.Push(QelPtr(qtIOPath, static_cast<IOPath*>(&line)));
        program.Manager<QelIOManager>().READLINE();
        break;
    }
    default: break;
    }
    stack.Flush();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    kbd_flush();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vell::fuzz;
    const Split input = SplitFirstLine(data, size);
    QelApp& program = DocumentProgram();
    if (Fct* restore = static_cast<Fct*>(Symbol(program, "restore").ptr))
        program.JumpFct(restore);
    program.OperandStack().Flush();
    AsXMLInfo(Symbol(program, "doc"))->Clear();
    AsXMLInfo(Symbol(program, "other"))->SetValue("<a>1<b>2</b></a><z>9</z>");

    ValueSet values;
    Texts texts(input.rest);
    std::istringstream script(input.head);
    std::string step;
    for (int n = 0; n < kMaxSteps && script >> step; ++n) {
        kbd_flush();
        for (int k = 0; k < 4; ++k)
            put_key(27);
        try {
            RunStep(step, texts, program, values);
        } catch (const AppStop&) {
            // A fatal run-time error ends the keyword as it ends the program.
            program.OperandStack().Flush();
        }
    }
    kbd_flush();
    // The documents' nodes go with the input that made them: an input that
    // ends holding more blocks than it found costs a second run and a leak
    // scan.
    AsXMLInfo(Symbol(program, "doc"))->Clear();
    AsXMLInfo(Symbol(program, "other"))->Clear();
    return 0;
}
