/*
 * Prompts for a real, an integer or a language value by editing its text on one line. Each Execute
 * turns the value into text in a BufferPath, lets EditInFrame draw and edit, converts the text
 * back only if the edit was accepted, and then restores the screen. EditInFrame leaves the frame
 * up, so each caller must call Restore on both outcomes.
 */
#include "console/ValuePrompts.h"

#include <cstdio>

#include "device/screen/DisplayFunctions.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "values/CheckedFormat.h"

namespace {

// The framed edit every prompt runs: the prompt on a double frame at the top
// left, the one-line editor in the frame's inside. True for Enter or line
// feed.
bool EditInFrame(_TextDialog& dialog, const char* prompt, BufferPath& line)
{
    dialog.Border(FrameInfo(btDouble, ltTopLeft, prompt));
    dialog.DrawFrame();
    const auto& editLine = _TextDialog::Services().lineEditor;
    // With no editor installed this is false, so the prompt ends as if escaped.
    return editLine && editLine(&line);
}

}  // namespace

// ---- DoubleDialog ----------------------------------------------------------------

DoubleDialog::DoubleDialog()
{
    Window(2, 2, 38, 4);
}

short DoubleDialog::Execute(const char* prompt, const char* format, double& value)
{
    const auto shown = FormatChecked(format ? format : "", value);
    // A format that FormatChecked turns down yields no text, so the value is shown with "%g"
    // instead.
    BufferPath line(shown ? *shown : *FormatChecked("%g", value));
    const bool accepted = EditInFrame(*this, prompt, line);
    if (accepted)
        PathScanDouble(&line, 0, skipAny, &value);
    Restore();
    return accepted ? 1 : 0;
}

// ---- IntDialog -------------------------------------------------------------------

IntDialog::IntDialog()
{
    Window(5, 2, 30, 4);
}

short IntDialog::Execute(const char* prompt, int& value)
{
    char shown[24];
    std::snprintf(shown, sizeof shown, "%d", value);
    BufferPath line{std::string(shown)};
    const bool accepted = EditInFrame(*this, prompt, line);
    if (accepted) {
        // Starts at 0 so that a scan that stores nothing gives a defined result.
        long read = 0;
        PathScan(&line, &read);
        value = int(read);
    }
    Restore();
    return accepted ? 1 : 0;
}

// ---- PtrDialog -------------------------------------------------------------------

short PtrDialog::Execute()
{
    const int displayWidth = lcd_width();
    const int displayHeight = lcd_height();
    // The adjusted rows and width stay in the fields, so a second run starts from them; set width
    // to 0 again to have it chosen by type.
    if (rows <= 2)
        rows = 3;
    if (rows > displayHeight)
        rows = displayHeight;
    if (width == 0)
        width = value.IsSingleValueNumeric() ? 20 : 38;
    if (width <= 9)
        width = 10;
    // Widens for the title after the default is chosen: a 40-character title turns 38 into 44.
    const int titleRoom = int(title.size()) + 4;
    if (width < titleRoom)
        width = titleRoom;
    if (width > displayWidth)
        width = displayWidth - 2;

    BufferPath line(value.ValueWithFormat(format.c_str()));
    const int left = (displayWidth - width) / 2;
    // Centres the window: 3 rows on a 25-row display give top 11 and bottom 13.
    const int top = (displayHeight - rows) / 2;
    Window(short(left), short(top), short(left + width), short(top + rows - 1));
    const bool accepted = EditInFrame(*this, title.c_str(), line);

    short result = 0;
    // An accepted but empty line counts as no answer: the value stays and the result is 0.
    if (PathGetFill(&line) != 0 && accepted) {
        value.SetValue(line.DataAsCStr(0UL));
        result = 1;
    }
    Restore();
    return result;
}
