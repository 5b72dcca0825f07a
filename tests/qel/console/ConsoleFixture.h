#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/AlphaManager.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"

// A console over the real text screen of a thread object that is not started;
// the test's thread plays the language thread.
class ConsoleTest : public ::testing::Test {
protected:
    void print(const std::string& text)
    {
        for (char c : text)
            console.Putch(static_cast<unsigned char>(c));
    }
    TextScreenCopy screen() const { return thread.textInfo()->snapshot(); }
    std::string row(int r) const { return screen().rowText(r); }
    MPoint cursor() const
    {
        MPoint p;
        console.WhereCursor(&p);
        return p;
    }
    static MPoint at(int col, int row)
    {
        MPoint p;
        p.h = int16_t(col);
        p.v = int16_t(row);
        return p;
    }

    qel_thread thread;
    AlphaManager console;
};
