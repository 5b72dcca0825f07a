#pragma once

#include "editor/BaseEditor.h"

// The editor that changes the text of an in-memory text path in place:
// typing in insert or overwrite mode, deleting characters and lines,
// splitting lines, clearing to the end of a line, and copying, moving,
// deleting and reading blocks. The common base of the file editor, the
// one-line editor, the language's editor object and the file dialog's name
// line. Every change keeps the row table and the block marks in step with
// the bytes it moves.
class PathEditor : public BaseEditor {
public:
    // The OS the editor runs under (BaseEditor); null when none.
    explicit PathEditor(OSServices* os = nullptr);
    ~PathEditor() override;

    // The typing keys first, then the cursor keys, then the soft keys; then
    // the error report.
    void Process(short key) override;
    // Types a character at the cursor (0 to 255; nothing when read-only).
    short AsciiKey(short key) override;
    // The text-changing codes 16 to 21, 38, 82, 83, 84 and 87.
    bool CommandOverrides(EditOpCode op) override;

    // The typing keys; false for a key that is not one.
    virtual bool edit_keys(short key);
    virtual void edit_eol();
    virtual void split_insert();
    virtual void del_key();
    virtual void del_char();
    virtual void del_line();
    virtual void clear_to_end();
    // Types a key code as backslash, k and its four hexadecimal digits.
    virtual void NonAsciiKey(short key);
    virtual void update_text(IOPath* path, long offset, char ch);
    virtual void block_copy(MPoint* at);
    virtual void block_move(MPoint* at);
    virtual void block_delete();
    virtual bool block_read();
};
