/*
 * Turns a grid of character codes and attribute bytes into a picture, away from the thread that
 * asks for it. The setters store new text, size, font or colours under the mutex and wake the
 * worker; run copies them, paints with the mutex free and leaves the result in handOver for
 * deliverPicture to emit. The restart flag both cuts a paint short and tells the waiting worker
 * that there is work. The first updateTextAndAttr starts the thread; a font or colours set earlier
 * are just stored. drawNow instead paints the text copied by the last pass, in the caller's
 * thread.
 */
#include "text_renderthread.h"

#include "DefaultColors.h"
#include "LcdCharacterSet.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The attribute byte indexes both lists: 0 is text on background, 1 that pair swapped, 2 highlight
// on background, 3 that pair swapped. paintText needs four entries in each.
void spreadColors(QVector<QColor>& fore, QVector<QColor>& back, QColor t, QColor b, QColor h)
{
    fore = {t, b, h, b};
    back = {b, t, b, h};
}

// Lines of the single and double box characters, in one cell.
void drawBoxLines(QPainter& p, unsigned char code, double x, double y, double cw, double ch, double d)
{
    const double cx = x + cw / 2;
    const double cy = y + ch / 2;
    const double r = x + cw;   // right edge
    const double b = y + ch;   // bottom edge
    auto line = [&p](double x1, double y1, double x2, double y2) {
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    };
    auto chain = [&line](double x1, double y1, double x2, double y2, double x3, double y3) {
        line(x1, y1, x2, y2);
        line(x2, y2, x3, y3);
    };
    switch (code) {
    // Single lines.
    case 179: line(cx, y, cx, b); break;
    case 191: line(x, cy, cx, cy); line(cx, cy, cx, b); break;
    case 192: line(r, cy, cx, cy); line(cx, cy, cx, y); break;
    case 193: line(x, cy, r, cy); line(cx, cy, cx, y); break;
    case 194: line(x, cy, r, cy); line(cx, cy, cx, b); break;
    case 195: line(cx, cy, r, cy); line(cx, b, cx, y); break;
    case 196: line(x, cy, r, cy); break;
    case 197: line(x, cy, r, cy); line(cx, y, cx, b); break;
    case 217: line(x, cy, cx, cy); line(cx, cy, cx, y); break;
    case 218: line(cx, cy, r, cy); line(cx, cy, cx, b); break;
    // Double lines, d to either side of the centre lines.
    case 185:
        line(cx + d, y, cx + d, b);
        chain(cx - d, y, cx - d, cy - d, x, cy - d);
        chain(cx - d, b, cx - d, cy + d, x, cy + d);
        break;
    case 186: line(cx - d, y, cx - d, b); line(cx + d, y, cx + d, b); break;
    // The outer line turns at (cx + d, cy - d), the inner one at (cx - d, cy + d), which keeps
    // them 2d apart on both arms. The other double corners mirror this.
    case 187:
        chain(x, cy - d, cx + d, cy - d, cx + d, b);
        chain(x, cy + d, cx - d, cy + d, cx - d, b);
        break;
    case 188:
        chain(x, cy + d, cx + d, cy + d, cx + d, y);
        chain(x, cy - d, cx - d, cy - d, cx - d, y);
        break;
    case 200:
        chain(r, cy - d, cx + d, cy - d, cx + d, y);
        chain(r, cy + d, cx - d, cy + d, cx - d, y);
        break;
    case 201:
        chain(r, cy + d, cx + d, cy + d, cx + d, b);
        chain(r, cy - d, cx - d, cy - d, cx - d, b);
        break;
    case 202:
        line(x, cy + d, r, cy + d);
        chain(x, cy - d, cx - d, cy - d, cx - d, y);
        chain(r, cy - d, cx + d, cy - d, cx + d, y);
        break;
    case 203:
        line(x, cy - d, r, cy - d);
        chain(x, cy + d, cx - d, cy + d, cx - d, b);
        chain(r, cy + d, cx + d, cy + d, cx + d, b);
        break;
    case 204:
        line(cx - d, y, cx - d, b);
        chain(cx + d, y, cx + d, cy - d, r, cy - d);
        chain(cx + d, b, cx + d, cy + d, r, cy + d);
        break;
    case 205: line(x, cy + d, r, cy + d); line(x, cy - d, r, cy - d); break;
    case 206:
        chain(x, cy - d, cx - d, cy - d, cx - d, y);
        chain(r, cy - d, cx + d, cy - d, cx + d, y);
        chain(x, cy + d, cx - d, cy + d, cx - d, b);
        chain(r, cy + d, cx + d, cy + d, cx + d, b);
        break;
    default: break;
    }
}

// Block elements: like the background they reach d beyond the cell.
void drawBlock(QPainter& p, unsigned char code, double x, double y, double cw, double ch, double d,
               const QColor& color)
{
    const double cx = x + cw / 2;
    const double cy = y + ch / 2;
    QRectF rect;
    switch (code) {
    case 219: rect = QRectF(x, y, cw + d, ch + d); break;
    case 220: rect = QRectF(x, cy, cw + d, ch / 2 + d); break;
    case 221: rect = QRectF(x, y, cw / 2 + d, ch + d); break;
    case 222: rect = QRectF(cx, y, cw / 2 + d, ch + d); break;
    case 223: rect = QRectF(x, y, cw + d, ch / 2 + d); break;
    default: return;
    }
    p.fillRect(rect, color);
}

}  // namespace

text_renderthread::text_renderthread(QObject* parent)
    : QThread(parent)
{
    spreadColors(foreColors, backColors, DefaultColors::text, DefaultColors::background, DefaultColors::highlight);
}

text_renderthread::~text_renderthread()
{
    {
        // The flags change under the mutex so that the worker cannot miss them between testing its
        // wait condition and falling asleep.
        std::lock_guard lock(mutex);
        abort = true;
        // Cut a paint in progress short as well: nobody will see it.
        restart = true;
        wakeup.notify_one();
    }
    // Outside the lock, because the worker needs the mutex to come out of its wait. The members it
    // uses must outlive it.
    wait();
}

// The caller holds the mutex, which is not recursive, so it must not be taken here. With no worker
// running there is nothing to wake: the first pass reads the stored values anyway.
void text_renderthread::requestRepaintLocked()
{
    if (isRunning()) {
        restart = true;
        wakeup.notify_one();
    }
}

void text_renderthread::updateTextAndAttr(const QSize& newSize, const QVector<char>& newText,
                                          const QVector<char>& newAttr, bool /*resized*/)
{
    std::lock_guard lock(mutex);
    text = newText;
    attr = newAttr;
    size = newSize;
    if (isRunning()) {
        restart = true;
        wakeup.notify_one();
    } else {
        // The new thread blocks on the mutex in run until this function returns; its first pass
        // paints without looking for a request.
        start(InheritPriority);
    }
}

void text_renderthread::setFont(const QFont& newFont)
{
    std::lock_guard lock(mutex);
    font = newFont;
    requestRepaintLocked();
}

void text_renderthread::setColors(QColor t, QColor b, QColor h)
{
    std::lock_guard lock(mutex);
    spreadColors(foreColors, backColors, t, b, h);
    requestRepaintLocked();
}

// Takes 90% of whichever cell side limits the font. For 320 x 128 with 40 x 8 cells, a cell is 8 x
// 16: aspect 1 gives 0.9 * 8 * 1 = 7.2, so 7; aspect 2.5 exceeds 16 / 8 and gives 0.9 * 16 = 14.4,
// so 14. cols and rows must be positive.
int text_renderthread::fitPixelSize(double aspect, const QSize& picture, int cols, int rows)
{
    const double cw = double(picture.width()) / cols;
    const double ch = double(picture.height()) / rows;
    double pixels = 0;
    if (cw > 0 && aspect > ch / cw)
        pixels = 0.9 * ch;   // the font is relatively taller than the cell
    else
        pixels = 0.9 * cw * aspect;
    // A pixel size below 1 is not a font; tiny pictures get the smallest one.
    return std::max(1, static_cast<int>(pixels));
}

void text_renderthread::fitFont(QFont& target, const QSize& picture) const
{
    const QRect box = QFontMetrics(target).boundingRect(QStringLiteral("W"));
    const double aspect = box.width() > 0 ? double(box.height()) / box.width() : 1.0;
    target.setPixelSize(fitPixelSize(aspect, picture, cols, rows));
}

void text_renderthread::paintText(QPainter& painter, const QSize& picture, const PaintInput& in,
                                  int cols, int rows, const std::atomic<bool>& restartFlag)
{
    const double cw = double(picture.width()) / cols;
    const double ch = double(picture.height()) / rows;
    const double d = cw / 8;
    const int cells = cols * rows;
    // Nothing is painted from short buffers. drawNow before the first pass ends here too, its text
    // still being empty.
    if (in.text.size() < cells || in.attr.size() < cells || in.fore.size() < 4 || in.back.size() < 4)
        return;
    painter.setFont(in.font);
    for (int r = 0; r < rows; ++r) {
        const double y = r * ch;
        for (int c = 0; c < cols; ++c) {
            if (restartFlag)
                return;
            const double x = c * cw;
            const int i = r * cols + c;
            unsigned a = static_cast<unsigned char>(in.attr[i]);
            if (a >= 4)
                a = 0;
            const auto k = static_cast<unsigned char>(in.text[i]);
            // The fill reaches d past the cell to the right and below, which closes seams at
            // fractional cell edges. Cells painted later cover the overhang with their own
            // background, so the order of the loops matters.
            painter.fillRect(QRectF(x, y, cw + d, ch + d), in.back[a]);
            // Width 0 is a cosmetic pen: one device pixel wide however the painter is scaled.
            painter.setPen(QPen(in.fore[a], 0));
            switch (lcd_charset::kindOf(k)) {
            case lcd_charset::CellKind::Blank:
                break;
            case lcd_charset::CellKind::BoxLines:
                drawBoxLines(painter, k, x, y, cw, ch, d);
                break;
            case lcd_charset::CellKind::Block:
                drawBlock(painter, k, x, y, cw, ch, d, in.fore[a]);
                break;
            case lcd_charset::CellKind::Glyph:
                painter.drawText(QRectF(x, y, cw, ch), Qt::AlignCenter, lcd_charset::glyphFor(k));
                break;
            }
        }
    }
}

void text_renderthread::drawNow(QPainter& painter, const QSize& picture)
{
    // Held for the whole paint, so the setters and the worker's next locked step wait meanwhile.
    // The colours and font are the current ones, not those of the last pass.
    std::lock_guard lock(mutex);
    PaintInput input{workText, workAttr, foreColors, backColors, font};
    // Only the copy is fitted; the worker's font keeps its size.
    if (picture != fittedSize)
        fitFont(input.font, picture);
    const std::atomic<bool> never{false};
    paintText(painter, picture, input, cols, rows, never);
}

void text_renderthread::run()
{
    for (;;) {
        PaintInput input;
        QSize picture;
        {
            // The copies share their data with the members, so they are cheap, and a setter that
            // assigns new buffers during the paint leaves them as they were.
            std::lock_guard lock(mutex);
            workText = text;
            workAttr = attr;
            workFore = foreColors;
            workBack = backColors;
            picture = size;
            if (picture != fittedSize) {
                fitFont(font, picture);
                fittedSize = picture;
            }
            workFont = font;
            input = PaintInput{workText, workAttr, workFore, workBack, workFont};
        }

        // Stays null for an empty size, and is handed over like that.
        QImage image;
        if (!picture.isEmpty()) {
            image = QImage(picture, QImage::Format_RGB32);
            QPainter painter(&image);
            paintText(painter, picture, input, cols, rows, restart);
        }
        if (abort)
            return;

        std::unique_lock lock(mutex);
        // A request that came in during the paint makes this picture outdated or incomplete, so it
        // is dropped.
        if (!restart) {
            handOver = image;
            if (!handOverQueued) {
                handOverQueued = true;
                QMetaObject::invokeMethod(this, &text_renderthread::deliverPicture, Qt::QueuedConnection);
            }
        }
        // The next pass waits for new work, and for the GUI to have taken
        // the last picture.
        wakeup.wait(lock, [this] { return abort || (restart && !handOverQueued); });
        // Cleared with the mutex held and before the next copy is taken: a request arriving later
        // sets it again and is not lost.
        restart = false;
        if (abort)
            return;
    }
}

void text_renderthread::deliverPicture()
{
    QImage image;
    {
        std::lock_guard lock(mutex);
        image = std::move(handOver);
        handOver = QImage();
        handOverQueued = false;
        wakeup.notify_one();
    }
    // Emitted with the mutex free, so that a directly connected slot can call updateTextAndAttr or
    // another setter without deadlock.
    emit renderedImage(image);
}
