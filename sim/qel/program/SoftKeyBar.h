#pragma once

// A soft-key bar as a program knows it: the bar in force (OnSet), hidden and
// painted again around the program's hook calls. The console's bars
// (SoftKeys) are the real ones. Every bar is listed while it lives, so that
// a saved bar that a hook freed is recognised without reading freed storage.
// Language thread only.
class SoftKeyBar {
public:
    SoftKeyBar(const SoftKeyBar&) = delete;
    SoftKeyBar& operator=(const SoftKeyBar&) = delete;
    virtual ~SoftKeyBar();

    // Shows the bar.
    virtual void Paint() = 0;
    // Hides the bar.
    virtual void Blank() = 0;

    // Whether the bar is alive now; false for null.
    static bool IsLive(const SoftKeyBar* bar);

protected:
    SoftKeyBar();
};
