/*
 * Builds a window with three tabs and keeps it in step with values pushed into it. The constructor
 * lays out everything from the constant tables below, so the update slots only have to find an
 * existing cell or panel and change it. Data flows one way in each direction: updateAnalogOut and
 * updateDigital bring values in, while battery changes and pin toggles are passed on as signals.
 * The window's geometry is read from the settings store at construction and written back by
 * saveLocation.
 */
#include "SimCtrl.h"

#include "A2DStatus.h"
#include "DigitalStatus.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const char* const settings_diags_geometry = "simctrl/geometry";

// The 20 outputs fill two blocks of ten rows: channels 0 to 9 on the left, 10 to 19 on the right.
// Each block has a name and a value column, and column 2 is the gap between them.
constexpr int outputRows = 10;
constexpr int outputColumns = 5;

const char* const outputNames[20] = {
    "0:Flow Control", "1:CO2 Control",    "2:Lamp Control",      "3: ",
    "4:Cooler Set Pt ", "5: ",            "6:Pump Speed",        "7:Chamber fan",
    "8: ",            "9: ",              "10:(RMX Far Status)", "11:LCD Contrast",
    "12:CO2 Ref Zero", "13:CO2 Sample Zero", "14:H2O Ref Zero",  "15:H2O Sample Zero",
    "16:Flow Meter Zero", "17:(RMX Msr)", "18:(RMX Blue)",       "19:(RMX Far Red)",
};

// One digital port's panel: direction is 1 for the inputs and 2 for the outputs, and the last four
// numbers are its cell and spans in the page's grid. Only the first "pins" names are filled; the
// rest are null.
struct PortDef {
    const char* title;
    int direction;
    int pins;
    int row, column, rowSpan, columnSpan;
    const char* names[8];
};

// The index is the port number. The texts are only marked for translation here; the constructor
// looks them up with tr(). Ports 2 and 3 have four pins each and share grid column 2, one above
// the other, beside panels that span both rows.
const PortDef portDefs[5] = {
    {QT_TRANSLATE_NOOP("SimCtrl", "Port 0 (output)"), 2, 8, 1, 0, 2, 1,
     {QT_TRANSLATE_NOOP("SimCtrl", "CO2 Mixer"), QT_TRANSLATE_NOOP("SimCtrl", "Flow Ctrl"),
      QT_TRANSLATE_NOOP("SimCtrl", "Flow Rng1"), QT_TRANSLATE_NOOP("SimCtrl", "Flow Rng2"),
      QT_TRANSLATE_NOOP("SimCtrl", "Cooler"), QT_TRANSLATE_NOOP("SimCtrl", "Lamp"),
      QT_TRANSLATE_NOOP("SimCtrl", "Fan"), QT_TRANSLATE_NOOP("SimCtrl", "Match")}},
    {QT_TRANSLATE_NOOP("SimCtrl", "Port 1 (input)"), 1, 8, 1, 1, 2, 1,
     {QT_TRANSLATE_NOOP("SimCtrl", "Pump"), QT_TRANSLATE_NOOP("SimCtrl", "Mixer Hi"),
      QT_TRANSLATE_NOOP("SimCtrl", "Mixer Lo"), QT_TRANSLATE_NOOP("SimCtrl", "Flow Hi"),
      QT_TRANSLATE_NOOP("SimCtrl", "Flow Lo"), QT_TRANSLATE_NOOP("SimCtrl", "Log Btn"),
      QT_TRANSLATE_NOOP("SimCtrl", "(pin 4)"), QT_TRANSLATE_NOOP("SimCtrl", "(pin 22)")}},
    {QT_TRANSLATE_NOOP("SimCtrl", "Port 2 (input)"), 1, 4, 1, 2, 1, 1,
     {QT_TRANSLATE_NOOP("SimCtrl", "H2O Ref"), QT_TRANSLATE_NOOP("SimCtrl", "H2O Smp"),
      QT_TRANSLATE_NOOP("SimCtrl", "CO2 Ref"), QT_TRANSLATE_NOOP("SimCtrl", "CO2 Smp")}},
    {QT_TRANSLATE_NOOP("SimCtrl", "Port 3 (output)"), 2, 4, 2, 2, 1, 1,
     {QT_TRANSLATE_NOOP("SimCtrl", "Pump"), QT_TRANSLATE_NOOP("SimCtrl", "Flow Bd"),
      QT_TRANSLATE_NOOP("SimCtrl", "IRGA Bd"), QT_TRANSLATE_NOOP("SimCtrl", "CO2 sol")}},
    {QT_TRANSLATE_NOOP("SimCtrl", "Port 4 (output)"), 2, 8, 1, 3, 2, 1,
     {QT_TRANSLATE_NOOP("SimCtrl", "(pin 23)"), QT_TRANSLATE_NOOP("SimCtrl", "(pin 5)"),
      QT_TRANSLATE_NOOP("SimCtrl", "(pin 24)"), QT_TRANSLATE_NOOP("SimCtrl", "(pin 6)"),
      QT_TRANSLATE_NOOP("SimCtrl", "(pin 25)"), QT_TRANSLATE_NOOP("SimCtrl", "(pin 7)"),
      QT_TRANSLATE_NOOP("SimCtrl", "(pin 26)"), QT_TRANSLATE_NOOP("SimCtrl", "(pin 8)")}},
};

}  // namespace

SimCtrl::SimCtrl(QSettings* settings, QWidget* parent) : QDialog(parent), settings(settings)
{
    setWindowFlags(Qt::Window);
    setWindowTitle(tr("Simulation Settings"));
    tabs = new QTabWidget(this);

    analogInPage = new A2DStatus;
    // The page is made without a parent; addTab puts it under the tab widget, which then deletes
    // it.
    tabs->addTab(analogInPage, tr("Analog Input"));
    connect(analogInPage, &A2DStatus::batteryState, this, &SimCtrl::batteryState);

    analogOutPage = new QWidget;
    analogOutLayout = new QGridLayout(analogOutPage);
    analogOutTable = new QTableWidget(analogOutPage);
    analogOutLayout->addWidget(analogOutTable, 1, 0, 1, 2);
    tabs->addTab(analogOutPage, tr("Analog Output"));
    analogOutTable->setColumnCount(outputColumns);
    analogOutTable->setRowCount(outputRows);
    analogOutTable->setHorizontalHeaderLabels({tr("Name"), tr("Value"), QString(), tr("Name"), tr("Value")});
    for (int row = 0; row < outputRows; ++row)
        analogOutTable->setRowHeight(row, 20);
    const int widths[outputColumns] = {150, 80, 10, 150, 80};
    for (int col = 0; col < outputColumns; ++col)
        analogOutTable->setColumnWidth(col, widths[col]);
    analogOutTable->verticalHeader()->hide();
    // A new table has no items and item() would return null, so this call creates them before the
    // names are written below.
    clearTable(analogOutTable);
    analogOutTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    analogOutTable->setSelectionMode(QAbstractItemView::NoSelection);
    for (int ch = 0; ch < 20; ++ch) {
        // Channel 13, for example, gives row 3 and column 3, the right-hand name column; its value
        // goes to column 4 in updateAnalogOut.
        const int row = ch < outputRows ? ch : ch - outputRows;
        const int col = ch < outputRows ? 0 : 3;
        analogOutTable->item(row, col)->setText(QString::fromLatin1(outputNames[ch]));
    }

    digitalPage = new QWidget;
    digitalLayout = new QGridLayout(digitalPage);
    for (int number = 0; number < 5; ++number) {
        const PortDef& def = portDefs[number];
        auto* panel = new DigitalStatus(number, def.direction, tr(def.title), def.pins, digitalPage);
        // Panels are appended in port order, so an index into ports is the port number, which
        // port() and updateDigital rely on.
        ports.push_back(panel);
        // These are the two ports with direction 1; no toggle request is forwarded from the output
        // panels.
        if (number == 1 || number == 2)
            connect(panel, &DigitalStatus::toggled, this, &SimCtrl::digitalInputToggled);
        QStringList names;
        for (int pin = 0; pin < def.pins; ++pin)
            names << tr(def.names[pin]);
        panel->setLabels(names, true);
    }
    tabs->addTab(digitalPage, tr("Digital I/O"));
    for (int number = 0; number < 5; ++number) {
        const PortDef& def = portDefs[number];
        digitalLayout->addWidget(ports[size_t(number)], def.row, def.column, def.rowSpan, def.columnSpan);
    }

    mainLayout = new QGridLayout;
    mainLayout->addWidget(tabs);
    setLayout(mainLayout);
    analogOutTable->setAlternatingRowColors(true);

    const QByteArray geometry =
        settings ? settings->value(QString::fromLatin1(settings_diags_geometry)).toByteArray() : QByteArray();
    // restoreGeometry fails on an empty array, so the default size applies at first use and when
    // there is no settings store.
    if (!restoreGeometry(geometry))
        resize(635, 371);
}

DigitalStatus* SimCtrl::port(int number) const
{
    return number >= 0 && number < int(ports.size()) ? ports[size_t(number)] : nullptr;
}

// Existing items are emptied in place and missing ones created, so afterwards each cell has an
// item.
void SimCtrl::clearTable(QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row)
        for (int col = 0; col < table->columnCount(); ++col) {
            if (QTableWidgetItem* item = table->item(row, col))
                item->setText(QString());
            else
                table->setItem(row, col, new QTableWidgetItem(QString()));
        }
}

void SimCtrl::updateAnalogOut(int channel, QString value)
{
    // Channels outside the table are ignored; 19 is the last one, at row 9 of the right-hand
    // block.
    if (channel < 0 || channel > 19)
        return;
    const int row = channel < outputRows ? channel : channel - outputRows;
    const int col = channel < outputRows ? 1 : 4;
    if (QTableWidgetItem* item = analogOutTable->item(row, col))
        item->setText(value);
}

void SimCtrl::updateDigital(uint port, uint pin, bool level)
{
    // The port is unsigned, so this one comparison covers the whole range; the pin is handed to
    // the panel unchecked.
    if (port >= ports.size())
        return;
    ports[port]->setPinValue(pin, level);
}

void SimCtrl::saveLocation()
{
    if (settings && isVisible() && !isMinimized())
        settings->setValue(QString::fromLatin1(settings_diags_geometry), saveGeometry());
}

void SimCtrl::closeEvent(QCloseEvent* event)
{
    // The geometry has to be stored while the window is still visible, because saveLocation does
    // nothing for a hidden one. The base class handler is not called, so reject() is not run from
    // here.
    saveLocation();
    event->accept();
}
