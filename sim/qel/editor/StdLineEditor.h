#pragma once

#include "editor/PathEditor.h"

class IOPath;
class RecallBuffer;

// The one-line editor behind every prompt of the system: edits the text of
// an in-memory text path as one line in a one-row window, with command
// recall on Up and Down (the OS recall buffer), five editing soft keys and
// arrow marks in the cells just outside the window when the line runs past
// its ends. Every other key is handled as in the path editor.
//
// Execute gives true when the user ends with Enter or line feed and false for
// Escape (or a refused path); the edited text stays in the path in every
// case, its read position at the start, and the line is offered to the
// recall buffer whatever the ending key. With makeWindow the editor opens its
// own window at the console cursor (from there to the window's right edge,
// never the display's last column) and writes a line end to the OS display
// when done (ENTER, SENTER and READLINE from the keyboard pass an empty
// buffer path and true); without it, it edits in the current console window,
// which the caller has set up (the prompt dialogs).
class StdLineEditor : public PathEditor {
public:
    StdLineEditor();
    ~StdLineEditor() override;
    StdLineEditor(const StdLineEditor&) = delete;
    StdLineEditor& operator=(const StdLineEditor&) = delete;

    // Fills the editor's soft-key labels; their count (5).
    virtual int BuildSoftkeys();
    virtual bool Execute(IOPath* path, bool makeWindow);

    // Up and Down step through the recall buffer (a 200 ms beep when there is
    // nothing to fetch); every other key as in the base.
    bool arrow_keys(short key) override;

    // Opens the one-row editing window at the console cursor; its row.
    short MakeWindow();
    void markEnds();
    void restoreEnds();

    // The history every prompt records in and recalls from: the OS object's
    // buffer of "/dev/recall"; null leaves prompts without history.
    static void SetRecallBuffer(RecallBuffer* recall);
    static RecallBuffer* GetRecallBuffer();

private:
    // The mark cell as a display cell; false when it lies off the display.
    bool MarkCell(const MPoint& mark) const;

    bool firstRecall = true;
    MPoint leftMark{1, 0};
    MPoint rightMark{1, 0};
    char leftSaved = ' ';
    char rightSaved = ' ';
};

// Installs the one-line editor where the system reaches it: the keyboard
// line editor of the I/O keywords (ENTER, SENTER, READLINE), with recall as
// the prompts' history, the line editor of the prompt dialogs, the soft-key
// bars' key wait, and the string prompt
// through which the editors ask for targets and offsets. The OS object calls
// it at start-up with its recall buffer (capacity 50, initialised with
// "/dev/recall"), and RemoveLineEditor before that buffer goes.
void InstallLineEditor(RecallBuffer* recall);
void RemoveLineEditor();
