// The filer's start, key loop, screen and directory reading, tagging and the
// small dialogs (rename, filter, sort, exit directory, flash card).

#include "filer/Filer.h"

#include <cctype>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "console/TextDialogs.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "device/QelThread.h"
#include "editor/FileViewing.h"
#include "filer/DirectoryDialog.h"
#include "filer/DirectoryList.h"
#include "filer/TrashTool.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"

namespace {

constexpr int kMinWidth = 40;
constexpr int kMinHeight = 8;
constexpr int kStatusWidth = 16;  // the line stands in the next column
constexpr char kVerticalLine = char(0xB3);
constexpr char kHorizontalLine = char(0xC4);
constexpr char kLineJoin = char(0xC1);

IOPath* Display(const OSServices* os)
{
    return os ? os->GetDisplayPath() : nullptr;
}

MPoint Cell(int row, int col)
{
    MPoint p;
    p.v = int16_t(row);
    p.h = int16_t(col);
    return p;
}

// The soft keys of the filer's bar, five to a label level.
struct FilerKey {
    short n;
    const char* label;
    short hotKey;
};
// The hot keys are the characters DoKey switches on, so a change here needs the matching case
// there. Numbers 18, 22, 23 and 25 of the 25-key bar have no entry.
constexpr FilerKey kFilerKeys[] = {
    {1, " Dir", 'D'},     {2, " fiLter", 'L'}, {3, " Sort", 'S'},   {4, " Tag", 'T'},     {5, " purGe", 'G'},
    {6, " Copy", 'C'},    {7, " Move", 'M'},   {8, " dUp", 'U'},    {9, " Rename", 'R'},  {10, " Print", 'P'},
    {11, " View", 'V'},   {12, " Bview", 'B'}, {13, " Edit", 'E'},  {14, " grapH", 'H'},  {15, " eXec", 'X'},
    {16, " space", ' '},  {17, " trAsh", 'A'}, {19, " eJect", 'J'}, {20, " scaN", 'N'},   {21, " Work", 'W'},
    {24, " Find", 'F'},
};
// Must stay equal to the number of the " eJect" entry above, since Execute rewrites that label by
// number.
constexpr short kEjectKey = 19;

}  // namespace

// listHeight_ is the row of the horizontal line, one above the soft keys: 7 on an 8-row display.
// The list itself ends one row higher.
Filer::Filer(OSServices* os) : os_(os), listHeight_(int16_t(lcd_height() - 1)) {}

Filer::~Filer() = default;

// ---- the run -----------------------------------------------------------------------

void Filer::Execute(const char* startDir)
{
    trash_ = std::make_unique<TrashTool>(os_);
    dirDialog_ = std::make_unique<DirectoryDialog>(os_, currentDir_, nullptr);
    keys_ = std::make_unique<QuickSoft>(25, 1, true);

    // The result is not checked; asking the device for its directory afterwards makes currentDir_
    // right whether or not the change worked.
    file_chdir(startDir ? startDir : "");
    currentDir_ = file_getcwd();
    for (const FilerKey& k : kFilerKeys)
        keys_->AddSoftKey(k.n, k.label, k.hotKey);

    if (lcd_width() < kMinWidth || lcd_height() < kMinHeight) {
        ConsoleMessage("FILER not designed for this display/kbd!");
        return;
    }
    make_file_window();
    rescan();
    cleanup();

    for (;;) {
        // Set anew before every wait because the card's state can change between keys. The label
        // shows just when Unmount would go ahead, as both test for state 0.
        keys_->SetLabel(kEjectKey, flash_state() == 0 ? " eJect" : " ", nullptr);
        list_.MenuBar(true);
        short key = keys_->WaitForAnyKey(0, false);
        list_.MenuBar(false);
        // Without a thread object no key can ever come: leave.
        if (key == KeyCode::NoKey && !TheQELThread)
            key = KeyCode::Escape;
        if (key == KeyCode::Escape)
            break;
        DoKey(key);
    }
    // The device is sent to exitDir_, which SetWorking fills, and not to the directory last shown.
    file_chdir(exitDir_.c_str());
    if (AlphaManager* console = AlphaManager::Current())
        console->ResetWindow();
}

void Filer::DoKey(short key)
{
    // Null when there is no current entry, so the cases that use it test it first. A rescan clears
    // the list and ends the entry's life, so current must not be used after one; the edit case
    // reads the name before it rescans.
    FileDirectoryInfo* current = list_.CurrEntry();
    switch (key) {
    case MakeKeyCode(KeyNumber::PageUp): list_.PageUp(); break;
    case MakeKeyCode(KeyNumber::PageDown): list_.PageDn(); break;
    case MakeKeyCode(KeyNumber::Home): list_.Home(); break;
    case MakeKeyCode(KeyNumber::End): list_.End(); break;
    case MakeKeyCode(KeyNumber::Up): list_.UpArrow(); break;
    case MakeKeyCode(KeyNumber::Down): list_.DnArrow(); break;
    case MakeKeyCode(KeyNumber::Left): list_.NextAux(+1); break;
    case MakeKeyCode(KeyNumber::Right): list_.NextAux(-1); break;
    case KeyCode::Enter:
    case KeyCode::LineFeed: tag_one_toggle(); break;
    case ' ': ShowSpace(); break;
    // Levels count from 0: '3' gives level 2, the one with keys 11 to 15.
    case '1': case '2': case '3': case '4': case '5': keys_->LabelLevel(key - '1'); break;
    case 'A':
        reset_window();
        trash_->EmptyTheTrash(currentDir_);
        rescan();
        cleanup();
        break;
    case 'B':
        if (current) {
            reset_window();
            FileBinaryView(current->name);
            cleanup();
        }
        break;
    case 'C':
        // no_tagged shows its own message, so there is nothing more to do when it returns true.
        if (!no_tagged()) {
            reset_window();
            copy_files();
            cleanup();
        }
        break;
    case 'D':
        dirDialog_->Execute();
        rescan();
        cleanup();
        break;
    case 'E':
        if (current) {
            reset_window();
            StdFileEdit(os_, current->name, 0);
            rescan();
            cleanup();
        }
        break;
    case 'F':
        reset_window();
        // Only a result of 1 puts another directory in currentDir_; otherwise the list still fits
        // and keeps its tags, which a rescan would lose.
        if (FindFiles(searchPattern_, currentDir_) == 1)
            rescan();
        cleanup();
        break;
    case 'G': DeleteTaggedFiles(); break;
    case 'H': RunExternalOnThis(FILER_GRAPH); break;
    case 'J': Unmount(); break;
    case 'L': ChangeFilter(); break;
    case 'M':
        if (!no_tagged()) {
            reset_window();
            move_files();
            cleanup();
        }
        break;
    case 'N':
        if (DirectoryList* tree = FilerDirList(os_))
            tree->MarkNotReady();
        reset_window();
        rescan();
        cleanup();
        break;
    case 'P': RunExternalOnTagged(FILER_PRINTPROG, false); break;
    case 'R': rename_file(); break;
    case 'S': SortFiles(); break;
    case 'T': tag_files(); break;
    case 'U': RunExternalOnTagged(FILER_DUPLICATEPROG, true); break;
    case 'V':
        if (current) {
            reset_window();
            DoStdFileView(os_, current->name, 0);
            cleanup();
        }
        break;
    case 'W': SetWorking(); break;
    case 'X':
        if (current) {
            // No reset_window is needed first, because RunFromFiler does it and also returns to
            // the directory shown.
            RunFromFiler(current->name);
            cleanup();
        }
        break;
    default: break;
    }
}

// ---- drawing ---------------------------------------------------------------------

void Filer::reset_window()
{
    if (AlphaManager* console = AlphaManager::Current()) {
        console->ResetWindow();
        console->Clear();
    }
}

void Filer::make_file_window()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    const short width = lcd_width();
    WindInfo window;
    // On a 40 by 8 display this is columns 18 to 40 and rows 1 to 6, leaving column 17 and row 7
    // for the lines drawn below.
    SetMRect(&window.rect, kStatusWidth + 2, 1, width, short(listHeight_ - 1));
    console->ResetWindow();
    GrphBeginUpdate();
    for (int row = 1; row <= listHeight_ - 1; ++row) {
        const MPoint p = Cell(row, kStatusWidth + 1);
        console->PutchNC(&p, kVerticalLine);
    }
    for (int col = 1; col <= width; ++col) {
        const MPoint p = Cell(listHeight_, col);
        console->PutchNC(&p, kHorizontalLine);
    }
    // Drawn last because the horizontal loop has just written its own character in this cell.
    const MPoint join = Cell(listHeight_, kStatusWidth + 1);
    console->PutchNC(&join, kLineJoin);
    GrphEndUpdate(false);
    list_.SetWindow(&window);
}

void Filer::make_status()
{
    if (AlphaManager* console = AlphaManager::Current())
        console->ResetWindow();
    IOPath* display = Display(os_);
    // The form feed clears the display, so this has to run before anything else is drawn. The
    // zeros printed for the tagged files are placeholders that update_tagged writes over.
    output(display, "\f%s\nFilter=%s\n", currentDir_.c_str(), filter_.c_str());
    output(display, "Total: %d\nBytes: %ld\nTagged: 0\nBytes: 0", int(totalCount_), long(totalBytes_));
}

void Filer::update_tagged()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    console->ResetWindow();
    // These positions depend on the layout make_status prints: "Tagged: " is the fifth line and 8
    // characters long, so its number starts in column 9, and "Bytes: " on the sixth is 7 long,
    // giving column 8. The padded formats wipe the digits of a longer earlier number, as when 100
    // becomes 99.
    console->GotoXY(9, 5);
    output(Display(os_), "%-5d", int(taggedCount_));
    console->GotoXY(8, 6);
    output(Display(os_), "%-7ld", long(taggedBytes_));
}

void Filer::label_aux()
{
    const short width = lcd_width();
    const char arrows[] = {' ', 0x1B, ' ', 0x1A, ' '};
    // Five cells for the five characters, columns 34 to 38 on a 40-column display. They lie on the
    // horizontal line, so make_file_window must have drawn it already.
    const MRect cells = MakeMRect(short(width - 6), listHeight_, short(width - 2), listHeight_);
    lcd_puttext(&cells, reinterpret_cast<const uint8_t*>(arrows), sizeof arrows);
}

// Redraws everything from the list as it stands, without reading the directory; an action that
// changed files calls rescan first. The order matters: make_status clears the display,
// update_tagged fills in its numbers, label_aux writes over the line that make_file_window draws,
// and the list is painted into the window set there.
void Filer::cleanup()
{
    recount();
    make_status();
    update_tagged();
    make_file_window();
    label_aux();
    list_.Paint();
}

// ---- reading the directory ----------------------------------------------------------

void Filer::recount()
{
    totalCount_ = 0;
    totalBytes_ = 0;
    taggedCount_ = 0;
    taggedBytes_ = 0;
    // Uses the list's single iteration, so calling this from inside another First and Next loop
    // would disturb that loop. Entries with tag 2 count in the totals but not as tagged.
    for (FileDirectoryInfo* e = list_.First(); e; e = list_.Next()) {
        ++totalCount_;
        totalBytes_ += uint64_t(e->size);
        if (e->tag == 1) {
            ++taggedCount_;
            taggedBytes_ += uint64_t(e->size);
        }
    }
}

void Filer::scan_for_files()
{
    // Scan appends, so without this the old entries would stay beside the new ones. The filter is
    // taken relative to the device's current directory, which must therefore be the one shown.
    list_.Clear();
    totalCount_ = taggedCount_ = 0;
    totalBytes_ = taggedBytes_ = 0;
    list_.Scan(ListFiles, filter_, 0);
    recount();
}

void Filer::rescan()
{
    // A directory that went away (removed in the directory dialog, an
    // emptied trash) gives way to the one the device keeps current, so that
    // the list and its heading always name the same directory.
    if (file_chdir(currentDir_.c_str()) != 0)
        currentDir_ = file_getcwd();
    // The entries are made anew with tag 0, so every tag is lost here, including the 2 of files
    // already done.
    scan_for_files();
    // Scan leaves the entries in listing order; this applies the key and direction the user last
    // chose.
    list_.Sort();
}

// ---- tagging -----------------------------------------------------------------------

void Filer::tag_one_toggle()
{
    FileDirectoryInfo* entry = list_.CurrEntry();
    if (!entry)
        return;
    // Any tag but 1 becomes 1, so a file marked 2 is tagged again and not cleared. The counters
    // are adjusted by this one entry instead of recounted, which relies on them being right
    // beforehand.
    if (entry->tag == 1) {
        entry->tag = 0;
        --taggedCount_;
        taggedBytes_ -= uint64_t(entry->size);
    } else {
        entry->tag = 1;
        ++taggedCount_;
        taggedBytes_ += uint64_t(entry->size);
    }
    update_tagged();
    list_.PaintCurrent();
    // Moving on lets repeated presses of Enter tag a run of files.
    list_.DnArrow();
}

void Filer::tag_files()
{
    if (list_.Count() == 0)
        return;
    QuickSoft bar(10, 1, false);
    bar.AddSoftKey(1, "Tag all", 'T');
    bar.AddSoftKey(2, "Clr all", 'C');
    bar.AddSoftKey(3, " Retag", 'R');
    bar.AddSoftKey(4, " Invert", 'I');
    bar.AddSoftKey(5, "tag One", 'O');
    bar.AddSoftKey(6, "to End", 'E');
    bar.AddSoftKey(7, "toStrt", 'S');
    const short key = bar.WaitForDefinedKey();
    // Handled apart from the others because it adjusts the counters, repaints one line and moves
    // the cursor by itself.
    if (key == 'O') {
        tag_one_toggle();
    } else if (key != KeyCode::Escape) {
        tag_options(key);
        update_tagged();
        list_.Paint();
    }
}

// Applies one choice to the whole list and counts the tagged files afresh in the same pass. With
// five files and the cursor on the third, 'E' tags the third to fifth and 'S' the first two, as
// the current file belongs to the end part. 'R' turns just the files marked 2 back to 1, while 'I'
// makes 1 into 0 and both 0 and 2 into 1.
void Filer::tag_options(short c)
{
    FileDirectoryInfo* current = list_.CurrEntry();
    bool reached = false;
    taggedCount_ = 0;
    taggedBytes_ = 0;
    for (FileDirectoryInfo* e = list_.First(); e; e = list_.Next()) {
        if (e == current)
            reached = true;
        switch (c) {
        case 'T': e->tag = 1; break;
        case 'C': e->tag = 0; break;
        case 'I': e->tag = e->tag == 1 ? 0 : 1; break;
        case 'R': if (e->tag == 2) e->tag = 1; break;
        case 'E': if (reached) e->tag = 1; break;
        case 'S': if (!reached) e->tag = 1; break;
        default: break;
        }
        if (e->tag == 1) {
            ++taggedCount_;
            taggedBytes_ += uint64_t(e->size);
        }
    }
}

bool Filer::no_tagged()
{
    // Trusts the counter and does not walk the list, so whatever changes tags must keep
    // taggedCount_ in step or recount before the next action.
    if (taggedCount_ != 0)
        return false;
    ConsoleMessage("No Tagged Files!");
    return true;
}

// ---- rename, filter, sort, exit directory, flash card -----------------------------------

void Filer::rename_file()
{
    FileDirectoryInfo* entry = list_.CurrEntry();
    if (!entry)
        return;
    // A copy, because the dialog edits the string in place and the rename still needs the old name
    // from the entry.
    std::string name = entry->name;
    StringDialog prompt;
    if (prompt.Execute("New name", name) != 1)
        return;
    if (file_rename(entry->name.c_str(), name.c_str()) != 0)
        ConsoleMessage("Illegal Rename");
    // Ends the life of entry, so it must not be used below this point.
    rescan();
    cleanup();
}

void Filer::ChangeFilter()
{
    StringDialog prompt;
    if (prompt.Execute("File search pattern ", filter_) != 1)
        return;
    // The directory has not changed, so a fresh scan with the new pattern is enough.
    scan_for_files();
    list_.Sort();
    cleanup();
}

void Filer::SortFiles()
{
    if (list_.Count() == 0)
        return;
    QuickSoft bar(5, 1, false);
    bar.AddSoftKey(1, "by Name", 'N');
    bar.AddSoftKey(2, "by Date", 'D');
    bar.AddSoftKey(3, "by Size", 'S');
    bar.AddSoftKey(4, "by Tag", 'T');
    bar.AddSoftKey(5, " Quit", 'Q');
    const short by = bar.WaitForDefinedKey();
    if (by == KeyCode::Escape || by == 'Q')
        return;
    bar.NumKeys(5);
    bar.AddSoftKey(1, "Ascndng", 'A');
    bar.AddSoftKey(5, "Dscndng", 'D');
    // Re-sizing the bar forgot Escape, which still ends the question (and
    // sorts descending, as D does).
    short order = 0;
    do {
        order = bar.WaitForAnyKey(0, false);
        // As in Execute, no key can come without a thread object, and this loop would otherwise
        // never end.
        if (order == KeyCode::NoKey && !TheQELThread)
            order = KeyCode::Escape;
    } while (order != 'A' && order != 'D' && order != KeyCode::Escape);
    // by is one of 'N', 'D', 'S' and 'T' here. The list stores it with the direction, and later
    // rescans sort by them.
    list_.Sort(char(by), order == 'A');
}

void Filer::SetWorking()
{
    std::string text;
    output(text, "Working dir will be\n%s\nChange instead to\n%s ? (Y/N)", exitDir_.c_str(), currentDir_.c_str());
    // The zero ends the list of accepted keys.
    short keys[] = {'Y', 'N', 0};
    if (ConMess(text.c_str(), "(Y/N)", ltBottomRight, "On EXIT from Filer", ltTopCentre, 1, keys, 0) == 'Y')
        exitDir_ = currentDir_;
}

void Filer::Unmount()
{
    // A nonzero state or a failed unmount leaves the screen and the list untouched.
    if (flash_state() != 0 || flash_unmount() != 0)
        return;
    // The directory shown may have been on the card, so the device is asked which one is current
    // now.
    currentDir_ = file_getcwd();
    reset_window();
    rescan();
    cleanup();
}
