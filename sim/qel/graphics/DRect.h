#pragma once

// A rectangle in a graphics port's user units, y counting upward, so that an
// upright rectangle has top > bottom. Ports, charts and dialogs all use this
// one type. Note that Set takes its arguments in another order than the
// fields are laid out.
struct DRect {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    DRect() = default;
    DRect(double l, double t, double r, double b) : left(l), right(r), top(t), bottom(b) {}
    DRect(const DRect&) = default;
    DRect& operator=(const DRect&) = default;
    virtual ~DRect() = default;

    virtual void Set(double l, double t, double r, double b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
};
