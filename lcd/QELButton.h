#pragma once

#include <QToolButton>

// A key of the front panel. A press of the left or right mouse button sends
// the key's number with the modifier state as a (high, low) byte pair. Every
// subclass carries Q_OBJECT so that the panel's style sheet, whose rules
// select by class name, recognises it.
class QELButton : public QToolButton {
    Q_OBJECT
public:
    explicit QELButton(QWidget* parent = nullptr);

    void setCode(unsigned char number) { code = number; }
    unsigned char keyNumber() const { return code; }

signals:
    void MakeKey(unsigned char high, unsigned char low);

protected:
    void mousePressEvent(QMouseEvent* event) override;

    unsigned char code = 0;
};

// A character key (escape, enter): plain it sends (0, character); with
// modifiers it sends one of three fixed byte pairs.
class GENButton : public QELButton {
    Q_OBJECT
public:
    explicit GENButton(QWidget* parent = nullptr);

    void setCodes(unsigned char code, unsigned char shiftHigh, unsigned char shiftLow,
                  unsigned char ctrlHigh, unsigned char ctrlLow, unsigned char bothHigh,
                  unsigned char bothLow);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    unsigned char shiftHigh = 0, shiftLow = 0;
    unsigned char ctrlHigh = 0, ctrlLow = 0;
    unsigned char bothHigh = 0, bothLow = 0;
};

// Cursor-block, labels and keyboard keys: styled apart.
class PGButton : public QELButton {
    Q_OBJECT
public:
    using QELButton::QELButton;
};

// The soft keys f1 to f5: styled apart.
class FCTButton : public QELButton {
    Q_OBJECT
public:
    using QELButton::QELButton;
};
