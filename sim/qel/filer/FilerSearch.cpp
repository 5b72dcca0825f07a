// The filer's two information dialogs: the search for files over every
// directory of the device, and the space of the volumes.

#include <cstdio>

#include "console/KeyCodes.h"
#include "console/ListBox.h"
#include "console/MessageBox.h"
#include "console/TextDialogs.h"
#include "device/fs/HostFileSystem.h"
#include "editor/FileViewing.h"
#include "filer/DirectoryList.h"
#include "filer/Filer.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"
#include "values/JStrings.h"
#include "values/TextUtils.h"

namespace {

// The match a result line carries; null on a directory's header line.
const FileDirectoryInfo* MatchOf(const JStrings& lines, int i)
{
    if (i < 0)
        return nullptr;
    // The cast holds because FindFiles stores nothing but FileDirectoryInfo pointers in these
    // lines.
    return static_cast<const FileDirectoryInfo*>(lines.GetJObject(uint32_t(i)));
}

std::string InfoText(const FileDirectoryInfo& match)
{
    std::string text;
    output(text, "Name: %s\n", match.name.c_str());
    output(text, "Date: %02d:%02d:%02d %4d-%02d-%02d\n", match.hour, match.minute, match.second, match.year,
           match.month, match.day);
    output(text, "Size: %ld bytes\n", static_cast<long>(match.size));
    return text;
}

}  // namespace

// Returns 1 only when the user jumps to a result, with its folder in directory; every other way
// out returns 0 and leaves directory alone. The prompt edits pattern in place, so the caller gets
// the typed text back.
int Filer::FindFiles(std::string& pattern, std::string& directory)
{
    // Kept because the search changes the current directory for each folder it looks into.
    const std::string start = file_getcwd();
    StringDialog prompt;
    if (prompt.Execute("Search pattern", pattern) != 1)
        return 0;
    DirectoryList* tree = FilerDirList(os_);
    if (!tree)
        return 0;
    tree->Scan();

    FileDirInfoList matches;
    IOPath* display = os_ ? os_->GetDisplayPath() : nullptr;
    for (int i = 0; i < tree->Count(); ++i) {
        output_string(display, ".");
        // Each match is tagged with the index of its folder in the tree, so here the tag is not a
        // mark but the way back to the path. A folder that cannot be entered is skipped.
        if (file_chdir(tree->Entry(i).c_str()) == 0)
            matches.Scan(ListFiles, pattern, i);
    }
    if (matches.Count() == 0) {
        file_chdir(start.c_str());
        ConsoleMessage("No files found");
        return 0;
    }

    JStrings lines;
    int shownDirectory = -1;
    for (FileDirectoryInfo* match = matches.First(); match; match = matches.Next()) {
        // The matches were gathered folder by folder, so a change of tag starts a new group. Two
        // matches in folder 0 and one in folder 3 give five lines: header, two names, header,
        // name.
        if (match->tag != shownDirectory) {
            shownDirectory = match->tag;
            lines.Append("In " + tree->Entry(match->tag) + "...");
        }
        // The line holds a pointer into matches, which therefore has to stay unchanged while the
        // box is in use.
        lines.AddObject("  " + match->name, match, 0);
    }

    ListBox box(&lines, 5, 1);
    box.AddSoftKey(1, " JumpTo", eoExitSelect, 'J');
    // View and Info start without labels because the first line is a header, which has nothing to
    // view.
    box.AddSoftKey(2, "", eoExitSelect, 'V');
    box.AddSoftKey(3, "", eoExitSelect, 'I');
    box.AddSoftKey(5, " Quit", eoExitCancel, KeyCode::Escape);
    box.Window(1, 1, 0, 8);
    std::string title;
    output(title, "%d Files Found", matches.Count());
    box.Border(FrameInfo(btDouble, ltTopCentre, title.c_str()));

    int result = 0;
    for (;;) {
        const short key = box.Execute(true);
        const int selected = box.CursorIndex();
        const FileDirectoryInfo* match = MatchOf(lines, selected);
        // Relabelled on each pass to suit the line selected when the key came. The keys themselves
        // stay active, which is why the tests below also ask for a match.
        box.RelabelSoftKey(2, match ? " View" : "");
        box.RelabelSoftKey(3, match ? " Info" : "");
        if (key == KeyCode::Escape) {
            file_chdir(start.c_str());
            break;
        }
        if (key == 'I' && match) {
            ConsoleMessage(InfoText(*match).c_str());
        } else if (key == 'V' && match) {
            DoStdFileView(os_, tree->Entry(match->tag) + "/" + match->name, 0);
        } else if (key == KeyCode::Enter || key == 'J') {
            // A header line jumps to the directory of the match below it.
            const FileDirectoryInfo* chosen = match ? match : MatchOf(lines, selected + 1);
            if (chosen) {
                directory = tree->Entry(chosen->tag);
                result = 1;
                break;
            }
        }
    }
    box.Erase();
    return result;
}

// Lists three lines for each volume that answers, then waits for the box to be closed.
void Filer::ShowSpace()
{
    std::vector<std::string> volumes;
    // The flash volume is listed only when its state is 0 and there is an OS object to give its
    // name.
    if (flash_state() == 0 && os_)
        volumes.push_back(os_->FlashName());
    volumes.push_back("/User");
    volumes.push_back("/Sys");

    JStrings lines;
    for (const std::string& volume : volumes) {
        double used = 0;
        double available = 0;
        // A volume whose space cannot be read is left out, and the others are still shown.
        if (disk_space(volume.c_str(), &used, &available) != 0)
            continue;
        const double total = used + available;
        // An empty total would divide by zero, so it counts as 0% full. With 3145728 bytes used
        // and 1048576 available, the lines show 4096 kbytes and 75% full.
        const double full = total > 0 ? used / total * 100 : 0;
        lines.Append(volume + FormatValue(" has %1.0f kbytes", float(total / 1024)) +
                     FormatValue("  %1.0f%% full", float(full)));
        lines.Append("   Used = " + FormatValue("%1.0f kbytes", float(used / 1024)));
        lines.Append("  Avail = " + FormatValue("%1.0f kbytes", float(available / 1024)));
    }

    ListBox box(&lines, 5, 1);
    box.Window(1, 1, 80, 8);
    box.Border(FrameInfo(btDouble, ltTopCentre, "File System Space"));
    box.AddSoftKey(5, " OK ", eoExitSelect, KeyCode::Enter);
    box.Highlight(false);
    box.Execute();
    box.Erase();
}
