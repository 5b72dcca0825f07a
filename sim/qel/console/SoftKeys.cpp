/*
 * Keeps bars of soft keys, shows them five at a time and turns a pressed key into the number it
 * has at the shown level. SoftKeys holds labels, functions, level and the visible mark; TSoftKeys
 * draws on the bottom rows and saves what they cover; QuickSoft adds a set of accepted keys with
 * hot keys. A wait runs from Paint through GetKey to a level change or Blank, and last to
 * AdjustIfSoft. Initialise wipes labels, functions, level and visible mark, so a new key count or
 * height means filling the bar again.
 */
#include "console/SoftKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/KeyInput.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "program/QelApp.h"
#include "osapi/OSServices.h"
#include "io/XML_Writer.h"

namespace {

// Characters per label row of a text bar: display width / 5 - 1.
int TextLabelWidth()
{
    // Five labels with a separator before each fill the display: at width 80 a label has 15 cells,
    // and 5 * (15 + 1) is 80.
    return lcd_width() / 5 - 1;
}

int BoundHeight(int rows)
{
    return ClampCoordinate(rows, 1, lcd_height() - 1);
}

}  // namespace

// ---- SoftKeys ---------------------------------------------------------------

SoftKeys::SoftKeys(int labelWidth) : labelWidth_(labelWidth)
{
    Initialise(5, 1);
}

SoftKeys::SoftKeys(int labelWidth, int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator)
    : indicator_(indicator), autoBlank_(autoBlank), autoPaint_(autoPaint), labelWidth_(labelWidth)
{
    Initialise(numKeys, height);
}

SoftKeys::~SoftKeys()
{
    const OSServices* os = AlphaManager::CurrentOS();
    if (!os)
        return;
    // Programs hold plain pointers to their active bar, so each one in the chain that points here
    // is cleared before the bar is gone.
    for (QelApp* program = os->ActiveSys(); program; program = program->Next())
        if (program->HookSettings().ActiveSoftKeys() == this)
            program->HookSettings().ActiveSoftKeys(nullptr);
}

void SoftKeys::Initialise(int numKeys, int height)
{
    level_ = 0;
    visible_ = false;
    numKeys_ = ClampCoordinate(numKeys, 1, kMaxKeys);
    height_ = BoundHeight(height);
    // Rounded up: 5 keys need one level, 12 keys need (12 + 4) / 5 = 3, the last with two keys.
    numLevels_ = (numKeys_ + 4) / 5;
    labels_.Clear();
    const std::string blank(size_t(std::max(0, LabelSize())), ' ');
    for (int i = 0; i < numKeys_; ++i)
        labels_.AddObject(blank, nullptr, 0);
    functions_.assign(size_t(numKeys_), KeptFct());
}

char SoftKeys::_Indicator(short level)
{
    const int i = ((level % NumIndicators) + NumIndicators) % NumIndicators;
    return LevelIndicators[i];
}

SoftKeys& SoftKeys::AutoBlank(bool on)
{
    autoBlank_ = on;
    return *this;
}

SoftKeys& SoftKeys::AutoPaint(bool on)
{
    autoPaint_ = on;
    return *this;
}

SoftKeys& SoftKeys::Indicator(bool on)
{
    indicator_ = on;
    return *this;
}

void SoftKeys::SetLabel(int n, const char* text, JObject* object)
{
    if (n < 1 || n > numKeys_)
        return;
    labels_.Strings(uint32_t(n - 1)) = FitLabel(text);
    labels_.SetJObject(uint32_t(n - 1), object);
    // A newly labelled key has no function until SetKeyFunction is called, which must therefore
    // come after SetLabel.
    functions_[size_t(n - 1)] = KeptFct();
}

void SoftKeys::Paint()
{
    // Saved only while the bar is hidden; on a visible bar the save would take the bar itself as
    // the background.
    if (autoBlank_ && !visible_)
        _SaveBackground();
    _Show();
}

void SoftKeys::Blank()
{
    if (visible_ && autoBlank_)
        _RestoreBackground();
    else
        _Erase();
    visible_ = false;
}

void SoftKeys::NumKeys(int n)
{
    Initialise(n, height_);
}

void SoftKeys::LabelLevel(int level)
{
    level_ = ClampCoordinate(level, 0, numLevels_ - 1);
}

short SoftKeys::WaitForAnyKey(long timeoutMs, bool stopOnEvent)
{
    OSServices* os = AlphaManager::CurrentOS();
    if (os && os->ActiveSys())
        os->HookSK(this);
    if (autoPaint_)
        Paint();
    short key = GetKey(timeoutMs, stopOnEvent);
    if (key == KeyCode::NextLabels) {
        // On a hidden bar the first press only shows it at its present level. Levels wrap: after
        // the last comes 0.
        if (visible_)
            level_ = level_ + 1 >= numLevels_ ? 0 : level_ + 1;
        Paint();
    } else if (key == KeyCode::PreviousLabels) {
        if (visible_)
            level_ = level_ <= 0 ? numLevels_ - 1 : level_ - 1;
        Paint();
    } else if (visible_ && autoBlank_) {
        Blank();
    }
    // Runs after Blank, so a bar just hidden is not drawn again when AdjustIfSoft changes the
    // level.
    AdjustIfSoft(key);
    return key;
}

void SoftKeys::AdjustIfSoft(short& key)
{
    const int number = GetKeyCode(key);
    if (!IsNonasciiKey(key) || number < KeyNumber::F1)
        return;
    const int modifiers = GetModifiers(key);
    if (modifiers & KeyModifier::LevelApplied) {
        // The key already carries its level, so the bar moves to it instead of the key being
        // shifted: F1 + 12 means level 2. LevelApplied is stripped from the result.
        LabelLevel((number - KeyNumber::F1) / 5);
        key = MakeKeyCode(number, modifiers & (KeyModifier::Shift | KeyModifier::Control));
        if (visible_)
            _Show();
        return;
    }
    if (level_ == 0)
        return;
    // Each level adds five: the third key at level 2 becomes F1 + 2 + 10, the bar's key 13.
    const int shifted = number + 5 * level_;
    if (shifted > 0xFF) {
        // Soft keys above 160 have no code: the key is none of the bar's
        // keys (and certainly not the level-0 key it was pressed as).
        key = KeyCode::NoKey;
        return;
    }
    key = MakeKeyCode(shifted, modifiers);
}

std::string SoftKeys::GetLabel(int n) const
{
    if (n < 1 || n > numKeys_)
        return {};
    return const_cast<JStrings&>(labels_).Strings(uint32_t(n - 1));
}

void SoftKeys::SetKeyFunction(int n, const KeptFct& fct)
{
    if (n >= 1 && n <= numKeys_)
        functions_[size_t(n - 1)] = fct;
}

const KeptFct& SoftKeys::KeyFunction(int n) const
{
    static const KeptFct none;
    if (n < 1 || n > numKeys_)
        return none;
    return functions_[size_t(n - 1)];
}

void SoftKeys::Write(std::string& out) const
{
    char line[64];
    std::snprintf(line, sizeof line, "%d\t%d\t%d\t%d\n", numKeys_, numLevels_, labelWidth_, height_);
    out += line;
    for (int n = 1; n <= numKeys_; ++n) {
        std::snprintf(line, sizeof line, "%d\t", n);
        out += line;
        out += '"';
        out += GetLabel(n);
        out += "\"\n";
    }
}

void SoftKeys::Write(XML_Writer& writer) const
{
    writer.Start("softkeys");
    writer.Write("hikey", numKeys_);
    writer.Write("n_level", numLevels_);
    writer.Write("width", labelWidth_);
    writer.Write("n_line", height_);
    for (int n = 1; n <= numKeys_; ++n)
        writer.Write("#" + std::to_string(n), GetLabel(n));
    writer.End();
}

// ---- TSoftKeys --------------------------------------------------------------

TSoftKeys::TSoftKeys() : TSoftKeys(5, 1, true, false, false) {}

TSoftKeys::TSoftKeys(int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator)
    : TSoftKeys(numKeys, height, autoPaint, autoBlank, indicator, deEnhanced1, height == 1 ? char(4) : char(179),
                deEnhanced1)
{
}

TSoftKeys::TSoftKeys(int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator, DispEnhance labelAttr,
                     char separator, DispEnhance separatorAttr)
    : SoftKeys(TextLabelWidth(), numKeys, height, autoPaint, autoBlank, indicator),
      separator_(separator),
      separatorAttr_(separatorAttr),
      labelAttr_(labelAttr)
{
    // The base filled its labels before this class could fit them.
    Initialise(numKeys, height);
    Layout();
}

TSoftKeys::~TSoftKeys() = default;

void TSoftKeys::Layout()
{
    // On a 25-row display a bar of 2 rows takes rows 24 and 25. The save area is made anew for
    // them, so a background saved before is dropped.
    rect_ = MakeMRect(1, short(lcd_height() - height_ + 1), lcd_width(), lcd_height());
    background_ = std::make_unique<WindowContent>(&rect_);
    backgroundSaved_ = false;
}

std::string TSoftKeys::FitLabel(const char* text) const
{
    std::string label = text ? text : "";
    label.resize(size_t(std::max(0, LabelSize())), ' ');
    return label;
}

void TSoftKeys::SetLabel(int n, const char* text, JObject* object)
{
    SoftKeys::SetLabel(n, text, object);
}

void TSoftKeys::NumKeys(int n)
{
    SoftKeys::NumKeys(n);
    Layout();
}

void TSoftKeys::Height(int rows)
{
    Initialise(numKeys_, rows);
    Layout();
}

void TSoftKeys::_Show()
{
    GrphBeginUpdate();
    const int w = labelWidth_;
    const int size = LabelSize();
    for (int i = 1; i <= 5; ++i) {
        const int key = 5 * level_ + i;
        // Labels of 15 cells start at columns 2, 18, 34, 50 and 66, each with its separator in the
        // column before.
        const int first = (w + 1) * (i - 1) + 2;
        const MRect cells = MakeMRect(short(first), rect_.top, short(first + w - 1), rect_.bottom);
        std::string text = key <= numKeys_ ? GetLabel(key) : std::string();
        text.resize(size_t(std::max(0, size)), ' ');
        lcd_block_attrib(&cells, labelAttr_);
        lcd_puttext(&cells, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        const MRect sep = MakeMRect(short(first - 1), rect_.top, short(first - 1), rect_.bottom);
        const std::vector<uint8_t> marks(size_t(height_), i == 1 ? uint8_t(' ') : uint8_t(separator_));
        lcd_block_attrib(&sep, separatorAttr_);
        lcd_puttext(&sep, marks.data(), marks.size());
    }
    if (numLevels_ > 1) {
        // Drawn after the labels, because its cell lies in the blank first separator column. A bar
        // with one level has no mark.
        const MPoint mark{rect_.bottom, 1};
        lcd_putch_xy(&mark, uint8_t(indicator_ ? _Indicator(short(level_)) : '+'));
    }
    visible_ = true;
    GrphEndUpdate(false);
}

void TSoftKeys::_Erase()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console) {
        lcd_block_clear(&rect_);
        return;
    }
    WindowState state;
    // Clear works on the console's current window, so the window is set to the bar's rows for that
    // call and the former state is put back after it.
    console->GetWindow(&state);
    console->Window(&rect_);
    console->Clear();
    console->PutWindow(&state);
}

void TSoftKeys::_SaveBackground()
{
    background_->GetContent(&rect_);
    backgroundSaved_ = true;
}

void TSoftKeys::_RestoreBackground()
{
    background_->PutContent();
}

bool TSoftKeys::AdjustForWindow(short windowBottom)
{
    // On 25 rows a one-row bar is overlapped by a window ending at row 25, not by one ending at
    // 24. A hidden bar that is overlapped stays hidden; WaitForAnyKey shows it on a label key and
    // blanks it at the next other key.
    const bool overlaps = windowBottom >= lcd_height() - height_ + 1;
    autoBlank_ = overlaps;
    autoPaint_ = !overlaps;
    if (!overlaps) {
        // Saved by hand, since Paint saves only for an auto-blank bar and that was just turned
        // off.
        if (!visible_)
            _SaveBackground();
        _Show();
    }
    return overlaps;
}

void TSoftKeys::RestoreBackground()
{
    if (!backgroundSaved_ || !visible_)
        return;
    _RestoreBackground();
    visible_ = false;
}

short yes_no_soft()
{
    QuickSoft bar(5, 1, false);
    bar.AddSoftKey(1, " Yes", 'Y');
    bar.AddSoftKey(5, " No", 'N');
    // Gives 'Y' or 'N' for either the soft key or the letter, and Escape when no key can come.
    return bar.WaitForDefinedKey();
}

void InstallSoftKeyBars()
{
    SetSoftKeyWait([](SoftKeys* bar, long timeout) { return bar->WaitForAnyKey(timeout, false); });
}

// ---- QuickSoft ----------------------------------------------------------------

QuickSoft::QuickSoft(int numKeys, int height, bool indicator) : TSoftKeys(numKeys, height, true, false, indicator) {}

QuickSoft::~QuickSoft() = default;

void QuickSoft::AddSoftKey(short n, const char* label, short hotKey)
{
    // The soft key and its hot key are both accepted, and the soft key is later reported as the
    // hot key: F1 with 'y' gives 'Y'.
    const short code = MakeKeyCode(SoftKeyNumber(n));
    definedKeys_.push_back(code);
    SetLabel(n, label, nullptr);
    if (hotKey != 0) {
        const short upper = hotKey >= 0 && hotKey < 256 ? short(std::toupper(hotKey)) : hotKey;
        definedKeys_.push_back(upper);
        hotKeys_[code] = upper;
    }
}

void QuickSoft::NumKeys(int n)
{
    TSoftKeys::NumKeys(n);
    definedKeys_.clear();
    hotKeys_.clear();
}

short QuickSoft::WaitForAnyKey(long timeoutMs, bool stopOnEvent)
{
    const short key = TSoftKeys::WaitForAnyKey(timeoutMs, stopOnEvent);
    if (IsNonasciiKey(key)) {
        const auto hot = hotKeys_.find(key);
        return hot == hotKeys_.end() ? key : hot->second;
    }
    // Letters come back in upper case to match the stored hot keys; negative codes are passed
    // through.
    return key >= 0 ? short(std::toupper(key)) : key;
}

short QuickSoft::WaitForDefinedKey()
{
    for (;;) {
        const short key = WaitForAnyKey(0, false);
        if (key == KeyCode::NoKey)
            return KeyCode::Escape;  // no key can come: as if escaped
        // Keys that are not defined are swallowed and the wait starts again.
        if (std::find(definedKeys_.begin(), definedKeys_.end(), key) != definedKeys_.end())
            return key;
    }
}

// ---- QelSoftKeys ---------------------------------------------------------------

QelSoftKeys::QelSoftKeys(QelApp* owner, int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator,
                         DispEnhance labelAttr, char separator, DispEnhance separatorAttr)
    : TSoftKeys(numKeys, height, autoPaint, autoBlank, indicator, labelAttr, separator, separatorAttr),
      OwnedObject(owner)
{
}

QelSoftKeys::~QelSoftKeys() = default;

QelSoftKeys* QelSoftKeys::FromHandle(const QelPtr& value)
{
    // An address no longer alive must not reach dynamic_cast, which reads the object.
    if (value.type != qtSoftKeys || !OwnedObject::IsAlive(value.ptr))
        return nullptr;
    return dynamic_cast<QelSoftKeys*>(static_cast<OwnedObject*>(value.ptr));
}
