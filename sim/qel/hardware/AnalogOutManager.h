#pragma once

#include <vector>

class IOPath;
class Stack;

// The analog output keywords, kept by the OS for every program
// (Service<AnalogOutManager>() of the OS). It reaches the channels through the
// OS layer's D/A functions and remembers when each channel was last set.
class AnalogOutManager {
public:
    AnalogOutManager();

    void AONUM(Stack& stack);
    // ( channel -- real ): the channel's minimum, maximum, resolution or
    // value; -1 after error 29 for a bad channel.
    void AOMIN(Stack& stack);
    void AOMAX(Stack& stack);
    void AORES(Stack& stack);
    void AOVAL(Stack& stack);
    // ( value channel -- ): for a bad channel, error 29 and the value stays.
    void AOSET(Stack& stack);
    // ( values channels -- ): sets up to 20 channels at once.
    void AOBATCH(Stack& stack);

    // The D/A report of the PC link: each channel's value and the whole
    // seconds since it was last set.
    void Status(IOPath* path) const;

    // The clock (ms) at the channel's last setting; 0 when never set.
    long LastSet(int ch) const;

private:
    // Records the clock for the channel, then sets it. 0 <= ch < 20.
    void _Set(short ch, double value);
    // Pops the channel: true for 0 to 19, else error 29 (not fatal).
    static bool _PopCheckAddress(Stack& stack, short& ch);
    // The read keywords' shared form.
    void pushRead(Stack& stack, float (*read)(short));

    std::vector<long> lastSet_;
};
