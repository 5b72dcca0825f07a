/*
 * These fixtures run the console and the editors on the test's own thread and read results back
 * from a copy of the text screen. Keys reach an editor in two ways: keys() and type() queue them
 * for code that waits for a key, while press() and typeIn() hand them straight to the path editor.
 * A path editor test calls open() first, which connects a new text to the editor and shows it.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "device/KeyboardFunctions.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "io/BufferPath.h"
#include "editor/PathEditor.h"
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
        // The base folder must be set before the recall buffer is initialized, because
        // "/dev/recall" is looked up below it.
        thread.setFileSystemBase(QString::fromStdString(fs.path() + "/"));
        // A direct connection runs the lambda inside the emitting call, so beeps is up to date
        // without an event loop.
        QObject::connect(&thread, &qel_thread::startBeeper, &thread, [this](ulong ms) { beeps.push_back(ms); },
                         Qt::DirectConnection);
        recall.Initialize("/dev/recall");
        StdLineEditor::SetRecallBuffer(&recall);
    }
    // The line editors share this pointer, and the buffer dies with the fixture, so it must be
    // cleared.
    void TearDown() override { StdLineEditor::SetRecallBuffer(nullptr); }

    // Queue the keys before the call that waits for them; no other thread will supply them later.
    static void keys(std::initializer_list<int> codes)
    {
        for (int c : codes)
            put_key(int16_t(c));
    }
    static void type(const std::string& text)
    {
        // Without the unsigned step a byte such as 0xC4 could become the key -60 instead of 196.
        for (char c : text)
            put_key(int16_t(static_cast<unsigned char>(c)));
    }
    void print(const std::string& text)
    {
        for (char c : text)
            console.Putch(static_cast<unsigned char>(c));
    }
    // The copy does not follow later output; take a new one after each change.
    TextScreenCopy screen() const { return thread.textInfo()->snapshot(); }
    std::string row(int r) const { return screen().rowText(r); }
    uint8_t cell(int col, int r) const { return screen().charAt(col, r); }
    // The position is relative to the console's window, not to the display.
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

    // Members are destroyed in reverse order, so the folder outlasts the thread and the recall
    // buffer that use it.
    vell::test::TempFolder fs;
    qel_thread thread;
    AlphaManager console;
    RecallBuffer recall{50};
    std::vector<unsigned long> beeps;
};

// A path editor over the whole 40 x 8 display, driven key by key.
class PathEditorTest : public EditorTest {
protected:
    void open(const std::string& content, long readPosition = 0)
    {
        text = std::make_unique<BufferPath>(content);
        // The position is set before Prep because the editor starts its cursor there:
        // open("0123456789abcdef", 12) begins at offset 12.
        text->SetEmpty(readPosition, srStart, true);
        // A failed ASSERT_TRUE returns from open() only, skipping Show(), and the test itself goes
        // on.
        ASSERT_TRUE(editor.Prep(text.get()));
        editor.Show();
    }
    void press(std::initializer_list<int> codes)
    {
        for (int c : codes)
            editor.Process(int16_t(c));
    }
    void typeIn(const std::string& s)
    {
        for (char c : s)
            editor.Process(static_cast<unsigned char>(c));
    }
    // Puts the cursor on a window cell, as a program's cursor move does.
    void moveTo(int col, int r)
    {
        console.GotoXY(col, r);
        // GotoXY moves only the console's cursor; this call makes the editor take its text
        // position from it.
        editor.update_cursor_pos();
    }
    std::string content() const { return text->MakeString(0, text->GetFill()); }

    static constexpr int ShiftDel = MakeKeyCode(KeyNumber::Delete, KeyModifier::Shift);
    static constexpr int CtrlDel = MakeKeyCode(KeyNumber::Delete, KeyModifier::Control);
    static constexpr int DelChar = MakeKeyCode(KeyNumber::DeleteChar);
    static constexpr int Insert = MakeKeyCode(KeyNumber::Insert);
    static constexpr int PageUp = MakeKeyCode(KeyNumber::PageUp);
    static constexpr int PageDown = MakeKeyCode(KeyNumber::PageDown);
    static constexpr int CtrlLeft = MakeKeyCode(KeyNumber::Left, KeyModifier::Control);
    static constexpr int CtrlRight = MakeKeyCode(KeyNumber::Right, KeyModifier::Control);

    // Declared before the editor, so the path still exists while the editor is destroyed.
    std::unique_ptr<BufferPath> text;
    PathEditor editor;
};
