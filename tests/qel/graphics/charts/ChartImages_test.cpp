// Whole pictures of a strip chart and an XY chart, set up as a graph's plot
// sets them up, compared with the PBM images in golden/. With
// VELL_GOLDEN_UPDATE=1 in the environment the images are written instead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ChartFixture.h"
#include "graphics/charts/RTChartInfo.h"

namespace {

class ChartImagesTest : public ChartFixture {
protected:
    void ExpectImage(const std::string& name)
    {
        const std::string path = std::string(VELL_TEST_DATA) + "/golden/" + name;
        const std::string picture = Pbm();
        if (const char* update = std::getenv("VELL_GOLDEN_UPDATE"); update && std::string(update) == "1") {
            std::ofstream(path, std::ios::binary) << picture;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "missing " << path;
        std::ostringstream expected;
        expected << in.rdbuf();
        EXPECT_TRUE(expected.str() == picture) << name << " differs; the picture drawn:\n" << picture;
    }

    // A plot scaled as a graph scales it and placed on port 0 as the only
    // plot of a graph whose soft-key bar is shown.
    void Show(RTChartInfo& plot)
    {
        plot.active = true;
        plot.MakeChart();
        plot.ScaleMe();
        plot.Chart()->Locate(GraphPort(os.get(), 0), 0, 63, 232, 7);
        plot.Chart()->Paint();
    }
    static QelObj Var(int32_t id, const char* label) { return QelObj(label, id, QelPtr()); }
};

}  // namespace

// A minute of a slow wave sampled twice a second, with a pause in the data
// from 40 to 47 s that leaves a hole in the line, two log marks, the Y axis
// following the samples in view and the newest value at the top left.
TEST_F(ChartImagesTest, StripChart)
{
    RTChartInfo plot;
    plot.strip = true;
    plot.showTime = 60;
    plot.saveTime = 600;
    plot.yAxis.min = 0;
    plot.yAxis.max = 10;
    plot.yAxis.inc = 1;
    plot.yAxis.scale = 4;
    plot.yAxis.var = Var(2, "TEMP");
    Show(plot);
    RTChart& chart = *plot.Chart();
    for (int i = 0; i <= 180; ++i) {
        const double t = i * 0.5;
        if (t > 40 && t < 47)
            continue;
        chart.ShowData(t, 5 + 3 * std::sin(t / 8));
        if (t == 60 || t == 75)
            chart.LogData(t, 0);
    }
    ExpectImage("strip_chart.pbm");
}

// Six logged points, the pointer at the newest reading beyond them, both
// axes grown to take them in, the chart selected.
TEST_F(ChartImagesTest, XYChart)
{
    RTChartInfo plot;
    plot.strip = false;
    plot.xAxis.min = 0;
    plot.xAxis.max = 5;
    plot.xAxis.inc = 1;
    plot.xAxis.scale = 4;
    plot.xAxis.var = Var(1, "PRESS");
    plot.yAxis.min = 0;
    plot.yAxis.max = 50;
    plot.yAxis.inc = 10;
    plot.yAxis.scale = 4;
    plot.yAxis.var = Var(2, "FLOW");
    Show(plot);
    RTChart& chart = *plot.Chart();
    const double ys[] = {10, 25, 35, 50, 62, 70};
    for (int i = 0; i < 6; ++i)
        chart.LogData(i + 1, ys[i]);
    chart.ShowData(7.5, 81);
    chart.Select(true);
    ExpectImage("xy_chart.pbm");
}
