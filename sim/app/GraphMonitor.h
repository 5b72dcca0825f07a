#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QVector>
#include <QWidget>

class GraphImageVell;
class QCloseEvent;
class QPaintEvent;
class QSettings;

// One graphics port's picture in the graphics screens window: a one-pixel
// frame along the widget's edges and, once the port has sent an image, that
// image stretched inside it.
class GraphDisplayWidget : public QWidget {
public:
    explicit GraphDisplayWidget(QWidget* parent = nullptr);

    // Keeps a copy of the (already coloured) image and repaints.
    void newImage(const QImage& picture);
    const QImage& currentImage() const { return image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
};

// The window "QEL's Graphics Screens": every graphics port side by side, two
// to a row, each showing its latest image whether or not the LCD shows it.
// Closing it only hides it.
class GraphMonitor : public QDialog {
    Q_OBJECT
public:
    GraphMonitor(int ports, QSettings* settings, QWidget* parent = nullptr);

    // Stores the geometry while the window is visible and not minimised.
    void saveLocation();

    GraphDisplayWidget* display(int port) const { return displays.value(port); }
    int portCount() const { return int(displays.size()); }

public slots:
    void updateGraph(int port, const GraphImageVell& image);
    // Colours for the images that arrive from now on.
    void setColors(const QColor& fore, const QColor& back);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QVector<GraphDisplayWidget*> displays;
    QSettings* settings = nullptr;
    QColor foreColor;
    QColor backColor;
};
