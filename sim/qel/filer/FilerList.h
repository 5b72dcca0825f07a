#pragma once

#include <string>

#include "console/AlphaManager.h"
#include "filer/FileDirInfoList.h"
#include "values/ScreenGeometry.h"

struct WindInfo;

// The filer's file list: a directory entry list that also shows itself in a
// text window of the console, one entry per row. A row holds the tag mark
// (blank, 0x10 for tagged, '-' for done), the name (a long one shortened in
// the middle) and, when an aux column is chosen, a separator and the size,
// date or time of the entry. The current entry stands under a highlighted
// bar; the cursor, paging and scrolling follow the rules of the methods
// below, with P, the page value, one less than the window's rows.
//
// Positions are entry indices: the top entry is shown on the window's first
// row, the current entry under the cursor; on an empty list both are the
// end (the entry count). Language thread only.
class FilerList : public FileDirInfoList {
public:
    FilerList();

    // Opens the console window described and keeps the console state read
    // back from it (restored by MenuBar) with the window's geometry.
    void SetWindow(WindInfo* window);
    // Top and current entry to the first entry, cursor (1, 1); draws nothing.
    void Reset();

    // The base scan, then Reset; the base result.
    short Scan(int kinds, const std::string& pattern, int tagValue) override;
    // Empties the list; both positions at the end, cursor (1, 1).
    void Clear() override;
    // The base sort, then Home.
    void Sort(char key, bool ascending) override;
    // The base sort again (which runs the override above), then Home.
    void Sort() override;

    // The entry under the cursor; null on an empty list.
    FileDirectoryInfo* CurrEntry();

    // Repaints every row of the window, as one display update.
    void Paint();
    // Repaints the current entry's row.
    void PaintCurrent();
    // Draws one row (an entry or null for an empty row) on a screen row.
    void write_entry(const FileDirectoryInfo* entry, int screenRow);
    // Shows (inverted cells, console cursor on the list cursor) or removes
    // the highlight bar on the cursor's row.
    void MenuBar(bool on);

    void UpArrow();
    void DnArrow();
    void PageUp();
    void PageDn();
    void Home();
    void End();
    // Top entry one forward (ScrollUp) or back (ScrollDn); nothing drawn.
    void ScrollUp();
    void ScrollDn();
    // Steps the aux column: none, size, date, time for d > 0, the other way
    // for d <= 0; repaints.
    void NextAux(int direction);

    // The 9-cell text of an aux column for an entry (mode 1 size, 2 date,
    // 3 time); empty for mode 0.
    static std::string AuxText(const FileDirectoryInfo& entry, int mode);
    // The row text of width cells: tag mark, name and aux column.
    static std::string RowText(const FileDirectoryInfo* entry, int width, int auxMode);

    int AuxMode() const { return auxMode_; }
    int CursorRow() const { return cursor_.v; }
    int TopIndex() const { return top_; }
    int CurrentIndex() const { return current_; }
    int PageValue() const { return page_; }

private:
    // Moves an index n entries on (resting on the last entry) or -n back
    // (stopping at the first).
    void _move(int& position, int n) const;
    // Puts the cursor on the current entry's row when it stands on rows 1
    // to P; otherwise the cursor goes to row 1 and the current entry becomes
    // the top entry.
    void _adjustCursor();
    // The console cursor to the list cursor.
    void FollowCursor();
    bool HasWindow() const { return windowTop_ > 0; }

    WindowState state_;
    int windowLeft_ = 0;
    int windowTop_ = 0;
    int page_ = 0;
    MPoint cursor_;
    MRect bar_;
    int auxMode_ = 0;
    int top_ = 0;
    int current_ = 0;
};
