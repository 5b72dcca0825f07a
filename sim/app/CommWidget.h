#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QEvent;
class QSettings;
class Ui_CommWidget;

// The RS-232 window ("Comm Status"). It keeps no port state: the simulated
// port owns its settings, its received bytes and any bridged host port.
// The window asks for a bridge or for the simulated port alone, shows the
// settings and status the port reports, delivers typed text as received
// bytes and logs, line by line, what the instrument sends.
class CommWidget : public QWidget {
    Q_OBJECT
public:
    CommWidget(QSettings* settings, QWidget* parent = nullptr);
    ~CommWidget() override;
    CommWidget(const CommWidget&) = delete;
    CommWidget& operator=(const CommWidget&) = delete;

    // Stores the geometry while the window is visible and not minimised.
    void saveLocation();

    Ui_CommWidget& form() const { return *ui; }
    // Whether the send mode is "line"; nothing else depends on it.
    bool lineMode() const { return sendLines; }

    // The bytes a text delivers: Latin-1 codes, '?' for any other
    // character, 10 for every line break.
    static QByteArray incomingBytes(const QString& text);

signals:
    void openPort(QString name);
    void closePort();
    void treatAsIncoming(QByteArray bytes);

public slots:
    void newConfig(QString text);
    void portMessage(QString text);
    // One byte the instrument sent: shown once its line ends.
    void outgoing(char c);
    // A whole line for the log, shown even while logging is off.
    void outgoing(QString text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void sendModeChanged(int index);
    void sendBtnClicked();
    void scanPorts();
    void startPort();
    void stopPort();

private:
    void endLine();
    void appendLine(const QString& line);

    Ui_CommWidget* ui = nullptr;
    QSettings* settings = nullptr;
    QString pendingLine;
    // The last byte handled while logging was on; -1 before the first.
    int previousByte = -1;
    long long loggedLines = 0;
    bool sendLines = true;
};
