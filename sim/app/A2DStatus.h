#pragma once

#include <QVector>
#include <QWidget>

class QEvent;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;

// The "Analog Input" page of the Simulation Settings window: the A/D
// converter's state, a row per group with its queue and counters, the 24
// input channels with their groups, grounds and the values the user types
// (which the converter then reads), the quick-set menu, and the battery
// buttons. It reaches the converter through the thread object, which must
// exist first; it holds no simulation state of its own.
class A2DStatus : public QWidget {
    Q_OBJECT
public:
    explicit A2DStatus(QWidget* parent = nullptr);
    ~A2DStatus() override;

    QTableWidget* channelTable() const { return channelTable_; }
    QTableWidget* groupTable() const { return groupTable_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QMenu* quickSetMenu() const { return quickSetMenu_; }

signals:
    // 0 OK, 1 low, 2 critical.
    void batteryState(int state);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void updateAnalogIn(int state);
    void groupsDefined(QVector<int> groups);
    void groupNewReading(int grp, int avail, int missed, long total, double t);
    void aoItemChanged(QTableWidgetItem* item);
    void rebuildQuickSet();
    void setChansToZero();
    void setChansToTypical();
    void battStateChange();

private:
    void retranslate();
    static void setTableValue(QTableWidget* table, int row, int col, const QString& text);
    void quickSetChannel(int chan, double value);
    void setChanInfo(int chan, int grp, int gnd);

    QVector<int> chanRow;
    QVector<int> chanCol;
    QMenu* quickSetMenu_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QTabWidget* tabWidget_ = nullptr;
    QTableWidget* groupTable_ = nullptr;
    QTableWidget* channelTable_ = nullptr;
    QLabel* batteryLabel_ = nullptr;
    QRadioButton* battOKBtn_ = nullptr;
    QRadioButton* battLowBtn_ = nullptr;
    QRadioButton* battCritBtn_ = nullptr;
    QPushButton* quickSetBtn_ = nullptr;
};
