#pragma once

#include <QMainWindow>
#include <QSettings>
#include <QString>

#include <atomic>
#include <memory>

class CaptureControl;
class CommWidget;
class GraphMonitor;
class GraphImageVell;
class HelpGroup;
class Keyboard;
class LCDVell;
class QAction;
class QLabel;
class SimCtrl;
class TextInfo;
class Ui_MainWindow;
class qel_thread;

// The simulator's main window: the front panel as its central widget, the
// menus, the toolbar with the power switch and the status bar. It owns the
// settings store and the thread object that runs the instrument software,
// wires the desktop side to the language side, seeds the simulated file
// system at first start and saves its settings when it closes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // How long closing and power-on wait for a language thread that is still
    // ending before they give up on it.
    static constexpr int threadStopWaitMs = 5000;

    qel_thread* languageThread() const { return thread.get(); }
    LCDVell* display() const;
    bool isPowered() const { return powered; }
    QString fileSystemFolder() const { return fileSys; }
    QString simulatorFolder() const { return appDir; }
    bool simulatesQx() const { return isQx; }
    QAction* powerAction() const { return powerAct; }
    QAction* quitAction() const { return quitAct; }
    QString statusText() const;
    // The LCD capture dialog, once it has been asked for.
    CaptureControl* captureWindow() const { return captureControl; }
    // The Simulation Settings window, made with the main window.
    SimCtrl* settingsWindow() const { return simCtrl; }
    // The graphics screens and RS-232 windows, made with the main window.
    GraphMonitor* graphicsWindow() const { return graphMonitor; }
    CommWidget* serialWindow() const { return commWidget; }
    Keyboard* onScreenKeyboard() const { return keyboard; }

signals:
    void keyPressed(unsigned short code);

public slots:
    void update_text(TextInfo* info);
    void update_graph(const GraphImageVell& image);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void power_qel();
    void doAbout();
    void showPrefs();
    void showCaptureWindow();
    void showCtrl();
    void showGraphs();
    void showComm();
    void showKbd(bool show);
    void shrinkWindow();

private:
    void createActions();
    void createMenus();
    static void addIcon(QAction* action, const QString& image, const QString& mask);
    void findFileSys();
    void checkFileSystem();
    // Waits a bounded time for a language thread that is still ending.
    bool waitForLanguageThread();

    QSettings settings;
    Ui_MainWindow* ui = nullptr;
    // An update of the text screen waits in this thread's queue; set on the
    // language thread, so it outlives the thread object.
    std::atomic<bool> textUpdateQueued{false};
    std::unique_ptr<qel_thread> thread;
    SimCtrl* simCtrl = nullptr;
    GraphMonitor* graphMonitor = nullptr;
    CommWidget* commWidget = nullptr;
    Keyboard* keyboard = nullptr;
    HelpGroup* helpGroup = nullptr;
    QString fileSys;
    QString appDir;
    bool isQx = true;
    QLabel* statusLabel = nullptr;
    QAction* quitAct = nullptr;
    QAction* powerAct = nullptr;
    QAction* settingsAct = nullptr;
    QAction* rs232Act = nullptr;
    QAction* graphsAct = nullptr;
    QAction* prefsAct = nullptr;
    bool powered = false;
    CaptureControl* captureControl = nullptr;
};
