#pragma once

#include <initializer_list>
#include <memory>

#include "../charts/ChartFixture.h"
#include "console/QelNameList.h"
#include "graphics/rtg/RTGManager.h"

// Graphs on the ports of an OS object's display manager, with name lists of
// labelled ids (no program, no variables behind them).
class RTGFixture : public ChartFixture {
protected:
    static std::unique_ptr<QelNameList> Names(std::initializer_list<QelObj> entries)
    {
        auto list = std::make_unique<QelNameList>(nullptr);
        for (const QelObj& entry : entries)
            list->AddObject(entry);
        return list;
    }
    static QelObj Var(int32_t id, const char* label) { return QelObj(label, id, QelPtr()); }

    // The usual list: time (0), CO2 (1), H2O (2), Temp (3).
    static std::unique_ptr<QelNameList> Gas()
    {
        return Names({Var(0, "Time"), Var(1, "CO2"), Var(2, "H2O"), Var(3, "Temp")});
    }

    static RTAxisDef Axis(int32_t id, double min = 0, double max = 1, double inc = 1, int scale = 4)
    {
        RTAxisDef axis;
        axis.var.id = id;
        axis.min = min;
        axis.max = max;
        axis.inc = inc;
        axis.scale = scale;
        return axis;
    }
    // Plot i (0..2) a strip chart of Y id y, or an XY chart of y against x.
    static void Strip(RTGManager& graph, int i, int32_t y)
    {
        graph.Define(i, true, true, 120, 600, Axis(0), Axis(y, 0, 100, 10, 0));
    }
    static void XY(RTGManager& graph, int i, int32_t y, int32_t x)
    {
        graph.Define(i, true, false, 0, 0, Axis(x, 0, 50, 10, 0), Axis(y, 0, 40, 10, 0));
    }
};
