#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/TextInfo.h"
#include "editor/RecallBuffer.h"
#include "editor/StdLineEditor.h"

// A console over the text screen of a thread object that is never started:
// the test's thread plays the language thread. Keys queued beforehand are
// what the editors' key waits take; the beeper's calls are counted; the OS
// recall buffer lives on "/dev/recall" of a fresh device folder.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        thread.setFileSystemBase(QString::fromStdString(fs.path() + "/"));
        QObject::connect(&thread, &qel_thread::startBeeper, &thread, [this](ulong ms) { beeps.push_back(ms); },
                         Qt::DirectConnection);
        recall.Initialize("/dev/recall");
        StdLineEditor::SetRecallBuffer(&recall);
    }
    void TearDown() override { StdLineEditor::SetRecallBuffer(nullptr); }

    static void keys(std::initializer_list<int> codes)
    {
        for (int c : codes)
            put_key(int16_t(c));
    }
    static void type(const std::string& text)
    {
        for (char c : text)
            put_key(int16_t(static_cast<unsigned char>(c)));
    }
    void print(const std::string& text)
    {
        for (char c : text)
            console.Putch(static_cast<unsigned char>(c));
    }
    TextScreenCopy screen() const { return thread.textInfo()->snapshot(); }
    std::string row(int r) const { return screen().rowText(r); }
    uint8_t cell(int col, int r) const { return screen().charAt(col, r); }
    MPoint cursor() const
    {
        MPoint p;
        console.WhereCursor(&p);
        return p;
    }

    static constexpr int Up = MakeKeyCode(KeyNumber::Up);
    static constexpr int Down = MakeKeyCode(KeyNumber::Down);
    static constexpr int Left = MakeKeyCode(KeyNumber::Left);
    static constexpr int Right = MakeKeyCode(KeyNumber::Right);
    static constexpr int Home = MakeKeyCode(KeyNumber::Home);
    static constexpr int End = MakeKeyCode(KeyNumber::End);
    static constexpr int Enter = KeyCode::Enter;
    static constexpr int Esc = KeyCode::Escape;
    static constexpr int SoftKey(int n) { return MakeKeyCode(SoftKeyNumber(n)); }

    vell::test::TempFolder fs;
    qel_thread thread;
    AlphaManager console;
    RecallBuffer recall{50};
    std::vector<unsigned long> beeps;
};
