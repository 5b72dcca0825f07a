#pragma once

#include "CaptureInfo.h"

#include <QByteArray>
#include <QDialog>

class QSettings;
class Ui_CaptureControl;

// Keys of the capture dialog in the settings store.
inline constexpr char settings_capcon_geometry[] = "capcon/geometry";
inline constexpr char settings_capcon_params[] = "capcon/params";

// The small tool window that holds the LCD capture settings (folder, file
// name with an optional running number, picture size and units, border,
// cursor). Its Capture button composes the file name and sends one request
// to the LCD. It keeps its settings in the store it is given, which may be
// null (then nothing is restored or saved).
class CaptureControl : public QDialog {
    Q_OBJECT
public:
    CaptureControl(QSettings* settings, QWidget* parent);
    ~CaptureControl() override;

    // The settings in their stored byte form, and back.
    QByteArray getParams() const;
    void setParams(const QByteArray& bytes);
    // Stores the parameters, and the geometry while the dialog is shown and
    // not minimised.
    void saveLocation();

    // The form, for tests.
    const Ui_CaptureControl& form() const { return *ui; }

signals:
    void capture(CaptureInfo request);

public slots:
    // Tells the user that a capture could not be written.
    void captureFailed(const QString& fileName, const QString& reason);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void triggerCapture();
    void browse();

private:
    Ui_CaptureControl* ui;
    QSettings* settings;
};
