// The graphics keywords and the ports under them, fed numbers no program
// would choose (not-a-number, infinities, huge and tiny values) and image
// blocks of any bytes. The input is a series of steps, at most kMaxSteps:
//   byte 0: the keyword (its value modulo the 44 graphics keywords)
//   byte 1: bit 0 gives points and rectangles as a double array (holding
//           the first n % 5 numbers) instead of numbers, and the output
//           rectangles of GWIGET and GSCGET an array of n % 6 elements; bits
//           1 to 7 are n, the length of the text or image block
//   then eight doubles (raw bytes in host order) for the operands, then the
//   block's n bytes.
// A short input ends the series; missing bytes read as zero. Every input
// starts on port 0 with all ports back at their start state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteReader.h"
#include "FuzzSupport.h"
#include "graphics/DispManager.h"
#include "values/AppStop.h"
#include "program/QelApp.h"
#include "os/QelOS.h"
#include "values/QelCharArray.h"
#include "values/QelTypedArrays.h"
#include "values/Stack.h"

namespace {

constexpr int kMaxSteps = 64;

using Keyword = void (DispManager::*)(Stack&);

// What a keyword pops, so that each step reaches its keyword's work.
enum class Operands { None, Number, TwoNumbers, Point, Rect, KindRect, PointRect, Plot, Text, Image, Output };

struct Step {
    Keyword keyword;
    Operands operands;
};

constexpr Step kSteps[] = {
    {&DispManager::ALPHA, Operands::Number},       {&DispManager::GETALPHA, Operands::None},
    {&DispManager::DISPUPDATE, Operands::Number},  {&DispManager::GTMODE, Operands::Number},
    {&DispManager::GTMDGET, Operands::None},       {&DispManager::BACKLIGHT, Operands::Number},
    {&DispManager::ISBACKLIGHT, Operands::None},   {&DispManager::CONTRAST, Operands::Number},
    {&DispManager::GETCONTRAST, Operands::None},   {&DispManager::GSTATUS, Operands::None},
    {&DispManager::GSETPORT, Operands::Number},    {&DispManager::GGETPORT, Operands::None},
    {&DispManager::GSHOWPORT, Operands::Number},   {&DispManager::GRAPH, Operands::Number},
    {&DispManager::GETGRAPH, Operands::None},      {&DispManager::GHEIGHT, Operands::None},
    {&DispManager::GWIDTH, Operands::None},        {&DispManager::GWINDOW, Operands::Rect},
    {&DispManager::GWIGET, Operands::Output},      {&DispManager::GINIT, Operands::None},
    {&DispManager::GMODE, Operands::Number},       {&DispManager::GMDGET, Operands::None},
    {&DispManager::GSCALE, Operands::Rect},        {&DispManager::GSCGET, Operands::Output},
    {&DispManager::GRMOVE, Operands::Point},       {&DispManager::GMOVE, Operands::Point},
    {&DispManager::GWHERE, Operands::None},        {&DispManager::GRDRAW, Operands::Point},
    {&DispManager::GDRAW, Operands::Point},        {&DispManager::GPLOT, Operands::Plot},
    {&DispManager::GICON, Operands::Number},       {&DispManager::GCLEAR, Operands::None},
    {&DispManager::GBOX, Operands::KindRect},      {&DispManager::GSHIFT, Operands::PointRect},
    {&DispManager::GISIZE, Operands::Rect},        {&DispManager::GIGET, Operands::Image},
    {&DispManager::GIPUT, Operands::Image},        {&DispManager::GPGET, Operands::Point},
    {&DispManager::GPPUT, Operands::Point},        {&DispManager::GSCROLL, Operands::TwoNumbers},
    {&DispManager::GLABEL, Operands::Text},        {&DispManager::GLSIZE, Operands::Text},
    {&DispManager::GLORG, Operands::Number},       {&DispManager::GLDIR, Operands::Number},
};
constexpr std::size_t kStepCount = sizeof kSteps / sizeof kSteps[0];
static_assert(kStepCount == 44, "every graphics keyword");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vell::fuzz;
    Stack& stack = Program().OperandStack();
    DispManager& disp = OS().Service<DispManager>();
    stack.Push(0L);
    disp.GSETPORT(stack);
    PortsAtStart();

    ByteReader in(data, size);
    for (int n = 0; n < kMaxSteps && !in.AtEnd(); ++n) {
        const Step& step = kSteps[in.Byte() % kStepCount];
        const uint8_t shape = in.Byte();
        const bool asArray = shape & 1u;
        const unsigned length = shape >> 1;
        double numbers[8];
        for (double& d : numbers)
            d = in.Double();

        // Filled byte by byte: the array's text constructor copies from no
        // storage at all for an empty text.
        QelCharArray text(length);
        for (const char c : in.Bytes(length))
            text.AppendLong(static_cast<unsigned char>(c));
        QelDoubleArray xs(8), ys(8), operands(8), output(length % 6);
        for (int i = 0; i < 8; ++i) {
            xs.AppendDouble(numbers[i]);
            ys.AppendDouble(numbers[7 - i]);
        }
        xs.SetReady(length % 9);
        // Points and rectangles as an array may hold too few values.
        for (unsigned i = 0; i < length % 5; ++i)
            operands.AppendDouble(numbers[i]);
        auto pushValues = [&](int count) {
            if (asArray)
                stack.Push(operands.This());
            else
                for (int i = 0; i < count; ++i)
                    stack.Push(numbers[i]);
        };
        try {
            switch (step.operands) {
            case Operands::None: break;
            case Operands::Number: stack.Push(numbers[0]); break;
            case Operands::TwoNumbers: stack.Push(numbers[0]); stack.Push(numbers[1]); break;
            case Operands::Point: pushValues(2); break;
            case Operands::Rect: pushValues(4); break;
            case Operands::KindRect: stack.Push(numbers[7]); pushValues(4); break;
            case Operands::PointRect:
                stack.Push(numbers[6]);
                stack.Push(numbers[7]);
                pushValues(4);
                break;
            case Operands::Plot:
                stack.Push(numbers[7]);
                stack.Push(xs.This());
                stack.Push(ys.This());
                break;
            case Operands::Text: stack.Push(text.This()); break;
            case Operands::Image: stack.Push(text.This()); pushValues(4); break;
            case Operands::Output:
                if (asArray)
                    stack.Push(output.This());
                break;
            }
            (disp.*step.keyword)(stack);
        } catch (const AppStop&) {
            // A fatal run-time error ends the keyword as it ends a program.
        }
        stack.Flush();
    }
    // Every batch a step opened is closed again.
    stack.Push(2L);
    disp.DISPUPDATE(stack);
    stack.Flush();
    return 0;
}
