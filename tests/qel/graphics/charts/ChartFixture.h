#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "../GraphicsOsFixture.h"
#include "graphics/TGraph.h"

// Charts on the graphics ports of an OS object's display manager, over the
// screens of a thread object that is not started. Port 0 is the shown one.
// Chart rows count upward from the bottom of the screen; the helpers here
// take them that way.
class ChartFixture : public GraphicsOsFixture {
protected:
    static constexpr int kTopRow = 63;

    // The pixel at column h of chart row `row` (counted upward).
    bool At(int h, int row, int number = 0) const { return On(h, kTopRow - row, number); }
    // Chart row `row` from column `from` to `to` as '#' and '.'.
    std::string RowUp(int row, int from, int to, int number = 0) const { return Row(kTopRow - row, from, to, number); }
    // Column h from chart row `from` up to row `to` as '#' and '.'.
    std::string ColumnUp(int h, int from, int to, int number = 0) const
    {
        std::string text;
        for (int row = from; row <= to; ++row)
            text += At(h, row, number) ? '#' : '.';
        return text;
    }
    // Pixels set in the rectangle of chart rows bottom..top and columns
    // left..right.
    int CountIn(int left, int top, int right, int bottom, int number = 0) const
    {
        int n = 0;
        for (int row = bottom; row <= top; ++row)
            for (int h = left; h <= right; ++h)
                n += At(h, row, number);
        return n;
    }
    // The whole port as a plain PBM text, as the headless driver writes it.
    std::string Pbm(int number = 0) const
    {
        std::string text = "P1\n240 64\n";
        for (int v = 0; v < 64; ++v)
            for (int h = 0; h < 240; ++h) {
                text += On(h, v, number) ? '1' : '0';
                text += h + 1 < 240 ? ' ' : '\n';
            }
        return text;
    }
};

// A port that records the pen moves, lines and labels drawn on it, and
// draws them as any port does.
class RecordingPort : public TGraph {
public:
    explicit RecordingPort(int number) : TGraph(number) {}

    void GMOVE(double x, double y) override
    {
        calls.push_back("M(" + Num(x) + "," + Num(y) + ")");
        TGraph::GMOVE(x, y);
    }
    void GDRAW(double x, double y) override
    {
        calls.push_back("D(" + Num(x) + "," + Num(y) + ")");
        TGraph::GDRAW(x, y);
    }
    void Path(std::span<const PathStep> steps) override
    {
        for (const PathStep& s : steps)
            calls.push_back(std::string(s.line ? "D(" : "M(") + Num(s.x) + "," + Num(s.y) + ")");
        TGraph::Path(steps);
    }
    void GLABEL(const char* text, int dx, int dy) override
    {
        labels.push_back(text);
        calls.push_back("L(" + std::string(text) + "," + std::to_string(dx) + "," + std::to_string(dy) + ")");
        TGraph::GLABEL(text, dx, dy);
    }
    // The calls of one kind ('M', 'D' or 'L'), in order.
    std::vector<std::string> Of(char kind) const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c[0] == kind)
                out.push_back(c);
        return out;
    }
    std::string Joined() const
    {
        std::string text;
        for (const auto& c : calls)
            text += (text.empty() ? "" : " ") + c;
        return text;
    }

    static std::string Num(double v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }

    std::vector<std::string> calls;
    std::vector<std::string> labels;
};
