#pragma once

// A point of a chart in data units.
struct DPoint {
    double x = 0;
    double y = 0;

    DPoint() = default;
    DPoint(double x, double y) : x(x), y(y) {}
};
