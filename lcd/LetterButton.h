#pragma once

#include <QStringList>
#include <QToolButton>

#include <array>
#include <cstdint>

class QMouseEvent;

// A key of the on-screen keyboard: four key codes, one per modifier state
// (0 plain, 1 shift, 2 control, 3 shift and control). A left or right press
// reports the key at once, before the release; the caption shows the code
// of the current state.
class LetterButton : public QToolButton {
    Q_OBJECT
public:
    explicit LetterButton(QWidget* parent = nullptr);

    void setCodes(unsigned short plain, unsigned short shift, unsigned short control, unsigned short both);
    // States above 3 read as shift and control.
    unsigned short theCode(unsigned char state) const;
    virtual void relabel(unsigned char state);

signals:
    void clicked(LetterButton* key);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::array<unsigned short, 4> codes{};
};

// A key whose caption comes from a list, one per modifier state.
class FlexLabel : public LetterButton {
    Q_OBJECT
public:
    using LetterButton::LetterButton;
    void setLabels(const QStringList& labels);
    void relabel(unsigned char state) override;

private:
    QStringList captions;
};

// A key that keeps the caption it was given.
class FixedLabelNonAscii : public LetterButton {
    Q_OBJECT
public:
    using LetterButton::LetterButton;
    void relabel(unsigned char) override {}
};
