/*
 * Lets the user pick a file from a wildcard listing, and shows or edits a named file: in the text
 * viewer, in the editor on a copy in memory, or as a hexadecimal dump. The viewer and the editor
 * first pass the name to OkToView, which reports the problem itself, while the dump returns
 * silently if the file can't be opened. The dump uses the file's read position as the top of its
 * page, and each key gives the next one. The picker changes the working directory as it goes and
 * puts it back at the end.
 */
#include "editor/FileViewing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "console/MessageBox.h"
#include "console/WindowContent.h"
#include "device/screen/DisplayFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "editor/Catalog.h"
#include "editor/PathViewer.h"
#include "editor/StdEditor.h"
#include "editor/StdLineEditor.h"
#include "io/BufferPath.h"
#include "io/FilePath.h"
#include "io/PathAccess.h"
#include "osapi/OSServices.h"

// Gives 1 with the chosen file in fileSpec, -1 on Escape, and 0 when the specification can't be
// split as needed, in which case the directory and the screen are untouched. After Escape fileSpec
// holds the last folder shown, with the pattern.
short file_wild_pick(std::string& fileSpec, short row, OSServices* os)
{
    std::string folder;
    std::string pattern;
    if (filespec_split(fileSpec.c_str(), folder, pattern) != 1)
        return 0;
    const std::string remembered = file_getcwd();
    WindowContent saved(1, row, 0, 0);
    saved.GetContent();
    file_chdir(folder.c_str());
    filespec_merge(fileSpec, file_getcwd(), pattern.c_str());
    BufferPath listing(0u);
    short result = -1;
    for (;;) {
        listing.Reset();
        // Files come first, filtered by the pattern. Folders are listed without it, so that a
        // pattern for files doesn't hide the way to other folders.
        stdcat(ListFiles, pattern.c_str(), "nsdt", &listing);
        stdcat(ListFolders, "", "ns", &listing);
        listing.SetEmpty(0, srStart, true);
        WindInfo window;
        SetMRect(&window.rect, 1, row, 0, 0);
        window.frame = FrameInfo(btSingle, ltTopCentre, fileSpec.c_str());
        StdMenu menu(os);
        menu.menuMode = true;
        menu.selectWholeLine = true;
        static constexpr short kEnter[] = {13, 0};
        menu.exitKeys = kEnter;
        if (menu.Execute(window, &listing, nullptr) == 27) {
            result = -1;
            break;
        }
        std::string name;
        std::string second;
        // The menu leaves the read position on the chosen line, which holds the name and then
        // "<DIR>" for a folder.
        listing.ScanString(name);
        listing.ScanString(second);
        // The size test must come first, because std::equal reads as many characters of the
        // literal as second has.
        if (!(second.size() == 5 && std::equal(second.begin(), second.end(), "<DIR>", [](char a, char b) {
                  return std::toupper(static_cast<unsigned char>(a)) == b;
              }))) {
            filespec_merge(fileSpec, file_getcwd(), name.c_str());
            if (os && os->GetDisplayPath())
                output_string(os->GetDisplayPath(), "\f");
            result = 1;
            break;
        }
        // A folder becomes the working directory, and the same pattern is listed there.
        file_chdir(name.c_str());
        filespec_merge(fileSpec, file_getcwd(), pattern.c_str());
    }
    saved.PutContent();
    file_chdir(remembered.c_str());
    return result;
}

bool OkToView(const std::string& name)
{
    switch (file_exists(name.c_str())) {
    case 0:
        ConsoleMessage("File Not Found");
        return false;
    case 2:
        ConsoleMessage("Can't edit a directory");
        return false;
    default:
        return true;
    }
}

void DoStdFileView(OSServices* os, const std::string& name, long offset)
{
    if (!OkToView(name))
        return;
    std::unique_ptr<FilePath> file(PathOpenFile(name.c_str(), 1, "", "e"));
    if (!file)
        return;
    file->SetEmpty(offset, srStart, true);
    StdFileView viewer(os);
    viewer.Execute(file.get(), name.c_str());
}

void StdFileEdit(OSServices* os, const std::string& name, long offset)
{
    BufferPath text(0u);
    StdEditor editor(os);
    if (name.empty()) {
        editor.fileName = "NoName";
        editor.Execute(&text, true);
        return;
    }
    if (!OkToView(name))
        return;
    std::unique_ptr<FilePath> file(PathOpenFile(name.c_str(), 1, "", "e"));
    if (!file)
        return;
    ConsoleMessage("Copying file to memory...", 0, 0);
    PathToPath(file.get(), &text);
    // The editor works on the copy alone, so the source file is let go before editing starts.
    file.reset();
    text.SetEmpty(offset, srStart, true);
    editor.fileName = name;
    editor.Execute(&text, true);
}

namespace {

// The position a key of the hexadecimal view asks for.
long HexViewTarget(short key, long top, long size, long rows, long len, bool& leave)
{
    // The result may lie outside the file; FileBinaryView brings it back into range.
    leave = false;
    switch (key) {
    case KeyCode::Escape:
        leave = true;
        return top;
    case 'J':
    case 'j': {
        if (AlphaManager* console = AlphaManager::Current())
            for (const char* c = "\rJump To: "; *c; ++c)
                console->Putch(*c);
        BufferPath line(0u);
        StdLineEditor editor;
        if (!editor.Execute(&line, true))
            return top;
        const long wanted = std::strtol(line.MakeString().c_str(), nullptr, 10);
        if (wanted < 0)
            return 0;
        return wanted > size ? size - len : wanted;
    }
    default:
        break;
    }
    switch (static_cast<uint16_t>(key)) {
    case 0x2100:
        return top - rows * len;
    case 0x2200:
        return top + rows * len;
    case 0x2300:
        // Leaves half a page of data in view: size 1000 with 23 rows of 18 bytes gives 1000 - 11 *
        // 18 = 802.
        return size - (rows / 2) * len;
    case 0x2400:
        return 0;
    case 0x2600:
        return top - len;
    case 0x2800:
        return top + len;
    default:
        // Any other key goes back to the start of the file.
        return 0;
    }
}

}  // namespace

void FileBinaryView(const std::string& name)
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    std::unique_ptr<FilePath> file(PathOpenFile(name.c_str(), 1, "", ""));
    if (!file)
        return;
    const long width = console->Width();
    const long height = console->Height();
    // The offset takes 7 columns, and each byte takes 3 for its digits and 1 for its character: 80
    // columns give 18 bytes a row.
    const long len = std::max(1L, (width - 7) / 4);
    const long rows = std::max(1L, height - 2);
    const long size = std::max(0L, file_size(name.c_str()));
    auto write = [console](const std::string& text) {
        for (char c : text)
            console->Putch(static_cast<unsigned char>(c));
    };
    for (;;) {
        console->Clear();
        // Must be read before the rows are written, since reading them moves the position on.
        const long top = long(file->GetEmpty());
        std::string line;
        output(line, "FILE: %s %lu\n", name.c_str(), static_cast<unsigned long>(size));
        write(line);
        for (long k = 0; k < rows; ++k) {
            line.clear();
            output(line, "%6lu:", static_cast<unsigned long>(file->GetEmpty()));
            write(line);
            // Filled with spaces, so a short last row leaves no stray characters on the right.
            std::vector<uint8_t> raw(size_t(len), ' ');
            for (long i = 0; i < len; ++i) {
                const short byte = file->GetChar();
                if (byte < 0)
                    break;
                line.clear();
                output(line, "%02X ", byte);
                write(line);
                raw[size_t(i)] = uint8_t(byte);
            }
            // The characters fill the last len columns, 63 to 80 in the case above. Row 1 holds
            // the title, so row k is at k + 2.
            MRect cells = MakeMRect(short(width - len + 1), short(k + 2), short(width), short(k + 2));
            console->AbsoluteRect(&cells);
            lcd_puttext(&cells, raw.data(), raw.size());
            write("\n");
        }
        write("Press Any Key");
        const short key = GetKey(0, false);
        bool leave = key == KeyCode::NoKey;  // no key can come
        long position = leave ? top : HexViewTarget(key, top, size, rows, len, leave);
        if (leave)
            return;
        // The upper limit comes first, because it can itself go below 0: a 5-byte file with
        // 18-byte rows gives -13, which the next test turns into 0.
        if (position > size)
            position = size - len;
        if (position < 0)
            position = 0;
        file->SetEmpty(position, srStart, true);
    }
}
