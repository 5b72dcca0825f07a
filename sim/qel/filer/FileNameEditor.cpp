/*
 * Runs a path editor over a one-line buffer, where Start must come first because it gives the
 * editor the buffer that Set and DoAsciiKey then change.
 */
#include "filer/FileNameEditor.h"

#include "io/PathAccess.h"

FileNameEditor::FileNameEditor() = default;

FileNameEditor::~FileNameEditor() = default;

bool FileNameEditor::Start(const std::string& text)
{
    name_.Open(0);
    output_string(&name_, text.c_str());
    if (!Prep(&name_))
        return false;
    Show();
    ProgEditOp(eoLineEnd);
    return true;
}

void FileNameEditor::Set(const std::string& text)
{
    // Clearing from the line start removes the old text wherever the cursor stood.
    ProgEditOp(eoLineStart);
    ProgEditOp(eoClearToEnd);
    for (const char c : text)
        AsciiKey(static_cast<unsigned char>(c));
}

void FileNameEditor::SetCursor()
{
    GotoCursor(cursor.h, cursor.v);
}

void FileNameEditor::DoAsciiKey(short key)
{
    AsciiKey(key);
}
