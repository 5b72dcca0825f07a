// The charts under a real-time graph's plot, given definitions as a
// definition file or RTGDEF may hand them over (taken as they are, no range
// check) and data no program would choose: not-a-number, infinities, huge
// and tiny values, times out of order. The input is:
//   byte 0: bit 0 a strip chart (else an XY chart), bit 1 range-check the
//           definition first
//   eight doubles (raw bytes in host order): shown time, kept time, X min,
//   max and increment, Y min, max and increment; then two bytes: the X and
//   Y scaling options (as signed bytes)
//   then steps, at most kMaxSteps: byte 0 the operation (modulo
//   kOperations), byte 1 a small signed number n, then four doubles a b c d.
// A short input ends the series; missing bytes read as zero. Every input
// starts on port 0 with the ports back at their start state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteReader.h"
#include "FuzzSupport.h"
#include "graphics/DispManager.h"
#include "graphics/charts/RTChartInfo.h"
#include "graphics/charts/StripChart.h"
#include "graphics/charts/XYChart.h"
#include "values/NumberConversion.h"

namespace {

constexpr int kMaxSteps = 64;
constexpr int kOperations = 22;

int Int(double v)
{
    return TruncToInt32(v);
}

void Step(RTChartInfo& plot, int op, int n, double a, double b, double c, double d)
{
    RTChart* chart = plot.Chart();
    if (!chart)
        return;
    auto* strip = dynamic_cast<StripChart*>(chart);
    auto* xy = dynamic_cast<XYChart*>(chart);
    switch (op) {
    case 0: chart->ShowData(a, b); break;
    case 1: chart->LogData(a, b); break;
    case 2: chart->ShowData(std::vector<double>{a, b, c}, std::vector<double>{d, a}); break;
    case 3: chart->Pause(a); break;
    case 4: chart->Resume(); break;
    case 5: chart->ScrollHoriz(n); break;
    case 6: chart->ScrollVert(n); break;
    case 7: chart->FlushData(); break;
    case 8: chart->Select(n & 1); break;
    case 9: chart->Paint(); break;
    case 10: plot.ChangeTime(n == 2 ? Int(a) : n); break;
    case 11:
        if (strip)
            strip->TimeRange(a);
        break;
    case 12:
        if (strip)
            strip->DataSize(a);
        break;
    case 13:
        if (xy)
            xy->HidePointer();
        break;
    case 14:
        if (xy) {
            xy->PointerSymbol(static_cast<char>(n));
            xy->DataSymbol(static_cast<GlyphMask>(Int(a)));
        }
        break;
    case 15: chart->Locate(GraphPort(nullptr, n % 11), Int(a), Int(b), Int(c), Int(d)); break;
    case 16: chart->DrawSpace(Int(a), Int(b), Int(c), Int(d)); break;
    case 17: chart->ClearPlot(); break;
    case 18:
        chart->XLimits(a, b);
        chart->YLimits(c, d);
        break;
    case 19:
        chart->GetBottomAxis().QuickSet(a, n);
        chart->AutoScaleY(b, n & 1, n & 2, n & 4);
        break;
    case 20: {
        const DPoint pts[] = {{a, b}, {c, d}};
        if (n & 1)
            chart->Lines(pts, 2);
        else
            chart->Points(pts, 2, static_cast<char>(n));
        break;
    }
    default:
        // The plot rebuilt from its definition, as a graph does after an edit.
        plot.strip = n & 1;
        plot.MakeChart();
        plot.ScaleMe();
        if (plot.Chart())
            plot.Chart()->Locate(GraphPort(nullptr, 0), 0, 63, 232, 7);
        break;
    }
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
    PortsAtStart();

    ByteReader in(data, size);
    const uint8_t flags = in.Byte();
    RTChartInfo plot;
    plot.active = true;
    plot.strip = flags & 1;
    plot.showTime = in.Double();
    plot.saveTime = in.Double();
    plot.xAxis.min = in.Double();
    plot.xAxis.max = in.Double();
    plot.xAxis.inc = in.Double();
    plot.yAxis.min = in.Double();
    plot.yAxis.max = in.Double();
    plot.yAxis.inc = in.Double();
    plot.xAxis.scale = static_cast<int8_t>(in.Byte());
    plot.yAxis.scale = static_cast<int8_t>(in.Byte());
    if (flags & 2)
        plot.RangeCheck();
    plot.MakeChart();
    plot.ScaleMe();
    plot.Chart()->Locate(GraphPort(nullptr, 0), 0, 63, 232, 7);
    plot.Chart()->Paint();

    for (int n = 0; n < kMaxSteps && !in.AtEnd(); ++n) {
        const int op = in.Byte() % kOperations;
        const int small = static_cast<int8_t>(in.Byte());
        const double a = in.Double(), b = in.Double(), c = in.Double(), d = in.Double();
        Step(plot, op, small, a, b, c, d);
    }
    return 0;
}
