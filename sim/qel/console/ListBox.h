#pragma once

#include <cstdint>
#include <string>

#include "console/EditOpCodes.h"
#include "console/TextDialogs.h"

class JStrings;

// The scrolling pick list of the text console: a (framed) window over a list
// of text lines with a cursor line, horizontal scrolling for long lines, a
// soft-key bar and a key table that turns keys into edit commands. Execute
// runs it modally until a key bound to an exit command (or a setting) ends
// it and gives that key; the caller then reads the cursor and calls Erase
// when finished with the list. Between runs the list keeps its cursor, top
// line, column offset, settings and key tables.
//
// Rows and columns are those of the console window inside the frame. Column
// 1 of every row is the mark column; a line's text is shown from column 2 to
// the last one. The cursor is -1 only in an empty list. Language thread only.
class ListBox : public _TextDialog, public HasTSoftKeys {
public:
    // lines is not owned and may be null (an empty list). The bar has
    // numKeys keys in rows rows; Escape ends with eoExitCancel, Enter with
    // eoExitSelect, and the arrow, page, home and end keys move.
    ListBox(JStrings* lines, short numKeys, short rows);
    ~ListBox() override;

    // Runs the list; the key that ended it.
    short Execute() override { return Execute(false); }
    virtual short Execute(bool once);

    virtual void _DnArrow();
    virtual void _UpArrow();
    virtual void _HomeLine();
    virtual void _EndLine();
    virtual void _PageLeft();
    virtual void _PageRight();
    virtual void _Home();
    virtual void _End();
    virtual void _PgUp();
    virtual void _PgDn();
    virtual void _Paint();
    // Asks for a search target ("Enter target") and searches for it.
    virtual void _Find();
    // The first line after the cursor holding the target, ignoring case.
    virtual void _FindAgain();
    // The tree-node actions; a plain list has no nodes.
    virtual void _NodeAction(EditOpCode op);

    // Puts the cursor on line i, bounded to the list; draws nothing.
    virtual void StartingIndex(int i);
    virtual int CursorIndex() const { return cursor_; }
    virtual int SelectedIndex() const { return cursor_; }
    virtual void FirstShown(int i, bool paint);
    virtual int FirstShown() const { return firstShown_; }
    virtual int LastShown() const { return firstShown_ + height_ - 1; }
    // Performs a command (its low byte), then puts the console cursor on
    // column 1 of the cursor's row.
    virtual void StdOps(EditOpCode op);
    // Frame, size, bar and lines.
    virtual void Paint();
    // Hides the bar and puts back the screen under the list.
    virtual void Erase();
    // Called before every key wait.
    virtual void Special() {}

    // Writes c in the console cursor's cell without moving the cursor.
    void MarkCursor(char c);

    // Settings.
    void Highlight(bool on) { highlight_ = on; }
    bool Highlight() const { return highlight_; }
    // Bytes 0x80 to 0x83 in a line choose the attribute of the rest of its
    // row (on) or show as a blank cell (off).
    void AttributeCodes(bool on) { attributeCodes_ = on; }
    bool AttributeCodes() const { return attributeCodes_; }
    // A key wait that served an event (key 0) ends the run.
    void StopOnEvent(bool on) { stopOnEvent_ = on; }
    bool StopOnEvent() const { return stopOnEvent_; }
    void MarkCursorSetting(bool on) { markCursor_ = on; }
    bool MarkCursorSetting() const { return markCursor_; }
    void MarkCharacter(char c) { markChar_ = c; }
    char MarkCharacter() const { return markChar_; }
    // Any cursor move ends the run.
    void EndOnMove(bool on) { endOnMove_ = on; }
    bool EndOnMove() const { return endOnMove_; }

    // The whole command bound to the last key, 0 when it had none.
    int32_t LastOperation() const { return lastOp_; }
    int ColumnOffset() const { return offset_; }
    int Longest() const { return longest_; }
    int Height() const { return height_; }
    int Width() const { return width_; }
    JStrings* Lines() const { return lines_; }

    // The search target, shared by all lists.
    static std::string& Target();

protected:
    // Shows text on the row from the column offset on.
    void _ShowLine(int row, const std::string& text);
    // Hot-key replacement, then the bound command.
    void _ProcessKey(short& key);
    int Count() const;
    // Height and width from the console window.
    void ReadSize();
    void CursorToRow();

    int32_t firstShown_ = 0;
    int32_t height_ = 0;
    int32_t width_ = 0;
    int32_t offset_ = 0;
    int32_t longest_ = 0;
    int32_t lastOp_ = 0;
    JStrings* lines_;
    int32_t cursor_ = 0;
    bool highlight_ = true;
    bool attributeCodes_ = false;
    bool stopOnEvent_ = false;
    bool markCursor_ = false;
    char markChar_ = 26;
    bool endOnMove_ = false;
};
