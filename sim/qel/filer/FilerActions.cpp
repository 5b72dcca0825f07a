// The filer's actions on the tagged files: copy and move to a picked
// directory, the trash, and the programs that get the files through the
// argument buffer.

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "device/screen/DisplayFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "filer/DirectoryDialog.h"
#include "filer/Filer.h"
#include "filer/Trash.h"
#include "filer/TrashTool.h"
#include "osapi/OSServices.h"
#include "program/RunQEL.h"
#include "io/PathAccess.h"
#include "values/TextUtils.h"

namespace {

// Gives a null path when there is no OS, so callers need no test of their own before asking.
IOPath* FilerDisplay(const OSServices* os)
{
    return os ? os->GetDisplayPath() : nullptr;
}

IOPath* FilerArgs(const OSServices* os)
{
    return os ? os->GetArgsPath() : nullptr;
}

// The log window of a long action: the whole display under a double frame
// with its title at the top centre (no bottom line: the frame runs off the
// display), cleared.
void OpenLogWindow(const char* title)
{
    WindInfo window;
    SetMRect(&window.rect, 1, 1, lcd_width(), 0);
    window.frame = FrameInfo(btDouble, ltTopCentre, title);
    OpenAlphaWindow(&window);
    if (AlphaManager* console = AlphaManager::Current())
        console->Clear();
}

}  // namespace

bool FilerArgumentSafe(const std::string& text)
{
    return text.find_first_of("\"\n\r") == std::string::npos;
}

// Tries the operation, and tries again with overwrite set if the user agrees at a clash. The
// operation's result is 0 for success, 1 when the source cannot be opened and 2 when the target
// exists. With policy 'A' and an existing target, the first try gives 2, the question is asked,
// and 'Y' leads to a second try with overwrite 1; policy 'Y' starts with 1 and so needs no
// question.
bool _copyfile(IOPath* display, const std::string& source, const std::string& target, short policy,
               FilerOperation operation)
{
    short overwrite = policy == 'Y' ? 1 : 0;
    for (;;) {
        const short result = operation(source.c_str(), target.c_str(), overwrite);
        if (result == 0)
            return true;
        if (result == 2) {
            // Nothing is printed here, since transfer_files adds "skipped" for each false result.
            if (policy == 'N')
                return false;
            output_string(display, "exists.  Overwrite? (Y/N)");
            const short keys[] = {'Y', 'N', 0};
            if (WaitForOkKey(keys, 0) != 'Y')
                return false;
            overwrite = 1;
            continue;
        }
        output_string(display, result == 1 ? "Can't open to read" : "Problem!");
        return false;
    }
}

// ---- copy and move ------------------------------------------------------------------

void Filer::copy_files()
{
    transfer_files(false);
}

void Filer::move_files()
{
    // Moved files have left the directory, so the list must be read again. When none was moved,
    // skipping the rescan keeps the tags for another try.
    if (transfer_files(true) > 0)
        rescan();
}

int Filer::transfer_files(bool move)
{
    // Also the dialog's starting value; after a successful Execute it names the directory picked.
    std::string destination = file_getcwd();
    DirectoryDialog dialog(os_, destination, move ? "Pick move destination" : "Pick copy destination");
    dialog.Source(file_getcwd());
    if (dialog.Execute() == 0)
        return 0;
    const short policy = ask_overwrite(move ? "Move" : "Copy", destination);
    if (policy == KeyCode::Escape)
        return 0;
    OpenLogWindow(move ? "Moving.. <esc> quits" : "Copying.. <esc> quits");
    const FilerOperation operation = move ? &file_move : &file_copy;
    int handled = 0;
    for (FileDirectoryInfo* e = list_.First(); e; e = list_.Next()) {
        // Checked between files, so Escape does not cut one short. Files already handled stay
        // handled and are counted.
        if (IsEscKey())
            break;
        if (e->tag != 1)
            continue;
        std::string target;
        filespec_merge(target, destination.c_str(), e->name.c_str());
        output(FilerDisplay(os_), "%s ", e->name.c_str());
        if (_copyfile(FilerDisplay(os_), e->name, target, policy, operation)) {
            // Takes the file out of the next run: if Escape stops a copy of ten files after four,
            // the next copy takes the other six. Files that were skipped keep tag 1.
            e->tag = 2;
            ++handled;
            output_string(FilerDisplay(os_), move ? "  Moved\n" : "  Copied\n");
        } else {
            output_string(FilerDisplay(os_), "  skipped\n");
        }
    }
    return handled;
}

short Filer::ask_overwrite(const char* verb, const std::string& destination)
{
    output(FilerDisplay(os_), "\f%s to %s\n", verb, destination.c_str());
    output_string(FilerDisplay(os_), "Overwrite duplicate files ? (Y/N/A)\n  (Yes, No, Ask when it happens)");
    QuickSoft bar(5, 1, false);
    bar.AddSoftKey(1, " Yes", 'Y');
    bar.AddSoftKey(3, " Ask", 'A');
    bar.AddSoftKey(5, " No", 'N');
    // The key itself is the policy given to _copyfile, so these letters must match the ones it
    // tests; Escape calls the whole action off.
    return bar.WaitForDefinedKey();
}

// ---- the trash ------------------------------------------------------------------------

void Filer::DeleteTaggedFiles()
{
    if (AlphaManager* console = AlphaManager::Current())
        console->Clear();
    // In the trash the key offers to empty it and needs no tagged files; elsewhere it moves the
    // tagged files there.
    if (TrashTool::IsTrash(currentDir_, nullptr)) {
        // Once emptied, the trash shown is gone: show where that left us.
        if (trash_->WantToEmpty(currentDir_))
            rescan();
    } else if (!no_tagged()) {
        delete_tagged();
        rescan();
    }
    cleanup();
}

void Filer::delete_tagged()
{
    reset_window();
    short keys[] = {'Y', 'N', 0};
    if (ConMess("OK to move tagged files to Trash?", "(Y/N)", ltBottomRight, nullptr, ltNone, 1, keys, 0) != 'Y')
        return;
    OpenLogWindow("Deleting..<esc> quits");
    for (FileDirectoryInfo* e = list_.First(); e; e = list_.Next()) {
        if (IsEscKey())
            break;
        if (e->tag != 1)
            continue;
        output_string(FilerDisplay(os_), e->name.c_str());
        // A file that could not be moved keeps tag 1, and the loop goes on with the next.
        if (MoveToTrash(os_, e->name) != 0) {
            output_string(FilerDisplay(os_), " Not Moved");
        } else {
            output_string(FilerDisplay(os_), " ok");
            e->tag = 2;
        }
        output_string(FilerDisplay(os_), "\n");
    }
}

// ---- programs and the argument buffer ---------------------------------------------------

std::vector<FileDirectoryInfo*> Filer::BuildArgList()
{
    IOPath* args = FilerArgs(os_);
    // Whatever an earlier program left in the buffer would otherwise be read as part of this list.
    PathReset(args);
    std::vector<FileDirectoryInfo*> passed;
    // Entries hold bare names, so the current directory must be the one shown for these paths to
    // be right.
    const std::string folder = file_getcwd();
    for (FileDirectoryInfo* e = list_.First(); e; e = list_.Next()) {
        if (e->tag != 1)
            continue;
        // The programs read a line per file: a name that would end its line
        // early or close its quotes is left out (and stays tagged).
        const std::string path = folder + "/" + e->name;
        if (!FilerArgumentSafe(path))
            continue;
        // For a.txt in /Docs the line is "/Docs/a.txt" with its double quotes and a line feed.
        output_string(args, ("\"" + path + "\"\n").c_str());
        // Kept in the order written, because UpdateTags matches results to files by position. The
        // pointers hold only until the list is next cleared.
        passed.push_back(e);
    }
    return passed;
}

void Filer::DisposeArgs()
{
    PathReset(FilerArgs(os_));
}

void Filer::RunFromFiler(const std::string& program)
{
    reset_window();
    RunQELFile(os_, program.c_str());
    // The program may have changed the current directory, and the entries' names are relative to
    // the one shown.
    if (jstricmp(file_getcwd(), currentDir_.c_str()) != 0)
        file_chdir(currentDir_.c_str());
}

void Filer::RunExternalOnThis(const char* program)
{
    FileDirectoryInfo* entry = list_.CurrEntry();
    if (!entry || !FilerArgumentSafe(entry->name))
        return;
    if (AlphaManager* console = AlphaManager::Current())
        console->ResetWindow();
    // A bare name is enough because the program starts in the directory shown.
    output_string(FilerArgs(os_), entry->name.c_str());
    RunFromFiler(program);
    DisposeArgs();
    cleanup();
}

void Filer::RunExternalOnTagged(const char* program, bool rescanAfter)
{
    if (no_tagged())
        return;
    const std::vector<FileDirectoryInfo*> passed = BuildArgList();
    RunFromFiler(program);
    // The results must be read before DisposeArgs empties the buffer, and the tags set before a
    // rescan removes the entries that passed points to.
    UpdateTags(passed);
    DisposeArgs();
    if (rescanAfter)
        rescan();
    cleanup();
}

void Filer::UpdateTags(const std::vector<FileDirectoryInfo*>& passed)
{
    IOPath* args = FilerArgs(os_);
    for (FileDirectoryInfo* e : passed) {
        if (e->tag != 1)
            continue;
        // Takes one character per file: after three files, results of "010" mark the first and
        // third as done and leave the second tagged for another try. Names that BuildArgList left
        // out are not in passed, so they use up no result.
        if (PathGetChar(args) == '0')
            e->tag = 2;
    }
}
