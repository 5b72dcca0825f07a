// The PRINT format interpreter: the input's first line is the format, its
// second line picks the stack items below it (see FuzzValues.h), the first
// pick deepest. A second line starting with '@' prints into a device file
// instead of a buffer, through the write-side conversion chain written
// before a '|' ("@E|ln"). The format is also run once through FormattedOut, the
// one-value form other subsystems use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "FuzzValues.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "io/FormatOut.h"

namespace {
const char* const kOutputFile = "/User/out.txt";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vell::fuzz;
    const Split input = SplitFirstLine(data, size);
    std::string picks = SplitFirstLine(reinterpret_cast<const uint8_t*>(input.rest.data()), input.rest.size()).head;
    const bool toFile = !picks.empty() && picks[0] == '@';
    if (toFile)
        picks.erase(0, 1);
    const std::string chain = toFile ? TakeChain(picks) : std::string();

    {
        QelApp& program = Program();
        ValueSet values;
        Stack& stack = program.OperandStack();
        BufferPath buffer;
        FilePath file;
        IOPath* output = &buffer;
        if (toFile && file.Open(kOutputFile, 6, chain.c_str(), ""))
            output = &file;
        try {
            values.PushPicks(stack, picks);
            stack.Push(values.Text(input.head));
            PrintFromStack(stack, output);
        } catch (const AppStop&) {
            // A fatal run-time error ends PRINT as it ends the program.
        }
        stack.Flush();
        try {
            FormattedOut(values.Make(qtDouble), input.head);
        } catch (const AppStop&) {
        }
    }
    if (toFile)
        RemoveDeviceFile(kOutputFile);
    return 0;
}
