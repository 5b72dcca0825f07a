#include "console/ErrorReportWindow.h"

#include <memory>

#include "console/KeyCodes.h"
#include "console/ListBox.h"
#include "console/MessageBox.h"
#include "device/DisplayFunctions.h"
#include "interp/QelOS.h"
#include "io/FilePath.h"
#include "io/PathAccess.h"
#include "values/JStrings.h"

namespace {

const char* const kTitle = "QEL RunTime Error";
const char* const kSaveFile = "/Sys/ErrorMessage";
constexpr short kSaveKey = 'S';

// Writes every line of the report, each ending with a line feed, over the
// save file. A file that cannot be opened or written is said so on the
// console: the user must not believe the report was kept.
void SaveReport(const JStrings& lines)
{
    // No file dialog yet: the report goes straight to its usual file.
    std::unique_ptr<FilePath> file(PathOpenFile(kSaveFile, 2 | 4, "", ""));
    bool written = false;
    if (file) {
        lines.SaveToPath(file.get());
        written = PathGetError(file.get()) == 0;
        file->Close();
    }
    if (!written)
        ConsoleMessage("Cannot write /Sys/ErrorMessage");
}

// Puts back the screen under the report however the report is left: a stop
// while it waits for a key unwinds through it.
class ReportErased {
public:
    explicit ReportErased(ListBox& box) : box_(box) {}
    ~ReportErased()
    {
        if (box_.Drawn())
            box_.Erase();
    }
    ReportErased(const ReportErased&) = delete;
    ReportErased& operator=(const ReportErased&) = delete;

private:
    ListBox& box_;
};

}  // namespace

void ShowErrorReport(const JStrings& report, RuntimeErrorType type)
{
    JStrings lines(report);
    ListBox box(&lines, 5, 1);
    box.Window(1, 1, lcd_width(), lcd_height());
    box.Border(FrameInfo(btDouble, ltTopCentre, kTitle));
    box.AddSoftKey(5, type == rtFatal ? "Abort" : "OK", eoExitCancel, KeyCode::Escape);
    box.AddSoftKey(1, "Save", eoExitCancel, kSaveKey);
    box.AddKey(KeyCode::Escape, eoExitCancel);
    box.AddKey(kSaveKey, eoExitCancel);
    const ReportErased erased(box);
    for (;;) {
        const short key = box.Execute();
        if (key == KeyCode::Escape)
            break;
        if (key == kSaveKey)
            SaveReport(lines);
    }
}

void InstallErrorReportWindow(QelOS& os)
{
    os.Hooks().showErrorReport = [](const JStrings& lines, RuntimeErrorType type) { ShowErrorReport(lines, type); };
}
