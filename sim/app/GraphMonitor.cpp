/*
 * Shows the latest picture of each graphics port in one window. An image enters through
 * updateGraph, is coloured with the current two colours and goes to that port's display widget,
 * which repaints from the image it keeps. Because the colouring happens on arrival, setColors
 * leaves pictures already shown as they are.
 */
#include "GraphMonitor.h"

#include "lcd/image/GraphImageVell.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QSettings>

namespace {

const char* const settings_graph_geometry = "simgraph/geometry";

}  // namespace

GraphDisplayWidget::GraphDisplayWidget(QWidget* parent) : QWidget(parent) {}

void GraphDisplayWidget::newImage(const QImage& picture)
{
    image = picture;
    update();
}

void GraphDisplayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.drawRect(frame);
    if (image.isNull())
        return;
    // The image fills the frame's inside, stretched on each axis, with one
    // column and one row of background left before the right and bottom
    // lines; no smoothing, so every pixel stays sharp.
    const QRect target = frame.adjusted(1, 1, -1, -1);
    // In a 100 by 100 widget the frame lines lie at 0 and 99 and the image covers 1 to 97.
    painter.drawImage(target, image);
}

GraphMonitor::GraphMonitor(int ports, QSettings* settings, QWidget* parent) : QDialog(parent), settings(settings)
{
    setWindowFlags(Qt::Window);
    foreColor = QColor(0, 0, 255);
    backColor = QColor(224, 224, 224);
    setWindowTitle(tr("QEL's Graphics Screens"));

    auto* grid = new QGridLayout(this);
    for (int port = 0; port < ports; ++port) {
        auto* display = new GraphDisplayWidget;
        grid->addWidget(display, port / 2, port % 2);
        displays.append(display);
    }

    const QByteArray geometry =
        settings ? settings->value(QString::fromLatin1(settings_graph_geometry)).toByteArray() : QByteArray();
    // An empty or unusable value makes restoreGeometry return false, which covers a first start
    // and null settings.
    if (!restoreGeometry(geometry))
        resize(635, 371);
}

void GraphMonitor::updateGraph(int port, const GraphImageVell& image)
{
    if (port < 0 || port >= displays.size())
        return;
    displays[port]->newImage(image.toColor(foreColor.rgb(), backColor.rgb()));
}

void GraphMonitor::setColors(const QColor& fore, const QColor& back)
{
    foreColor = fore;
    backColor = back;
}

void GraphMonitor::saveLocation()
{
    if (settings && isVisible() && !isMinimized())
        settings->setValue(QString::fromLatin1(settings_graph_geometry), saveGeometry());
}

void GraphMonitor::closeEvent(QCloseEvent* event)
{
    // Saved before the event is accepted, since saveLocation skips a window that is no longer
    // visible.
    saveLocation();
    event->accept();
}
