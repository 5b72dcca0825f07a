#pragma once

#include <QColor>
#include <QDialog>
#include <QWidget>

class LCDVell;
class QAbstractButton;
class QDialogButtonBox;
class Ui_LCDColorPicker;

// A swatch that shows one colour; a click opens the colour chooser.
class ColorEditWidget : public QWidget {
    Q_OBJECT
public:
    explicit ColorEditWidget(QWidget* parent = nullptr);
    QColor getColor() const { return color; }

public slots:
    void setColor(QColor newColor);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor color;
};

// The small dialog in which the user edits the LCD's text, background and
// highlight colours; they reach the LCD only on Apply.
class LCDColorPicker : public QDialog {
    Q_OBJECT
public:
    explicit LCDColorPicker(LCDVell* lcd);
    ~LCDColorPicker() override;

    QColor sampleColor(int index) const;
    QDialogButtonBox* buttons() const;

public slots:
    void setColors(QColor text, QColor background, QColor highlight);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void clicked(QAbstractButton* button);

private:
    Ui_LCDColorPicker* ui;
    LCDVell* lcd;
};
