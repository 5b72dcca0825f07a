/*
 * Lets the user pick or type a file name on a full-console dialog, then opens the file or only
 * reports the choice. Execute and Choose both go through Run, which splits fileSpec into folder
 * and name and loops: draw the rows, read the files, take an action, check the name.
 * ReadOnlyAction drives the list alone; ReadWriteAction edits the name line and enters the same
 * list through DropDown. They share the current directory and one console window, so the list or
 * entry window has to be set again after a row is drawn.
 */
#include "filer/StdFileDialog.h"

#include <cstring>

#include "console/AlphaManager.h"
#include "filer/FileNameEditor.h"
#include "console/Frames.h"
#include "console/KeyCodes.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "console/WindowContent.h"
#include "device/screen/DisplayFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryDialog.h"
#include "io/FilePath.h"

short (*StdFileDialog::protectionTest)(const char* path) = &file_IsProtected;

namespace {

// The name line's soft keys 1 to 5: only their labels count, the line acts
// by soft-key number.
struct SfdKeyInfo {
    const char* label;
    short key;
};
constexpr SfdKeyInfo keystuff[] = {
    {" Dir", 'D'}, {"", 'x'}, {"", 'F'}, {" CANCEL", KeyCode::Escape}, {" SELECT", KeyCode::Enter}, {nullptr, 0},
};

// Soft keys 6 to 10: the line-editing set.
struct KeyStuff {
    const char* label;
    EditOpCode op;
};
// ReadWriteAction reads this table by number, soft key n at index n - 6: key 6 is eoDeleteLine at
// 0, key 10 is eoAnyChar at 4. A change of order moves label and operation together.
constexpr KeyStuff ed_edit_ops[] = {
    {"DelLn", eoDeleteLine}, {"ClrEnd", eoClearToEnd}, {"DelChar", eoDeleteChar},
    {"CapLock", eoToggleCaps}, {"AnyChar", eoAnyChar},   {nullptr, eoNone},
};

// Characters a name may not hold.
constexpr const char* kRefusedInName = "\"*/:;?\\";

short UpperKey(short key)
{
    return key >= 'a' && key <= 'z' ? short(key - 'a' + 'A') : key;
}

// The current directory merged with a name.
std::string InCurrentDirectory(const std::string& name)
{
    std::string out;
    filespec_merge(out, file_getcwd(), name.c_str());
    return out;
}

// Writes a text on a whole display row from column 1, the rest of the row
// cleared. The text is cut to the row, so that it never runs on into the
// rows below.
void ShowRow(short row, const std::string& text)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    console->ResetWindow();
    console->GotoXY(1, row);
    console->ClrEol();
    PrintOnDisplay(text.substr(0, size_t(console->Width())));
}

// What a run borrows and gives back however it ends (a stopped program
// unwinds through the dialog): the current directory and the whole console
// with its state.
class DialogScope {
public:
    DialogScope() : directory_(file_getcwd()) {}
    ~DialogScope() { GiveBack(); }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

    void GiveBack()
    {
        // Run gives back explicitly before it returns, and the destructor then comes here a second
        // time; the flag keeps the second call from acting.
        if (returned_)
            return;
        returned_ = true;
        file_chdir(directory_.c_str());
        screen_.PutContent();
    }

private:
    std::string directory_;
    WindowCS screen_;
    bool returned_ = false;
};

}  // namespace

// Bit 2 alone decides the kind of dialog: mode 1 gives 1 & 2 = 0, the read-only list, while 2, 3
// or 6 give the name line.
StdFileDialog::StdFileDialog(OSServices* os, unsigned char m, const std::string& wc, const std::string& rc)
    : os_(os), mode(m), writeConversion(wc), readConversion(rc), readOnly((m & 2) == 0)
{
}

StdFileDialog::~StdFileDialog() = default;

void StdFileDialog::AddFilter(const std::string& name, const std::string& pattern)
{
    viewer.AddFilter(name, pattern);
}

void StdFileDialog::AddExcludeFilter(const std::string& pattern)
{
    viewer.AddExcludeFilter(pattern);
}

std::unique_ptr<IOPath> StdFileDialog::Execute(const std::string& title)
{
    return Run(title, true).path;
}

bool StdFileDialog::Choose(const std::string& title, unsigned char* openMode)
{
    const Outcome outcome = Run(title, false);
    if (outcome.chosen && openMode)
        *openMode = outcome.openMode;
    return outcome.chosen;
}

// ---- the run ------------------------------------------------------------------------

StdFileDialog::Outcome StdFileDialog::Run(const std::string& title, bool open)
{
    Outcome outcome;
    if (!AlphaManager::Current())
        return outcome;
    DialogScope scope;
    const std::string startSpec = fileSpec;

    // The list's frame: from the row under the directory, the name line
    // and the filter to the display's edges.
    short top = short(readOnly ? 2 : 3);
    // The list starts one row lower for the filter row: row 2 or 3 in read mode, 3 or 4 in write
    // mode, which leaves FilterRow's row free above the frame.
    if (viewer.HasFilters())
        ++top;
    WindInfo listWindow;
    SetMRect(&listWindow.rect, 1, top, lcd_width(), lcd_height());
    listWindow.frame = FrameInfo(btDouble, ltTopCentre, title.c_str());

    std::string folder;
    std::string name;
    filespec_split(startSpec.c_str(), folder, name);
    file_chdir(folder.c_str());
    std::string built = InCurrentDirectory(name);

    viewer.Window(listWindow);
    AddViewerSoftKeys();

    // Each pass reads the directory, filter and files afresh, because a write-mode pass may have
    // ended with a change of folder or filter.
    for (;;) {
        ShowCurrentDirectory();
        if (viewer.HasFilters())
            ShowCurrentFilter();
        viewer.GetFiles();
        // The first pass draws the frame and keeps its inside; later passes
        // only make the inside the console window again.
        OpenAlphaWindow(&listWindow);
        listWindow.frame.border = btNone;
        if (readOnly)
            viewer.FindAndSet(name);
        viewer.Start();

        const short key = UpperKey(readOnly ? ReadOnlyAction() : ReadWriteAction(name));
        // Only ReadWriteAction returns these. It has already stored the typed text in name, so the
        // next pass starts the name line with it.
        if (key == 'D' || key == 'F')
            continue;
        if (key != KeyCode::Enter)
            break;

        if (readOnly) {
            name = viewer.CurrentLine();
            built = InCurrentDirectory(name);
            if (open)
                outcome.path.reset(PathOpenFile(built.c_str(), mode, writeConversion.c_str(), readConversion.c_str()));
            else
                outcome.chosen = !name.empty() && file_exists(built.c_str()) == 1;
            outcome.openMode = mode;
            break;
        }

        if (!defaultExtension.empty()) {
            // With ".txt", "data" becomes "data.txt" and "data.txt" stays. The comparison respects
            // case, and the name must be longer than the extension to count as having it.
            const bool hasIt = name.size() > defaultExtension.size() &&
                               name.compare(name.size() - defaultExtension.size(), std::string::npos,
                                            defaultExtension) == 0;
            if (!hasIt)
                name += defaultExtension;
        }
        // Trailing blanks go: in "ab  " the last other character is at 1, so erasing starts at 2.
        // For an all-blank name the search gives npos, npos + 1 wraps to 0 and the whole name is
        // erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty())
            continue;
        built = InCurrentDirectory(name);
        if (file_exists(built.c_str()) == 1 && protectionTest && protectionTest(built.c_str())) {
            ConsoleMessage("This file is protected. Please\nmodify the name and try again");
            continue;
        }
        unsigned char openMode = mode;
        // The file counts as changed when its full path differs from the one the run began with. A
        // refusal returns to the name line with the name kept.
        if (!FinalCheck(name, &openMode, built != startSpec))
            continue;
        outcome.openMode = openMode;
        if (!open) {
            outcome.chosen = true;
            break;
        }
        outcome.path.reset(PathOpenFile(built.c_str(), openMode, writeConversion.c_str(), readConversion.c_str()));
        if (outcome.path)
            break;
    }

    scope.GiveBack();
    fileSpec = built;
    return outcome;
}

// Settles the open mode for a name that passed the earlier checks; false sends the user back to
// the name line. The name is looked up in the current directory, so that must still be the one
// built was merged with.
bool StdFileDialog::FinalCheck(const std::string& name, unsigned char* openMode, bool changed)
{
    *openMode = mode;
    if (!changed && (mode & 4))
        return true;  // the start file itself is replaced without a question
    if (!(mode & 2) || file_exists(name.c_str()) != 1)
        return true;
    const bool replace = (mode & 4) != 0;
    const std::string message = "File '" + name + "' exists\n" + (replace ? "Replace it?" : "Overwrite, Append, or Cancel?");
    short yesNo[] = {'Y', 'N', 0};
    short overwriteAppend[] = {'O', 'A', 'C', 0};
    const short answer = ConMess(message.c_str(), replace ? "(Y/N)" : "(O/A/C)", ltBottomRight, nullptr, ltNone, 1,
                                 replace ? yesNo : overwriteAppend, 0);
    // The answer becomes bit 4: mode 3 with O gives 3 | 4 = 7, replace; with A it stays 3, append.
    // The Y/N question appears only when bit 4 is already set, so Y changes nothing.
    switch (UpperKey(answer)) {
    case 'Y':
    case 'O':
        *openMode = static_cast<unsigned char>(*openMode | 4);
        return true;
    case 'A':
        *openMode = static_cast<unsigned char>(*openMode & ~4);
        return true;
    default:
        return false;  // N, C, Escape, or no key at all
    }
}

// ---- screen rows --------------------------------------------------------------------

void StdFileDialog::AddViewerSoftKeys()
{
    viewer.AddSoftKey(1, " Dir", eoExitSelect, 'D');
    viewer.AddSoftKey(4, " CANCEL", eoExitSelect, KeyCode::Escape);
    viewer.AddSoftKey(5, " SELECT", eoExitSelect, KeyCode::Enter);
    if (!helpText.empty())
        viewer.AddSoftKey(2, " Help", eoExitSelect, 'H');
    if (viewer.HasFilters())
        viewer.AddSoftKey(3, "Filter", eoExitSelect, 'F');
    viewer.AddSoftKey(6, " More", eoExitSelect, 'M');
    viewer.AddSoftKey(7, " Sort", eoExitSelect, 'S');
}

void StdFileDialog::ShowCurrentDirectory()
{
    ShowRow(1, std::string("Dir: ") + file_getcwd());
}

short StdFileDialog::FilterRow() const
{
    return short(readOnly ? 2 : 3);
}

void StdFileDialog::ShowCurrentFilter()
{
    ShowRow(FilterRow(), "Filter: " + viewer.FilterName());
}

void StdFileDialog::SetEntryWindow()
{
    if (AlphaManager* console = AlphaManager::Current()) {
        // "File:" fills columns 1 to 5 of row 2, so the entry field starts at 6 and is one row
        // high.
        const MRect entry = MakeMRect(6, 2, lcd_width(), 2);
        console->Window(&entry);
    }
}

// ---- read mode and the drop-down list -------------------------------------------------

short StdFileDialog::ReadOnlyAction()
{
    // Shared by read mode and DropDown. Folder, filter, format, sort and help keys are dealt with
    // here; only Enter and Escape get out, so callers need no other case.
    for (;;) {
        const short key = viewer.Execute(false);
        switch (key) {
        case KeyCode::Enter:
        case KeyCode::Escape:
            return key;
        case 'D':
            if (PickDir()) {
                // Drawing the row goes through ResetWindow, so the list's window has to be set
                // again before the files are shown.
                ShowCurrentDirectory();
                viewer.SetFilesWindow();
                viewer.GetFiles();
            }
            break;
        case 'F':
            viewer.NextFilter();
            ShowCurrentFilter();
            viewer.SetFilesWindow();
            break;
        case 'H':
            if (!helpText.empty())
                ConsoleMessage(helpText.c_str());
            break;
        case 'M':
            viewer.NextFormat();
            break;
        case 'S':
            SortFiles();
            break;
        default:
            break;
        }
    }
}

// Lends the keyboard to the list and puts the result back in the name line: Enter takes the list's
// line, Escape restores the typed text without leaving the dialog. If the folder was changed
// meanwhile it stays changed, and Run later merges the name with it.
void StdFileDialog::DropDown(FileNameEditor& editor)
{
    AlphaManager* console = AlphaManager::Current();
    const std::string typed = editor.CurrentLine();
    // The name shows as plain text while the list is active.
    SetEntryWindow();
    console->SetAttr(deNormal);
    console->Clear();
    PrintOnDisplay(typed.substr(0, size_t(console->Width())));
    viewer.SetFilesWindow();
    const short key = ReadOnlyAction();
    // The editor finds its cursor in the entry window: that window is the
    // console window again before the editor redraws.
    SetEntryWindow();
    editor.Set(key == KeyCode::Enter ? viewer.CurrentLine() : typed);
    console->SetAttr(deEnhanced1);
}

// directory goes in as the starting folder and comes back as the chosen one. True means that a
// folder was chosen and the file list is stale: ReadOnlyAction reads it again itself,
// ReadWriteAction returns 'D' so that Run does.
bool StdFileDialog::PickDir()
{
    std::string directory = file_getcwd();
    DirectoryDialog dialog(os_, directory, nullptr);
    dialog.Window(2, 1, lcd_width(), short(lcd_height() - 1));
    if (dialog.Execute() == 0)
        return false;
    file_chdir(directory.c_str());
    return true;
}

void StdFileDialog::SortFiles()
{
    if (viewer.Count() == 0)
        return;
    short byKeys[] = {'N', 'D', 'S', 0};
    const short by =
        UpperKey(ConMess("Sort by: Name, Date, or Size ?", "(N/D/S)", ltBottomRight, nullptr, ltNone, 1, byKeys, 0));
    if (by != 'N' && by != 'D' && by != 'S')
        return;  // Escape
    short orderKeys[] = {'A', 'D', 0};
    const short order =
        UpperKey(ConMess("Ascending or Descending?", "(A/D)", ltBottomRight, nullptr, ltNone, 1, orderKeys, 0));
    viewer.Sort(char(by), order == 'A');
    viewer.StartingIndex(0);
}

// ---- write mode: the name line ---------------------------------------------------------

void StdFileDialog::BuildSoftkeys(TSoftKeys& bar)
{
    int n = 1;
    for (const SfdKeyInfo* k = keystuff; k->label; ++k)
        bar.SetLabel(n++, k->label, nullptr);
    for (const KeyStuff* k = ed_edit_ops; k->label; ++k)
        bar.SetLabel(n++, k->label, nullptr);
    if (!helpText.empty())
        bar.SetLabel(2, " Help", nullptr);
    if (viewer.HasFilters())
        bar.SetLabel(3, " Filter", nullptr);
}

// Edits the name until a key ends the line, and returns Enter, Escape, 'D' or 'F' for Run to act
// on. name carries the text in and out, on an Escape as well.
short StdFileDialog::ReadWriteAction(std::string& name)
{
    AlphaManager* console = AlphaManager::Current();
    TSoftKeys bar(10, 1, true, false, false);
    FileNameEditor editor;
    console->ResetWindow();
    console->GotoXY(1, 2);
    PrintOnDisplay("File:");
    // Set after "File:" is printed, so that Clear wipes only the entry field and not the prompt.
    SetEntryWindow();
    console->SetAttr(deEnhanced1);
    console->Clear();
    BuildSoftkeys(bar);
    editor.Start(name);

    short key = KeyCode::NoKey;
    for (;;) {
        editor.SetCursor();
        key = bar.WaitForAnyKey(0, false);
        // A wait without a key means that none can come: leave as escaped.
        if (key == KeyCode::NoKey)
            key = KeyCode::Escape;
        if (key == KeyCode::Escape || key == KeyCode::Enter)
            break;
        if (const short n = IsSoftkey(key)) {
            console->SetAttr(deNormal);
            if (n == 1) {
                if (PickDir()) {
                    key = 'D';
                    break;
                }
            } else if (n == 2) {
                if (!helpText.empty())
                    ConsoleMessage(helpText.c_str());
            } else if (n == 3) {
                viewer.NextFilter();
                key = 'F';
                break;
            } else if (n == 4) {
                key = KeyCode::Escape;
                break;
            } else if (n == 5) {
                key = KeyCode::Enter;
                break;
            } else if (n >= 6 && n <= 10) {
                editor.DoThis(ed_edit_ops[n - 6].op);
            }
        } else if (IsNonasciiKey(key)) {
            switch (GetKeyCode(key)) {
            case KeyNumber::PageUp:
            case KeyNumber::PageDown:
            case KeyNumber::Up:
            case KeyNumber::Down:
                if (viewer.Count() > 0)
                    DropDown(editor);
                break;
            default:
                editor.ArrowKeys(key);
                break;
            }
            bar.Paint();
        } else if (key == KeyCode::Backspace) {
            editor.DoThis(eoDeleteBack);
        } else if (key >= 32 && key <= 126 && !std::strchr(kRefusedInName, key)) {
            // Printable ASCII without the refused characters: 'A' (65) gets in, '/' (47) is
            // dropped silently. strchr would also match a key of 0 at the string's end, but the
            // lower bound of 32 stops it first.
            editor.DoAsciiKey(key);
        }
        // An editor operation can end the line too; it is turned into the same Enter or Escape as
        // the keys give.
        if (editor.LastOp() == short(eoExitSelect)) {
            key = KeyCode::Enter;
            break;
        }
        if (editor.LastOp() == short(eoExitCancel)) {
            key = KeyCode::Escape;
            break;
        }
    }
    console->SetAttr(deNormal);
    name = editor.CurrentLine();
    return UpperKey(key);
}
