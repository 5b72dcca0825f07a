#pragma once

#include <QWidget>

class GENButton;
class LCDVell;
class QELButton;
class QToolButton;
class Ui_Console;

// The instrument's front panel: the LCD in a focus-ring frame, the cursor
// block, escape, enter, labels and soft keys, the beeper icon and the
// on-screen keyboard toggle. Every panel key press, soft-key click on the
// LCD and host key press that reaches it leaves as one 16-bit key code.
class Console : public QWidget {
    Q_OBJECT
public:
    explicit Console(QWidget* parent = nullptr);
    ~Console() override;

    LCDVell* theDisplay() const;
    // The form, for the main window and for tests that press the keys.
    const Ui_Console& form() const { return *ui; }

signals:
    // The host's Shift and Control keys, on each press and release.
    void shiftCtrlStateChange(bool shift, bool ctrl);
    // The panel lost the keyboard focus (to a widget outside it, another
    // window or a menu) or its window was deactivated: releases of the
    // host's modifier keys no longer come here.
    void hostModifiersLost();
    void keyPressed(unsigned short code);
    void showKbd(bool show);

public slots:
    void startBeeper(ulong ms);
    void stopBeeper();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void nonAsciiKey(unsigned char a, unsigned char b);
    void kbdBtn(bool checked);
    void drawFocusRing(bool on);

private:
    void activate(QELButton* key, unsigned char code);
    void activate(GENButton* key, unsigned char code, unsigned char shiftHigh, unsigned char shiftLow,
                  unsigned char ctrlHigh, unsigned char ctrlLow, unsigned char bothHigh,
                  unsigned char bothLow);
    static void addIcon(QToolButton* key, const QString& path);
    void applyCaptions();

    Ui_Console* ui;
};
