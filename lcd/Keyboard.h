#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class FlexLabel;
class LetterButton;
class QEvent;
class QGridLayout;
class QToolButton;

// The cursor block beside the on-screen keyboard: arrows, home, end, page
// up and down. Each key sends its key number in the high byte and the
// modifier state in the low one; in state 3 the keys show the hot keys'
// names.
class NavBlock : public QWidget {
    Q_OBJECT
public:
    explicit NavBlock(QWidget* parent = nullptr);
    void relabel(unsigned char state);

signals:
    void keyPressed(LetterButton* key);

protected:
    void changeEvent(QEvent* event) override;

private:
    void activate(LetterButton* key, unsigned char number);
    static void addIcon(QToolButton* key, const QString& image);
    void retranslateUi();

    FlexLabel* homeKey = nullptr;
    FlexLabel* endKey = nullptr;
    FlexLabel* pgupKey = nullptr;
    FlexLabel* pgdnKey = nullptr;
    LetterButton* leftArrowKey = nullptr;
    LetterButton* rightArrowKey = nullptr;
    LetterButton* upArrowKey = nullptr;
    LetterButton* dnArrowKey = nullptr;
    unsigned char modState = 3;
};

// The labels key and F1 to F5 above the key rows; fixed captions.
class FctKeyBlock : public QWidget {
    Q_OBJECT
public:
    explicit FctKeyBlock(QWidget* parent = nullptr);

signals:
    void keyPressed(LetterButton* key);

protected:
    void changeEvent(QEvent* event) override;

private:
    void activate(LetterButton* key, unsigned char number);
    void retranslateUi();
};

// The on-screen keyboard: 50 character keys with latching shift and control
// toggles, the cursor block and the function-key block. A click sends the
// key's code for the toggles' state; the captions follow that state.
class Keyboard : public QWidget {
    Q_OBJECT
public:
    explicit Keyboard(QWidget* parent = nullptr);

signals:
    void keyPressed(unsigned short code);

public slots:
    // The host's modifier keys: the toggles follow them.
    void showModState(bool shift, bool ctrl);
    // The host's modifier keys no longer reach the panel, so their releases
    // will not come: the toggles they latched go off. A toggle the user
    // latched by clicking stays.
    void releaseHostModifiers();
    void showNavKeys(bool show);
    void showFctKeys(bool show);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void keyPressed(LetterButton* key);
    void relabelKeys();

private:
    void retranslateUi();
    unsigned char modState() const;
    void activate(LetterButton* key, unsigned short plain, unsigned short shift, unsigned short control,
                  unsigned short both);
    void activate(FlexLabel* key, unsigned short plain, unsigned short shift, unsigned short control,
                  unsigned short both, const QStringList& labels);
    void activate(LetterButton* key, unsigned char letter);

    QList<LetterButton*> buttons;
    // The toggle is on because a host key latched it, not a click.
    bool shiftByHost = false;
    bool controlByHost = false;
    QToolButton* k_shift = nullptr;
    QToolButton* k_control = nullptr;
    LetterButton* k_slash = nullptr;
    NavBlock* navblock = nullptr;
    FctKeyBlock* fctblock = nullptr;
};
