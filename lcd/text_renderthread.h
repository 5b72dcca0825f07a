#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QPainter;

// Paints the LCD's 40 by 8 text screen into an image on a worker thread, so
// that the GUI thread only draws finished pictures. Every request replaces
// the previous one: a paint in progress is dropped and started again from the
// newest data, so only the latest state is ever delivered.
//
// A finished picture is handed over to the thread the object lives in (the
// GUI thread), which emits renderedImage when its event loop comes to it.
// One picture waits there at a time, and the worker paints the next only
// once that one has been taken: however fast the text changes, the GUI
// thread gets at most one picture per pass of the worker, never a queue of
// them.
class text_renderthread : public QThread {
    Q_OBJECT
public:
    explicit text_renderthread(QObject* parent = nullptr);
    ~text_renderthread() override;

    // A new text state (or a new size). The buffers hold cols x rows bytes.
    void updateTextAndAttr(const QSize& size, const QVector<char>& text,
                           const QVector<char>& attr, bool resized);
    void setFont(const QFont& font);
    void setColors(QColor text, QColor background, QColor highlight);

    // Paints the text of the worker's last pass onto any painter at the given
    // size, synchronously (the PDF capture uses it).
    void drawNow(QPainter& painter, const QSize& size);

    int columns() const { return cols; }
    int rowCount() const { return rows; }

    // The pixel size that fits a font whose "W" box has the given
    // height/width aspect to the cells of a picture of the given size.
    static int fitPixelSize(double aspect, const QSize& size, int cols, int rows);

    // Everything one paint works from.
    struct PaintInput {
        QVector<char> text;
        QVector<char> attr;
        QVector<QColor> fore;
        QVector<QColor> back;
        QFont font;
    };
    // The painting routine: cells from the top left, background first, then
    // the glyph; stops at the next cell once restartFlag is set.
    static void paintText(QPainter& painter, const QSize& size, const PaintInput& input,
                          int cols, int rows, const std::atomic<bool>& restartFlag);

signals:
    // A finished picture, emitted on the thread the object lives in.
    void renderedImage(QImage image);

protected:
    void run() override;

private:
    void fitFont(QFont& target, const QSize& size) const;
    void requestRepaintLocked();
    // Takes the picture waiting for the GUI and emits it; the worker may
    // then paint the next one.
    void deliverPicture();

    // Standard ones, not Qt's: the platform's Qt is not built for the thread
    // sanitizer, which would not see a wait release the lock.
    std::mutex mutex;
    std::condition_variable wakeup;
    QVector<char> text;
    QVector<char> attr;
    QSize size{-1, -1};
    std::atomic<bool> restart{false};
    std::atomic<bool> abort{false};
    QFont font;
    QSize fittedSize{-1, -1};
    QVector<QColor> foreColors;
    QVector<QColor> backColors;
    QVector<char> workText;
    QVector<char> workAttr;
    QImage handOver;             // the picture waiting for the GUI (mutex)
    bool handOverQueued = false; // its delivery is queued (mutex)
    QVector<QColor> workFore;
    QVector<QColor> workBack;
    QFont workFont;
    const int cols = 40;
    const int rows = 8;
};
