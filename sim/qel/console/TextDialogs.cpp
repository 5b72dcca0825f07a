/*
 * Runs modal prompts on the text console and keeps the key tables of a dialog's soft-key bar. A
 * window and border are set first; DrawFrame then saves the screen and opens the window, the
 * shared line editor works inside it, and Restore puts the screen back. The drawn_ flag ties these
 * steps together: it decides whether a draw saves and whether Restore has anything to do.
 */
#include "console/TextDialogs.h"

#include "console/KeyCodes.h"
#include "device/screen/DisplayFunctions.h"
#include "io/BufferPath.h"

// ---- _Dialog -------------------------------------------------------------------

_Dialog::_Dialog() : right_(lcd_width()), bottom_(lcd_height()) {}

_Dialog::~_Dialog() = default;

_Dialog& _Dialog::Window(short left, short top, short right, short bottom)
{
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    return *this;
}

_Dialog& _Dialog::Window(const MRect* r)
{
    return r ? Window(r->left, r->top, r->right, r->bottom) : *this;
}

_Dialog& _Dialog::Window(const WindInfo& w)
{
    info_ = w;
    return Window(w.rect.left, w.rect.top, w.rect.right, w.rect.bottom);
}

void _Dialog::Border(const FrameInfo& f)
{
    info_.frame = f;
}

// ---- _TextDialog -----------------------------------------------------------------

PromptServices& _TextDialog::Services()
{
    // One object shared by every prompt, built on the first call, so an editor can be installed at
    // any point of start-up.
    static PromptServices services;
    return services;
}

void _TextDialog::Border(const FrameInfo& f)
{
    _Dialog::Border(f);
    if (drawn_)
        DrawFrame();
}

void _TextDialog::DrawFrame()
{
    // Only the first draw saves; saving again on a redraw would capture the dialog's own frame as
    // background. Set the window before this, since a later change does not move the saved area.
    if (!drawn_) {
        saved_.GetContent(left_, top_, right_, bottom_);
        drawn_ = true;
    }
    info_.rect = Bounds();
    OpenAlphaWindow(&info_);
}

void _TextDialog::Restore()
{
    if (!drawn_)
        return;
    saved_.PutContent();
    // Lets the next DrawFrame take a fresh save, and makes a second Restore do nothing.
    drawn_ = false;
}

// ---- HasTSoftKeys ------------------------------------------------------------------

HasTSoftKeys::HasTSoftKeys(short numKeys, short rows) : bar_(numKeys, rows, true, false, false) {}

HasTSoftKeys::~HasTSoftKeys() = default;

void HasTSoftKeys::AddKey(short key, EditOpCode op)
{
    keys_[key] = op;
}

void HasTSoftKeys::AddSoftKey(short n, const char* label, EditOpCode op, short hotKey)
{
    const short code = MakeKeyCode(SoftKeyNumber(n));
    AddKey(code, op);
    bar_.SetLabel(n, label, nullptr);
    // Zero means no hot key. With 'Y' on soft key 1, both codes run op, and HotKeyOf turns the
    // soft key's code into 'Y'.
    if (hotKey != 0) {
        AddKey(hotKey, op);
        hotKeys_[code] = hotKey;
    }
}

void HasTSoftKeys::RelabelSoftKey(short n, const char* label)
{
    bar_.SetLabel(n, label, nullptr);
}

bool HasTSoftKeys::BoundOp(short key, EditOpCode* op) const
{
    const auto it = keys_.find(key);
    if (it == keys_.end())
        return false;
    *op = it->second;
    return true;
}

bool HasTSoftKeys::HotKeyOf(short softKeyCode, short* hotKey) const
{
    const auto it = hotKeys_.find(softKeyCode);
    if (it == hotKeys_.end())
        return false;
    *hotKey = it->second;
    return true;
}

// ---- StringDialog ------------------------------------------------------------------

StringDialog::StringDialog()
{
    Window(2, 2, 38, 4);
}

short StringDialog::Execute(const char* prompt, std::string& value)
{
    BufferPath buffer(value);
    // Set while still undrawn, so this only stores the frame and DrawFrame paints it once.
    Border(FrameInfo(btDouble, ltTopLeft, prompt));
    DrawFrame();
    const auto& editLine = Services().lineEditor;
    const bool accepted = editLine && editLine(&buffer);
    if (accepted) {
        const char* text = buffer.DataAsCStr(0UL);
        value = text ? text : "";
    }
    Restore();
    return accepted ? 1 : 0;
}
