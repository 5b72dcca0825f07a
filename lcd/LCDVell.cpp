#include "LCDVell.h"

#include "DefaultColors.h"
#include "LCDColorPicker.h"
#include "StoredVariant.h"

#include <QCursor>
#include <QDataStream>
#include <QFontDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QVariant>

#include "PanelModifiers.h"
#include "lcd/image/GraphImageVell.h"

namespace {

const QColor cursorColor(128, 128, 128);
constexpr int firstSoftKey = 96;   // f1; f2 to f5 follow

}  // namespace

LCDVell::LCDVell(QWidget* parent)
    : QWidget(parent)
    , blinkTimer(new QTimer(this))
{
    setDefaultColors();
    setFocusPolicy(Qt::StrongFocus);
    setSize(40, 8, 240, 64);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(250, 250, 200));
    setPalette(pal);
    // The pictures cover the whole widget: paintEvent fills the background
    // only while there is none, so that a large display is not filled
    // twice for every picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 120);

    popupMenu = new QMenu(this);
    popupMenu->addAction(tr("Edit Color..."), this, &LCDVell::showColorPicker);
    popupMenu->addAction(tr("Edit Font..."), this, &LCDVell::showFontEditor);
    popupMenu->addAction(tr("Capture Control"), this, &LCDVell::showScreenCapture);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &LCDVell::contextMenu);

    connect(blinkTimer, &QTimer::timeout, this, &LCDVell::blinkCursor);
    // The render thread hands its pictures over to this thread, one at a
    // time.
    connect(&renderer, &text_renderthread::renderedImage, this, &LCDVell::newTextReady);

    setFontFamily(QStringLiteral("Arial"));
    blinkTimer->start(500);
}

LCDVell::~LCDVell() = default;

void LCDVell::setSize(int newCols, int newRows, int newGraphWidth, int newGraphHeight)
{
    cols = newCols;
    rows = newRows;
    graphWidth = newGraphWidth;
    graphHeight = newGraphHeight;
    attr = QVector<char>(cols * rows, 0);
    // A blank graphics screen: every pixel clear, so all background colour.
    graphImage = QImage(graphWidth, graphHeight, QImage::Format_RGB32);
    graphImage.fill(backColors.value(0));
    // A test pattern of every character code until the first real screen.
    text.resize(cols * rows);
    for (int i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i % 256);
}

void LCDVell::setCursorWait(int type, int col, int row)
{
    cursor.type = static_cast<char>(type);
    cursor.col = col;
    cursor.row = row;
}

void LCDVell::setTextWait(const char* chars)
{
    std::copy(chars, chars + text.size(), text.begin());
}

void LCDVell::setAttrWait(const char* attrs)
{
    std::copy(attrs, attrs + attr.size(), attr.begin());
}

QSize LCDVell::pictureSize() const
{
    // On a high-density screen the text is painted at device pixels, so the
    // picture is shown without scaling and stays sharp.
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void LCDVell::redraw(bool resized)
{
    if (textMode)
        renderer.updateTextAndAttr(pictureSize(), text, attr, resized);
}

void LCDVell::clearDisplay()
{
    textMode = true;
    text.fill(' ');
    attr.fill(0);
    setCursorWait(0, 1, 1);
    renderer.updateTextAndAttr(pictureSize(), text, attr, false);
}

void LCDVell::setFullGraphics(const GraphImageVell& image)
{
    // Set pixels in the text colour, clear ones in the background colour.
    graphImage = image.toColor(foreColors.value(0).rgb(), backColors.value(0).rgb());
    update();
}

void LCDVell::setTextMode(bool on)
{
    if (textMode == on)
        return;
    textMode = on;
    update();
}

void LCDVell::setGraphicsMode(bool)
{
    // The screen shown follows the text screen's mode alone (setTextMode):
    // the graphics screen's mode flag is set independently on the language
    // side and would otherwise fight it.
}

void LCDVell::setDefaultColors()
{
    foreColors = {DefaultColors::text, DefaultColors::background, DefaultColors::highlight, DefaultColors::background};
    backColors = {DefaultColors::background, DefaultColors::text, DefaultColors::background, DefaultColors::highlight};
}

void LCDVell::setColors(QColor t, QColor b, QColor h)
{
    foreColors = {t, b, h, b};
    backColors = {b, t, b, h};
    renderer.setColors(t, b, h);
}

void LCDVell::setColorsFromDialog(QColor t, QColor b, QColor h)
{
    setColors(t, b, h);
    emit colorChanged(getColors());
}

void LCDVell::setColors(const QByteArray& bytes)
{
    // Three unsigned ARGB words as variants; anything unreadable counts as 0.
    // Only plain stored values are read: the bytes come from the settings
    // file, and a corrupt container size must not ask for gigabytes.
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    QColor colors[3];
    for (QColor& color : colors) {
        const QVariant value = readStoredVariant(in);
        const uint argb = in.status() == QDataStream::Ok ? value.toUInt() : 0;
        color = QColor::fromRgb(argb);   // the alpha byte is ignored
    }
    setColors(colors[0], colors[1], colors[2]);
}

QByteArray LCDVell::getColors() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    for (int i = 0; i < 3; ++i)
        out << QVariant(static_cast<uint>(foreColors.value(i).rgba()));
    return bytes;
}

void LCDVell::setFontFamily(const QString& family)
{
    setFont(QFont(family));
    renderer.setFont(font());
}

QString LCDVell::getFontFamily() const
{
    return font().family();
}

void LCDVell::showFontEditor()
{
    bool accepted = false;
    setFont(QFontDialog::getFont(&accepted, font(), nullptr));
    renderer.setFont(font());
    emit fontFamilyChanged(font().family());
}

void LCDVell::showColorPicker()
{
    if (!colorPicker)
        colorPicker = new LCDColorPicker(this);
    colorPicker->setColors(foreColors.value(0), foreColors.value(1), foreColors.value(2));
    colorPicker->show();
}

void LCDVell::newTextReady(QImage image)
{
    textPixmap = QPixmap::fromImage(image);
    textPixmap.setDevicePixelRatio(devicePixelRatioF());
    update();
}

void LCDVell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (textPixmap.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // No smoothing: the pictures stay sharp when stretched.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect target(0, 0, width(), height());
    if (textMode) {
        painter.drawPixmap(target, textPixmap);
        if (cursor.shown)
            paintCursor(painter, size(), cursor);
    } else {
        painter.drawImage(target, graphImage);
    }
}

QRectF LCDVell::cursorBar(const QSize& area, const LCDTextCursor& c) const
{
    const double cw = (area.width() - 4.0) / cols;
    const double ch = (area.height() - 4.0) / rows;
    const double left = (c.col - 1) * cw + 2;
    const double right = c.col * cw + 2;
    const double bottom = c.row * ch + 2;
    double top = 0;
    if (c.type == 1)
        top = bottom - 2;
    else if (c.type == 2)
        top = (c.row - 1) * ch + 2;
    else
        return {};
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void LCDVell::paintCursor(QPainter& painter, const QSize& area, const LCDTextCursor& c) const
{
    const QRectF bar = cursorBar(area, c);
    if (!bar.isNull())
        painter.fillRect(bar, cursorColor);
}

void LCDVell::blinkCursor()
{
    if (!textMode || cursor.type == 0)
        return;
    cursor.toggle();
    // Only the cursor's cell changes; the picture under it is drawn again.
    update(cursorBar(size(), cursor).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void LCDVell::resizeEvent(QResizeEvent*)
{
    redraw(true);
}

void LCDVell::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    if ((button == Qt::LeftButton || button == Qt::RightButton)
        && event->position().y() > 0.75 * height()) {
        const int zoneWidth = width() / 5;
        const int x = static_cast<int>(event->position().x());
        const int zone = zoneWidth > 0 ? std::min(x / zoneWidth, 4) : 4;
        emit MakeKey(static_cast<unsigned char>(firstSoftKey + std::max(zone, 0)),
                     panelModifierState(event->modifiers()));
    }
    QWidget::mousePressEvent(event);
}

void LCDVell::focusInEvent(QFocusEvent*)
{
    emit drawFocusRing(true);
}

void LCDVell::focusOutEvent(QFocusEvent*)
{
    emit drawFocusRing(false);
}

void LCDVell::contextMenu(QPoint)
{
    popupMenu->exec(QCursor::pos());
}
