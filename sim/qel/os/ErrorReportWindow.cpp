#include "os/ErrorReportWindow.h"

#include <memory>

#include "filer/FileDialogForms.h"
#include "console/KeyCodes.h"
#include "console/ListBox.h"
#include "console/MessageBox.h"
#include "device/screen/DisplayFunctions.h"
#include "os/QelOS.h"
#include "io/StagedFile.h"
#include "values/JStrings.h"

namespace {

const char* const kTitle = "QEL RunTime Error";
const char* const kSaveFile = "/Sys/ErrorMessage";
constexpr short kSaveKey = 'S';

// Asks where the report goes, offering "/Sys/ErrorMessage" each time, and
// writes every line there, each ending with a line feed. The file takes the
// lines whole or stays as it was; a failure is said so on the console: the
// user must not believe the report was kept.
void SaveReport(WriteFileDialog& dialog, const JStrings& lines)
{
    dialog.fileSpec = kSaveFile;
    unsigned char openMode = 0;
    if (!dialog.Choose("Save Error Message", &openMode))
        return;
    StagedFile file(dialog.fileSpec, openMode, "e");
    lines.SaveToPath(&file);
    if (!file.Commit())
        ConsoleMessage(("Cannot write " + dialog.fileSpec).c_str());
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

void ShowErrorReport(OSServices* os, const JStrings& report, RuntimeErrorType type)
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
    WriteFileDialog dialog(os, true);
    for (;;) {
        const short key = box.Execute();
        if (key == KeyCode::Escape)
            break;
        if (key == kSaveKey)
            SaveReport(dialog, lines);
    }
}

void InstallErrorReportWindow(QelOS& os)
{
    os.Hooks().showErrorReport = [&os](const JStrings& lines, RuntimeErrorType type) {
        ShowErrorReport(&os, lines, type);
    };
}
