// The tag-text reader, directly (XML_Reader) and through the tag-text
// keywords (XMCLIP, XMSKIP, XMUNCLIP, XMREAD, XMLABEL). The input's first
// line is a script of blank-separated steps run against the rest, the
// document:
//   c<name> clip   u unclip   U unclip all   s<name> skip
//   i<name> d<name> t<name> b<name>   read an element as integer, real,
//                                     text, truth value
//   C<name> XMCLIP   S<name> XMSKIP   X XMUNCLIP   L XMLABEL
//   r<name>,<format>  XMREAD into a long, a double and a text (in that
//                     order below the format)
// A script starting with "@" reads the document from a device file.
//
// The reader steps of the script (c u U s i d t b) are then run again on
// fresh copies of the document, with no read-side chain and with the
// line-end one: by a reader made for one read (which reads a copy of the
// text) and by one on the path; both must say the same and leave the path
// in the same place, or the target stops.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <QFile>

#include "FuzzSupport.h"
#include "FuzzValues.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "iowords/QelXml.h"
#include "io/XML_Reader.h"
#include "osapi/StopPoll.h"

namespace {

const char* const kDocumentFile = "/User/doc.xml";
constexpr int kMaxSteps = 64;

void RunStep(const std::string& step, IOPath* document, QelApp& program, vell::fuzz::ValueSet& values)
{
    Stack& stack = program.OperandStack();
    QelXml& keywords = program.Manager<QelXml>();
    const std::string name = step.substr(1);
    XML_Reader* reader = document->XmlReader();
    switch (step[0]) {
    case 'c': reader->Clip(name); break;
    case 'u': reader->Unclip(false); break;
    case 'U': reader->Unclip(true); break;
    case 's': reader->Skip(name); break;
    case 'i': {
        int32_t value = 0;
        reader->Value(name, value);
        break;
    }
    case 'd': {
        double value = 0;
        reader->Value(name, value);
        break;
    }
    case 't': {
        std::string value;
        reader->Value(name, value);
        break;
    }
    case 'b': {
        bool value = false;
        reader->Value(name, value);
        break;
    }
    case 'C':
        stack.Push(values.Text(name));
        stack.Push(QelPtr(qtIOPath, document));
        keywords.XMCLIP();
        break;
    case 'S':
        stack.Push(values.Text(name));
        stack.Push(QelPtr(qtIOPath, document));
        keywords.XMSKIP();
        break;
    case 'X':
        stack.Push(QelPtr(qtIOPath, document));
        keywords.XMUNCLIP();
        break;
    case 'L':
        stack.Push(values.Make(qtCharArray, 16));
        stack.Push(QelPtr(qtIOPath, document));
        keywords.XMLABEL();
        break;
    case 'r': {
        const std::size_t comma = name.find(',');
        values.PushPicks(stack, "lds");
        stack.Push(values.Text(comma == std::string::npos ? "" : name.substr(comma + 1)));
        stack.Push(values.Text(name.substr(0, comma)));
        stack.Push(QelPtr(qtIOPath, document));
        keywords.XMREAD();
        break;
    }
    default: break;
    }
    stack.Flush();
}

// What the reader steps of the script say, and where the path stands and
// what it delivers afterwards.
std::string ReaderSteps(const std::string& script, const std::string& text, const char* chain, bool once)
{
    BufferPath path(text);
    path.SetConvertOut(chain);
    std::ostringstream said;
    {
        StopPoll poll;
        std::unique_ptr<XML_Reader> reader =
            once ? std::make_unique<XML_Reader>(&path, poll) : std::make_unique<XML_Reader>(&path);
        std::istringstream steps(script);
        std::string step;
        for (int n = 0; n < kMaxSteps && steps >> step; ++n) {
            const std::string name = step.substr(1);
            switch (step[0]) {
            case 'c': said << reader->Clip(name); break;
            case 'u': reader->Unclip(false); break;
            case 'U': reader->Unclip(true); break;
            case 's': said << reader->Skip(name); break;
            case 'i': {
                int32_t value = 7;
                said << reader->Value(name, value) << value;
                break;
            }
            case 'd': {
                double value = 7;
                said << reader->Value(name, value) << value;
                break;
            }
            case 't': {
                std::string value = "?";
                said << reader->Value(name, value) << value;
                break;
            }
            case 'b': {
                bool value = false;
                said << reader->Value(name, value) << value;
                break;
            }
            default: break;
            }
            said << '|';
        }
    }
    said << path.GetEmpty() << ',' << path.GetFill() << ':';
    for (short c; (c = path.GetChar()) >= 0;)
        said << static_cast<char>(c);
    return said.str();
}

void CompareOneRead(const std::string& script, const std::string& text)
{
    for (const char* chain : {"", "e"})
        if (ReaderSteps(script, text, chain, true) != ReaderSteps(script, text, chain, false))
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vell::fuzz;
    const Split input = SplitFirstLine(data, size);
    const bool fromFile = !input.head.empty() && input.head[0] == '@';
    {
        QelApp& program = Program();
        ValueSet values;
        BufferPath buffer(input.rest);
        FilePath file;
        IOPath* document = &buffer;
        if (fromFile) {
            QFile host(QString::fromStdString(Folder() + kDocumentFile));
            if (host.open(QIODevice::WriteOnly | QIODevice::Truncate))
                host.write(input.rest.data(), static_cast<qint64>(input.rest.size()));
            host.close();
            if (file.Open(kDocumentFile, 1, "", ""))
                document = &file;
        }
        // The reader the keywords use, made as they make it.
        program.OperandStack().Push(QelPtr(qtIOPath, document));
        program.Manager<QelXml>()._PopPathFatalMakeXMLReader(nullptr);

        std::istringstream script(fromFile ? input.head.substr(1) : input.head);
        std::string step;
        for (int n = 0; n < kMaxSteps && script >> step; ++n) {
            try {
                RunStep(step, document, program, values);
            } catch (const AppStop&) {
                // A fatal run-time error ends the keyword as it ends the program.
                program.OperandStack().Flush();
            }
        }
    }
    if (fromFile)
        RemoveDeviceFile(kDocumentFile);
    CompareOneRead(fromFile ? input.head.substr(1) : input.head, input.rest);
    return 0;
}
