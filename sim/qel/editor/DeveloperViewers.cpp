// The developer tools' viewers: the error viewer of a failed build and the
// symbol browser of DEBUG, both shown through the editor's pick menu.
#include "editor/DeveloperViewers.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "program/DeveloperTools.h"
#include "console/AlphaManager.h"
#include "console/MessageBox.h"
#include "console/SoftKeys.h"
#include "device/screen/DisplayFunctions.h"
#include "editor/PathViewer.h"
#include "program/QelApp.h"
#include "io/BufferPath.h"
#include "osapi/OSServices.h"

namespace {

// Without an OS, one standard set is made on first use and shared by later calls, so the reference
// stays valid.
const ToolViews& ViewsOf(OSServices* os)
{
    static const ToolViews standard;
    return os ? os->Service<ToolViews>() : standard;
}

// Adds the default for softKeys, which a std::function can't carry. Calling an empty std::function
// throws, so the callers test views.pickMenu first.
short PickMenu(const ToolViews& views, WindInfo& window, IOPath* text, const short* exitKeys,
               const std::vector<std::string>& softKeys = {})
{
    return views.pickMenu(window, text, exitKeys, softKeys);
}

// The console window becomes the whole display, cleared.
void ClearWholeDisplay()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console)
        return;
    console->ResetWindow();
    console->Clear();
}

WindInfo MenuWindow(BorderType border, LocType where, const std::string& label, short bottom = 8)
{
    WindInfo window;
    window.rect = MakeMRect(1, 1, 40, bottom);
    window.frame = FrameInfo(border, where, label.c_str());
    return window;
}

constexpr const char kDebugMenu[] =
    "A - Pick App\nC - Chars\nD - Doubles and floaters\nF - Functions\nL - Longs and ints\n"
    "M - Miscellaneous\nP - Pointers\nU - User private symbols\nY - all public sYmbols\nZ - QEL Keywords";

}  // namespace

namespace {

// The editor's pick menu in select mode, with the caller's soft-key labels
// on a bar of its own when there are any.
short StdPickMenu(WindInfo& window, IOPath* text, const short* exitKeys, const std::vector<std::string>& softKeys)
{
    StdMenu menu;
    menu.menuMode = true;
    menu.selectWholeLine = true;
    menu.exitKeys = exitKeys;
    // Declared outside the branch because the menu keeps only a plain pointer to the bar, which
    // must live until Execute returns.
    std::unique_ptr<TSoftKeys> bar;
    if (!softKeys.empty()) {
        bar = std::make_unique<TSoftKeys>();
        // Labels count from 1, and an empty string still uses up a key, so the position in the
        // list decides which key gets the text.
        for (size_t i = 0; i < softKeys.size(); ++i)
            bar->SetLabel(static_cast<int>(i + 1), softKeys[i].c_str(), nullptr);
        menu.softKeyBar = bar.get();
    }
    return menu.Execute(window, text, nullptr);
}

}  // namespace

ToolViews::ToolViews() : pickMenu(&StdPickMenu) {}

bool ReadErrorSource(IOPath* errors, std::string& file, unsigned long& position)
{
    // The three reads depend on their order, as each continues where the last one stopped. On
    // failure position is left alone, but file may already have been changed.
    if (!errors || errors->ReadThru("Module: ") <= 0)
        return false;
    if (errors->ScanString(file) <= 0)
        return false;
    // The scanner gives 0 when it read a number.
    long number = 0;
    // A negative number is refused here, since the cast below would turn it into a huge position.
    if (errors->Scan(&number) != 0 || number < 0)
        return false;
    position = static_cast<unsigned long>(number);
    return true;
}

// Shows the menu again after each action, with a new window each time. Enter is an exit key
// without an action, so it only brings the list back.
void ViewErrors(OSServices* os, IOPath* errors, QelApp* app)
{
    const ToolViews& views = ViewsOf(os);
    if (!errors || !views.pickMenu)
        return;
    constexpr short kView = 24576;
    constexpr short kDebug = 25088;
    constexpr short kQuit = 25600;
    const short withDebug[] = {13, kView, kQuit, kDebug, 0};
    const short withoutDebug[] = {13, kView, kQuit, 0};
    const std::vector<std::string> labels = {"View", "", app ? "Debug" : "", "", "quit"};
    const short height = lcd_height();
    for (;;) {
        WindInfo window = MenuWindow(btDouble, ltTopCentre, "Errors", static_cast<short>(height - 1));
        const short key = PickMenu(views, window, errors, app ? withDebug : withoutDebug, labels);
        if (key == kView) {
            std::string file;
            unsigned long position = 0;
            // The menu leaves the read position at the highlighted line, so the source found is
            // the first one named from there on. Without one, or without a file viewer, the list
            // simply returns.
            if (ReadErrorSource(errors, file, position) && views.fileView)
                views.fileView(file, position);
        } else if (key == kDebug && app) {
            ExecDebug(app);
        } else if (key != 13) {
            break;   // quit, Escape, or a menu that could not show the text
        }
    }
    ClearWholeDisplay();
}

// Alternates between the menu of symbol kinds and the listing of the chosen kind until Escape is
// pressed in the menu; Escape in a listing only goes back to the menu.
void ExecDebug(QelApp* app)
{
    if (!app)
        return;
    const ToolViews& views = ViewsOf(app->OS());
    if (!views.pickMenu)
        return;
    // The caller stays fixed while target follows the picks made under A. Level numbers are looked
    // up from the caller, so they keep their meaning after another program was chosen.
    QelApp* const caller = app;
    QelApp* target = app;
    static const short kMenuKeys[] = {'A', 'B', 'C', 'D', 'F', 'I', 'L', 'M', 'P', 'U', 'Y', 'Z', '\r', 0};
    static const short kPickKeys[] = {'\r', 0};
    static const short kNoKeys[] = {0};
    BufferPath listing(0);
    for (;;) {
        WindInfo menuWindow = MenuWindow(btDouble, ltTopLeft, ProgramName(target));
        BufferPath menuText{std::string(kDebugMenu)};
        short key = PickMenu(views, menuWindow, &menuText, kMenuKeys);
        if (key == 27)
            break;
        if (key == '\r') {
            // Enter picks the highlighted line, whose first character is its letter: "D - Doubles
            // and floaters" gives D. An empty read gives 0.
            const short first = menuText.GetChar();
            key = first < 0 ? 0 : first;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));

        // One buffer serves all the rounds, so the previous listing and its error state must go
        // before the new one is written.
        listing.Reset();
        listing.ResetError();
        WriteDebugListing(target, caller, letter, &listing);

        WindInfo listWindow = MenuWindow(btSingle, ltTopLeft, "<esc> quits");
        // Writing is done; reading has to start at the first line for the menu to show the whole
        // listing.
        listing.SetEmpty(0, srStart, false);
        const short end = PickMenu(views, listWindow, &listing, letter == 'A' ? kPickKeys : kNoKeys);
        if (letter == 'A' && end == '\r') {
            long number = 0;
            // Scan gives 0 for a number. A line that doesn't start with one leaves the target as
            // it was.
            if (listing.Scan(&number) == 0)
                target = ProgramOfLevel(caller, static_cast<int16_t>(number));
        }
    }
    if (AlphaManager* console = AlphaManager::Current())
        console->Clear();
}
// ---- keywords ----------------------------------------------------------------

void ExecDebugWord(QelApp& app)
{
    ExecDebug(&app);
}

void ExecDebugV(QelApp& app)
{
    ViewErrors(app.OS(), app.OperandStack().PopPathFatal(), &app);
}
