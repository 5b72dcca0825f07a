#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "console/EditOpCodes.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "console/WindowContent.h"

class IOPath;

// The modal dialog bases of the text console.
//
// A dialog has a window (absolute display cells, by default the whole
// display) and a frame. _TextDialog saves the screen under its window the
// first time it draws and puts it back when it is restored; destroying a
// dialog does not restore the screen, whoever drew it calls Restore.
class _Dialog {
public:
    _Dialog();
    virtual ~_Dialog();
    _Dialog(const _Dialog&) = delete;
    _Dialog& operator=(const _Dialog&) = delete;

    virtual _Dialog& Window(short left, short top, short right, short bottom);
    virtual _Dialog& Window(const MRect* r);
    // Copies the whole window information: rectangle, border and labels.
    virtual _Dialog& Window(const WindInfo& w);
    virtual void Border(const FrameInfo& f);
    virtual void DrawFrame() = 0;
    virtual void Restore() = 0;
    virtual short Execute() = 0;

    bool Drawn() const { return drawn_; }
    const WindInfo& Info() const { return info_; }
    MRect Bounds() const { return MakeMRect(left_, top_, right_, bottom_); }

protected:
    bool drawn_ = false;
    WindInfo info_;
    short left_ = 1;
    short top_ = 1;
    short right_;
    short bottom_;
};

// The line editor the prompts edit in: the system's one-line editor, which
// edits the text of the path in the current console window (the prompt's
// inside) and gives true when the user ends with Enter or line feed. The
// editors install it (InstallLineEditor); without it a prompt ends as
// escaped.
struct PromptServices {
    std::function<bool(IOPath* line)> lineEditor;
};

class _TextDialog : public _Dialog {
public:
    using _Dialog::Window;
    static PromptServices& Services();
    // A drawn dialog redraws its frame at once.
    void Border(const FrameInfo& f) override;
    // The first draw saves the window's cells and the console state; every
    // draw puts the frame and labels up and makes the inside the console
    // window.
    void DrawFrame() override;
    // When drawn: the saved cells and console state come back.
    void Restore() override;

protected:
    WindowCS saved_;
};

// A dialog's text soft-key bar and its two key tables: key code to edit
// command, and soft-key code to the hot key it stands for.
class HasTSoftKeys {
public:
    // The bar paints itself on every key wait; no auto-blank, no indicator.
    HasTSoftKeys(short numKeys, short rows);
    virtual ~HasTSoftKeys();
    HasTSoftKeys(const HasTSoftKeys&) = delete;
    HasTSoftKeys& operator=(const HasTSoftKeys&) = delete;

    // Binds the key to op, replacing an earlier binding.
    virtual void AddKey(short key, EditOpCode op);
    // Labels soft key n and binds its code to op; a hot key is bound to op
    // too and the soft key answers with it. A later call for n without a hot
    // key leaves the earlier hot key's binding and mapping as they were.
    virtual void AddSoftKey(short n, const char* label, EditOpCode op, short hotKey);
    virtual void RelabelSoftKey(short n, const char* label);

    TSoftKeys& Bar() { return bar_; }
    // The command bound to the key; false when none is.
    bool BoundOp(short key, EditOpCode* op) const;
    // The hot key soft-key code stands for; false when none.
    bool HotKeyOf(short softKeyCode, short* hotKey) const;

protected:
    std::map<short, EditOpCode> keys_;
    std::map<short, short> hotKeys_;
    TSoftKeys bar_;
};

// The one-line text prompt: a double frame with the prompt at its top left
// and the one-line editor inside (by default rows 2 to 4).
class StringDialog : public _TextDialog {
public:
    StringDialog();
    short Execute() override { return 0; }
    // 1 when ended with Enter or line feed, value then holding the edited
    // text; 0 on Escape, value unchanged.
    virtual short Execute(const char* prompt, std::string& value);
};
