#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/AlphaManager.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "os/QelOS.h"

// The console of an OS object over the real text screen of a thread object
// that is not started (the test's thread plays the language thread), so that
// text reaches the display through the OS display path. Keys queued with
// thread.keyPress wait in the thread object's queue.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os = std::make_unique<QelOS>();
        if (!AlphaManager::Current())
            ownConsole = std::make_unique<AlphaManager>();
    }
    void TearDown() override
    {
        ownConsole.reset();
        os.reset();
    }

    AlphaManager& console() { return *AlphaManager::Current(); }
    void print(const std::string& text)
    {
        for (char c : text)
            console().Putch(static_cast<unsigned char>(c));
    }
    TextScreenCopy screen() const { return thread.textInfo()->snapshot(); }
    std::string row(int r) const { return screen().rowText(r); }
    uint8_t at(int col, int row) const { return screen().charAt(col, row); }
    // Fills the whole display with a pattern that changes cell by cell.
    void fillDisplay()
    {
        console().ResetWindow();
        console().ScrollLock(1);
        for (int i = 0; i < 320; ++i)
            console().Putch(short('a' + i % 26));
        console().ScrollLock(0);
        console().GotoXY(1, 1);
    }
    MPoint cursor()
    {
        MPoint p;
        console().WhereCursor(&p);
        return p;
    }

    qel_thread thread;
    std::unique_ptr<QelOS> os;
    std::unique_ptr<AlphaManager> ownConsole;
};
