#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "values/ScreenGeometry.h"
#include "console/WindowContent.h"
#include "program/SoftKeyBar.h"
#include "values/JStrings.h"
#include "values/KeptFct.h"
#include "values/OwnedObject.h"
#include "values/QelPtr.h"

class JObject;
class QelApp;
class XML_Writer;

// A soft-key bar: the labels of the five function keys f1 to f5. A bar holds
// any number of labels, five to a label level; the Labels key steps through
// the levels, and a function key pressed at level L is reported as soft key
// 5 x L + k of the whole bar (key number 95 + n, see IsSoftkey). Dialogs,
// list boxes, editors and programs wait for their keys through a bar's
// WaitForAnyKey, which paints the bar, handles the Labels key, turns function
// keys into soft-key codes and, while a program runs, tells the PC link which
// bar is shown. Language thread only.
class SoftKeys : public SoftKeyBar {
public:
    // Level L is marked by character L mod 10 of this text.
    static constexpr const char* LevelIndicators = "1234567890";
    static constexpr int NumIndicators = 10;
    static constexpr int kMaxKeys = 1000;

    explicit SoftKeys(int labelWidth);
    SoftKeys(int labelWidth, int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator);
    // A bar that goes is no running program's active bar any more.
    virtual ~SoftKeys();
    SoftKeys(const SoftKeys&) = delete;
    SoftKeys& operator=(const SoftKeys&) = delete;

    // The level mark character.
    virtual char _Indicator(short level);
    virtual void _Show() = 0;
    virtual void _Erase() = 0;
    virtual void _SaveBackground() = 0;
    virtual void _RestoreBackground() = 0;

    virtual SoftKeys& AutoBlank(bool on);
    virtual bool AutoBlank() const { return autoBlank_; }
    virtual SoftKeys& AutoPaint(bool on);
    virtual bool AutoPaint() const { return autoPaint_; }
    virtual SoftKeys& Indicator(bool on);
    virtual bool Indicator() const { return indicator_; }
    // Label n (1-based) becomes the text with the object, and runs no
    // function; out of range, nothing happens.
    virtual void SetLabel(int n, const char* text, JObject* object);
    // Shows the bar, saving what lies under it first when auto-blank is on
    // and the bar is hidden.
    void Paint() override;
    // Hides the bar: puts back what lay under it when auto-blank is on and
    // the bar is shown, else erases it.
    void Blank() override;
    virtual bool Visible() const { return visible_; }
    virtual int NumKeys() const { return numKeys_; }
    // Re-sizes the bar to n keys (1 to 1000), forgetting every label.
    virtual void NumKeys(int n);
    // The shown level, 0-based; bounded to the bar's levels.
    virtual void LabelLevel(int level);
    virtual int LabelLevel() const { return level_; }
    virtual int Height() const = 0;
    virtual void Height(int rows) = 0;
    virtual MRect LabelRect() const = 0;
    // Paints the bar (auto-paint), waits for a key (the OS serves events
    // meanwhile), steps the level on the Labels key, blanks the bar after
    // any other key when auto-blank is on, and gives the key with the level
    // applied to a soft-key code.
    virtual short WaitForAnyKey(long timeoutMs, bool stopOnEvent);

    // Applies the label level to a soft-key code (key numbers 96 and above).
    // A key of a level past soft key 160 has no code and becomes 0.
    void AdjustIfSoft(short& key);
    // The text of label n; empty out of range.
    std::string GetLabel(int n) const;
    // The function key n runs (ONSOFT), kept by its handle, so that one
    // freed since is known; none out of range or after SetLabel.
    void SetKeyFunction(int n, const KeptFct& fct);
    const KeptFct& KeyFunction(int n) const;
    int LabelSize() const { return labelWidth_ * height_; }
    int LabelWidth() const { return labelWidth_; }
    int NumLevels() const { return numLevels_; }
    // The text form the PC link sends: "keys\tlevels\twidth\theight\n", then
    // "n\t\"label\"\n" for every label.
    // The console's bar a program holds as its bar in force: every bar is
    // one of these.
    static SoftKeys* From(SoftKeyBar* bar) { return static_cast<SoftKeys*>(bar); }

    void Write(std::string& out) const;
    // The tag form: <softkeys> with hikey, n_level, width, n_line and one
    // element "#n" per label.
    void Write(XML_Writer& writer) const;

protected:
    // Level 0, hidden; keys and height bounded; one blank label per key.
    void Initialise(int numKeys, int height);
    // The label text as the bar keeps it (a text bar pads or cuts it).
    virtual std::string FitLabel(const char* text) const { return text ? text : ""; }

    bool indicator_ = false;
    bool autoBlank_ = false;
    bool autoPaint_ = true;
    bool visible_ = false;
    int numKeys_ = 5;
    JStrings labels_;
    std::vector<KeptFct> functions_;   // one per key
    int labelWidth_;
    int numLevels_ = 1;
    int level_ = 0;
    int height_ = 1;
};

// The text bar on the bottom rows of the display: labels of display width / 5
// - 1 characters per row, each after a separator column.
class TSoftKeys : public SoftKeys {
public:
    TSoftKeys();
    TSoftKeys(int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator);
    TSoftKeys(int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator, DispEnhance labelAttr,
              char separator, DispEnhance separatorAttr);
    ~TSoftKeys() override;

    void _Show() override;
    void _Erase() override;
    void _SaveBackground() override;
    void _RestoreBackground() override;
    void SetLabel(int n, const char* text, JObject* object) override;
    void NumKeys(int n) override;
    int NumKeys() const override { return SoftKeys::NumKeys(); }
    int Height() const override { return height_; }
    void Height(int rows) override;
    MRect LabelRect() const override { return rect_; }

    // Fits the bar to a window whose bottom row (absolute) is given: a window
    // reaching into the bar's rows keeps the bar hidden (auto-blank on,
    // auto-paint off) until the Labels key shows it; any other window gets
    // the bar at once, the screen under it saved. True when the window
    // overlaps the bar.
    bool AdjustForWindow(short windowBottom);
    // Puts back what was saved under the bar and marks it hidden; a bar that
    // saved nothing is left as it is.
    void RestoreBackground();

protected:
    std::string FitLabel(const char* text) const override;

private:
    void Layout();

    char separator_;
    DispEnhance separatorAttr_;
    DispEnhance labelAttr_;
    MRect rect_;
    std::unique_ptr<WindowContent> background_;
    bool backgroundSaved_ = false;
};

// A text bar that also knows which keys its caller accepts: Escape, the
// soft keys it labels and their hot keys. A soft key with a hot key comes
// back as that key, and typed characters come back upper-cased.
class QuickSoft : public TSoftKeys {
public:
    QuickSoft(int numKeys, int height, bool indicator);
    ~QuickSoft() override;

    // Labels soft key n and accepts it; with a hot key, that key (upper case)
    // is accepted too and the soft key gives it.
    void AddSoftKey(short n, const char* label, short hotKey);
    // Re-sizes the bar and forgets every accepted key, Escape included.
    void NumKeys(int n) override;
    int NumKeys() const override { return TSoftKeys::NumKeys(); }
    short WaitForAnyKey(long timeoutMs, bool stopOnEvent) override;
    // Waits until an accepted key comes and gives it.
    virtual short WaitForDefinedKey();

private:
    std::vector<short> definedKeys_{27};
    std::map<short, short> hotKeys_;
};

// The language's soft-key value (type 20, made by NEWSOFT and MAKESOFT): a
// text bar owned by the program that made it and destroyed with it.
class QelSoftKeys : public TSoftKeys, public OwnedObject {
public:
    QelSoftKeys(QelApp* owner, int numKeys, int height, bool autoPaint, bool autoBlank, bool indicator,
                DispEnhance labelAttr, char separator, DispEnhance separatorAttr);
    ~QelSoftKeys() override;

    // The value a program holds: a type-20 handle addresses the bar as an
    // OwnedObject.
    QelPtr Handle() { return QelPtr(qtSoftKeys, static_cast<OwnedObject*>(this)); }
    // The bar a type-20 handle addresses, or null when the handle is of
    // another type or its bar is gone (found in the live-object registry,
    // never by reading the handle's memory).
    static QelSoftKeys* FromHandle(const QelPtr& value);
};

// A quick yes-or-no question on the soft keys: " Yes" on soft key 1 (hot key
// Y) and " No" on soft key 5 (hot key N); waits for Y, N or Escape, typed or
// by soft key, and gives it ('Y', 'N' or 27).
short yes_no_soft();

// Installs the bars' key wait for GetKeySK. The OS calls it once at
// start-up.
void InstallSoftKeyBars();
