#pragma once

// The LCD's text cursor as last handed over by the text screen, with its
// blink phase.
struct LCDTextCursor {
    char type = 0;   // 0 none, 1 underline, 2 block; any other value draws nothing
    int col = 0;     // 1-based
    int row = 0;     // 1-based
    bool shown = false;

    void toggle() { shown = !shown; }
};
