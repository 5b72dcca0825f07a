// The parse-record keywords (PR words) on a path holding delimited data.
// Input lines: the delimiters, the quote characters, the steps, then the
// data. Each step byte runs one keyword:
//   D PRDELIM (the delimiters line)   Q PRQUOTE (the quote line)
//   n PRNEXTLINE   c PRCOUNT   k PRQCOUNT
//   g PRGET: the next byte picks the target (FuzzValues.h), the one after is
//     the item index (a signed byte)
//   l PRLINE: the next byte picks the target
// Any other byte runs the step its value picks. A steps line starting with
// '@' reads the data from a device file, through the read-side conversion
// chain written before a '|' ("@e|nDng s0").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "FuzzValues.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "program/QelAppParseTool.h"

namespace {

const char* const kDataFile = "/User/records.txt";

// At most this many steps an input, so that every input stays quick.
constexpr std::size_t kMaxSteps = 64;

vell::fuzz::Split NextLine(const std::string& text)
{
    return vell::fuzz::SplitFirstLine(reinterpret_cast<const uint8_t*>(text.data()), text.size());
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
    const Split delimiters = SplitFirstLine(data, size);
    const Split quotes = NextLine(delimiters.rest);
    const Split stepsLine = NextLine(quotes.rest);
    std::string steps = stepsLine.head;
    const bool fromFile = !steps.empty() && steps[0] == '@';
    if (fromFile)
        steps.erase(0, 1);
    const std::string chain = fromFile ? TakeChain(steps) : std::string();
    const std::string& records = stepsLine.rest;

    {
        QelApp& program = Program();
        Stack& stack = program.OperandStack();
        QelAppParseTool keywords(program);
        ValueSet values;
        BufferPath buffer(records);
        FilePath file;
        IOPath* path = &buffer;
        if (fromFile) {
            WriteDeviceFile(kDataFile, records);
            if (file.Open(kDataFile, 1, "", chain.c_str()))
                path = &file;
        }
        auto byteAt = [&steps](std::size_t i) { return i < steps.size() ? steps[i] : '\0'; };
        std::size_t done = 0;
        for (std::size_t i = 0; i < steps.size() && done < kMaxSteps; ++i, ++done) {
            static const char kSteps[] = "DQncgkl";
            char step = steps[i];
            if (step == 0 || !std::strchr(kSteps, step))
                step = kSteps[static_cast<unsigned char>(step) % (sizeof kSteps - 1)];
            int execCode = 0;
            try {
                switch (step) {
                case 'D':
                    stack.Push(values.Text(delimiters.head));
                    execCode = 422;
                    break;
                case 'Q':
                    stack.Push(values.Text(quotes.head));
                    execCode = 423;
                    break;
                case 'n': execCode = 424; break;
                case 'g':
                    values.PushPicks(stack, std::string(1, byteAt(++i)));
                    stack.Push(static_cast<long>(static_cast<signed char>(byteAt(++i))));
                    execCode = 425;
                    break;
                case 'l':
                    values.PushPicks(stack, std::string(1, byteAt(++i)));
                    execCode = 426;
                    break;
                case 'c': execCode = 427; break;
                default: execCode = 428; break;
                }
                stack.Push(qtIOPath, path);
                keywords.Execute(execCode);
            } catch (const AppStop&) {
                // A fatal run-time error (a target of the wrong kind) ends
                // the keyword as it ends the program.
            }
            stack.Flush();
        }
    }
    if (fromFile)
        RemoveDeviceFile(kDataFile);
    return 0;
}
