#pragma once

#include <gtest/gtest.h>

#include <string>

#include "device/screen/GraphInfo.h"
#include "device/QelThread.h"
#include "graphics/TGraph.h"

// Graphics ports over the real screens of a thread object that is not
// started; the test's thread plays the language thread.
class PortFixture : public ::testing::Test {
protected:
    bool On(int h, int v, int number = 0) const { return thread.graphInfo()->portImage(number).isOn(h, v); }
    // The pixels of screen row v from column `from` to `to`, as '#' and '.'.
    std::string Row(int v, int from, int to, int number = 0) const
    {
        std::string text;
        for (int h = from; h <= to; ++h)
            text += On(h, v, number) ? '#' : '.';
        return text;
    }
    int CountOn(int number = 0) const
    {
        int n = 0;
        for (int v = 0; v < 64; ++v)
            for (int h = 0; h < 240; ++h)
                n += On(h, v, number);
        return n;
    }

    qel_thread thread;
};
