#pragma once

#include <string>

#include "editor/PathEditor.h"
#include "io/BufferPath.h"

// The name line of the file dialog: a path editor over a buffer of its own,
// used on a one-row window that the dialog opens before Start. The dialog
// reads the keys itself and hands the editor the ones that edit.
class FileNameEditor : public PathEditor {
public:
    FileNameEditor();
    ~FileNameEditor() override;
    FileNameEditor(const FileNameEditor&) = delete;
    FileNameEditor& operator=(const FileNameEditor&) = delete;

    // Puts the text in the buffer, shows it in the current console window
    // and puts the cursor after its end. False when the editor cannot take
    // the buffer.
    bool Start(const std::string& text);
    // Replaces the whole line by the text, typed key by key.
    void Set(const std::string& text);
    // Moves the console cursor to the editor's cursor.
    void SetCursor();
    // Types one character at the cursor.
    void DoAsciiKey(short key);

private:
    BufferPath name_;
};
