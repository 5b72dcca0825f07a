// The ENTER format interpreter: the input's first line is the format, its
// second line picks the variables below it (see FuzzValues.h), the first pick
// deepest, and the rest is the text entered. A second line starting with
// '@' reads the text from a device file, through the read-side conversion
// chain written before a '|' ("@e|ld"); one starting with '!' enters it from
// the keyboard, the line editor handing over the whole text as the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "FuzzValues.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "io/FormatIn.h"
#include "console/KBDPath.h"
#include "io/PathAccess.h"

namespace {
const char* const kInputFile = "/User/in.txt";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vell::fuzz;
    const Split first = SplitFirstLine(data, size);
    const Split second = SplitFirstLine(reinterpret_cast<const uint8_t*>(first.rest.data()), first.rest.size());
    std::string picks = second.head;
    const char source = picks.empty() ? 0 : picks[0];
    if (source == '@' || source == '!')
        picks.erase(0, 1);
    const std::string chain = source == '@' ? TakeChain(picks) : std::string();

    {
        QelApp& program = Program();
        ValueSet values;
        Stack& stack = program.OperandStack();
        BufferPath buffer(second.rest);
        FilePath file;
        KBDPath keyboard;
        IOPath* input = &buffer;
        if (source == '@') {
            WriteDeviceFile(kInputFile, second.rest);
            if (file.Open(kInputFile, 1, "", chain.c_str()))
                input = &file;
        } else if (source == '!') {
            keyboard.Open();
            input = &keyboard;
        }
        const LineEditor editor = [&second](IOPath* line) {
            PathBinWrite(line, second.rest.data(), static_cast<long>(second.rest.size()));
            return true;
        };
        try {
            values.PushPicks(stack, picks);
            stack.Push(values.Text(first.head));
            EnterFromStack(stack, input, editor);
        } catch (const AppStop&) {
            // A fatal run-time error ends ENTER as it ends the program.
        }
        stack.Flush();
    }
    if (source == '@')
        RemoveDeviceFile(kInputFile);
    return 0;
}
