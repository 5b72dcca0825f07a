// The binary record keywords: BENTER reads each picked item (see
// FuzzValues.h; a pointer array is a record of its elements) from the record
// bytes, and BPRINT writes what it read to a second path. The input's first
// line is the picks, one item a pick, each entered and printed in turn; the
// rest is the record bytes. A picks line starting with '@' reads the bytes
// from a device file, through the read-side conversion chain written before
// a '|' ("@e|lLp").
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "FuzzValues.h"
#include "values/AppStop.h"
#include "program/BinaryRecords.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"

namespace {
const char* const kRecordFile = "/User/record.bin";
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
    std::string picks = input.head;
    const bool fromFile = !picks.empty() && picks[0] == '@';
    if (fromFile)
        picks.erase(0, 1);
    const std::string chain = fromFile ? TakeChain(picks) : std::string();
    if (picks.size() > ValueSet::kMaxPicks)
        picks.resize(ValueSet::kMaxPicks);

    {
        QelApp& program = Program();
        Stack& stack = program.OperandStack();
        ValueSet values;
        BufferPath buffer(input.rest);
        FilePath file;
        IOPath* record = &buffer;
        if (fromFile) {
            WriteDeviceFile(kRecordFile, input.rest);
            if (file.Open(kRecordFile, 1, "", chain.c_str()))
                record = &file;
        }
        BufferPath written;
        for (const char pick : picks) {
            try {
                values.PushPicks(stack, std::string(1, pick));
                stack.Dup();
                stack.Push(qtIOPath, record);
                BinaryEnter(stack);
                stack.PopLongInt();
                stack.Push(qtIOPath, &written);
                BinaryPrint(stack);
                stack.PopLongInt();
            } catch (const AppStop&) {
                // A fatal run-time error (a record nested too deep) ends the
                // keyword as it ends the program.
            }
            stack.Flush();
        }
    }
    if (fromFile)
        RemoveDeviceFile(kRecordFile);
    return 0;
}
