#pragma once

#include "CaptureInfo.h"
#include "LCDTextCursor.h"
#include "text_renderthread.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QVector>
#include <QWidget>

class GraphImageVell;
class LCDColorPicker;
class QMenu;
class QTimer;

// The widget that plays the instrument's 240 by 64 pixel display. It shows
// either the 40 by 8 text screen, painted by its render thread with a
// blinking cursor drawn on top, or the active graphics image. Clicks on its
// bottom quarter act as the soft keys f1 to f5.
class LCDVell : public QWidget {
    Q_OBJECT
public:
    explicit LCDVell(QWidget* parent = nullptr);
    ~LCDVell() override;

    // Text screen: the first three only copy; redraw hands the copies to the
    // render thread (in text mode).
    void setCursorWait(int type, int col, int row);
    void setTextWait(const char* chars);
    void setAttrWait(const char* attrs);
    void redraw(bool resized);
    void clearDisplay();

    void setFullGraphics(const GraphImageVell& image);

    QByteArray getColors() const;
    QColor backColor() const { return backColors.value(0); }
    void setDefaultColors();
    QString getFontFamily() const;

    void paintCursor(QPainter& painter, const QSize& size, const LCDTextCursor& cursor) const;

    bool isTextMode() const { return textMode; }
    const LCDTextCursor& textCursor() const { return cursor; }
    QVector<QColor> foregroundColors() const { return foreColors; }
    QVector<QColor> backgroundColors() const { return backColors; }
    // The last pictures, for the capture and for tests.
    const QPixmap& textPicture() const { return textPixmap; }
    const QImage& graphicsPicture() const { return graphImage; }

public slots:
    void setTextMode(bool on);
    void setGraphicsMode(bool on);
    void setColors(QColor text, QColor background, QColor highlight);
    void setColorsFromDialog(QColor text, QColor background, QColor highlight);
    void setColors(const QByteArray& bytes);
    void setFontFamily(const QString& family);
    void showFontEditor();
    void showColorPicker();
    // Writes what the LCD shows into a one-page PDF file at the screen's
    // resolution, at once; a file that cannot be written is reported by
    // captureFailed and leaves an existing file of that name as it was.
    void capture(const CaptureInfo& request);

signals:
    void showScreenCapture();
    void MakeKey(unsigned char high, unsigned char low);
    void drawFocusRing(bool on);
    void colorChanged(QByteArray colors);
    void fontFamilyChanged(QString family);
    void captureFailed(QString fileName, QString reason);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void contextMenu(QPoint point);
    void blinkCursor();
    void newTextReady(QImage image);

private:
    void setSize(int cols, int rows, int graphWidth, int graphHeight);
    // Where the cursor's bar lies in a display of that size; empty for a
    // hidden cursor type.
    QRectF cursorBar(const QSize& area, const LCDTextCursor& cursor) const;
    QSize pictureSize() const;

    bool textMode = true;
    int cols = 40;
    int rows = 8;
    int graphHeight = 64;
    int graphWidth = 240;
    LCDTextCursor cursor;
    text_renderthread renderer;
    QVector<char> text;
    QVector<char> attr;
    QImage graphImage;
    QVector<QColor> foreColors;
    QVector<QColor> backColors;
    QPixmap textPixmap;
    QTimer* blinkTimer = nullptr;
    QMenu* popupMenu = nullptr;
    LCDColorPicker* colorPicker = nullptr;
};
