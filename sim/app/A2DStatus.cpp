/*
 * Shows an A/D converter's state and lets the user set its inputs, with the channel table itself
 * as the path for values. Text put into a value cell, typed or written by the quick-set menu,
 * raises itemChanged, and aoItemChanged passes the number to the converter. In the other direction
 * the converter's signals fill in the group, ground, counter and state texts. The signals are
 * connected only in the constructor, so the converter has to exist by then, whereas slots that
 * call it look it up afresh and do nothing without one.
 */
#include "A2DStatus.h"

#include "os/FrontEnd.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaType>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableWidget>

#include <array>

namespace {

// Two blocks of four cells (name, group, ground, value), at columns 0 and 5, with column 4 as a
// narrow gap between them.
constexpr int channelColumns = 9;
// Column 0 is filled once by the constructor, 1 and 2 by groupsDefined, 3 to 6 by groupNewReading.
constexpr int groupColumns = 7;
// The value cell's column within a channel's four cells.
constexpr int valueOffset = 3;

// Indexed by channel number. setChansToTypical reads one entry per channel, so the table must not
// be shorter than MaxChanCount().
constexpr std::array<double, 24> typicalValues = {
    0,    5000, 12456, 1000, 950,  1000, 1200, 900,  1000, 1000, 1000, 1000,
    2602, 50,   1200,  1500, 1500, 1500, 4950, 2456, 0,    0,    0,    0,
};

// Null while there is no thread object; callers test the result before use.
AnalogWorld* converter()
{
    return TheQELThread ? TheQELThread->analogWorld() : nullptr;
}

}  // namespace

A2DStatus::A2DStatus(QWidget* parent) : QWidget(parent), quickSetMenu_(new QMenu)
{
    setObjectName(QStringLiteral("A2DStatus"));
    auto* gridLayout3 = new QGridLayout(this);
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    auto* stateLine = new QHBoxLayout;
    stateLine->setObjectName(QStringLiteral("horizontalLayout"));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLabel"));
    stateLine->addWidget(label_);
    stateLine->addWidget(statusLabel_);
    stateLine->addStretch();
    gridLayout3->addLayout(stateLine, 0, 0);

    tabWidget_ = new QTabWidget(this);
    tabWidget_->setObjectName(QStringLiteral("tabWidget"));
    auto* groupsTab = new QWidget;
    groupsTab->setObjectName(QStringLiteral("tab"));
    auto* groupsLayout = new QGridLayout(groupsTab);
    groupsLayout->setObjectName(QStringLiteral("gridLayout"));
    groupsLayout->setContentsMargins(2, 4, 2, 2);
    groupTable_ = new QTableWidget(groupsTab);
    groupTable_->setObjectName(QStringLiteral("groupTable"));
    groupsLayout->addWidget(groupTable_, 0, 0);
    tabWidget_->addTab(groupsTab, QString());

    auto* channelsTab = new QWidget;
    channelsTab->setObjectName(QStringLiteral("tab_2"));
    auto* channelsLayout = new QGridLayout(channelsTab);
    channelsLayout->setObjectName(QStringLiteral("gridLayout_2"));
    channelsLayout->setContentsMargins(2, 4, 2, 2);
    auto* batteryLine = new QHBoxLayout;
    batteryLine->setObjectName(QStringLiteral("horizontalLayout_2"));
    batteryLabel_ = new QLabel(channelsTab);
    batteryLabel_->setObjectName(QStringLiteral("label_2"));
    battOKBtn_ = new QRadioButton(channelsTab);
    battOKBtn_->setObjectName(QStringLiteral("battOKBtn"));
    // The three buttons share a parent, which makes them exclusive: checking one clears the
    // others.
    battOKBtn_->setChecked(true);
    battLowBtn_ = new QRadioButton(channelsTab);
    battLowBtn_->setObjectName(QStringLiteral("battLowBtn"));
    battCritBtn_ = new QRadioButton(channelsTab);
    battCritBtn_->setObjectName(QStringLiteral("battCritBtn"));
    batteryLine->addWidget(batteryLabel_);
    batteryLine->addWidget(battOKBtn_);
    batteryLine->addWidget(battLowBtn_);
    batteryLine->addWidget(battCritBtn_);
    channelsLayout->addLayout(batteryLine, 0, 0);
    channelsLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    quickSetBtn_ = new QPushButton(channelsTab);
    quickSetBtn_->setObjectName(QStringLiteral("quickSetBtn"));
    channelsLayout->addWidget(quickSetBtn_, 0, 2);
    channelTable_ = new QTableWidget(channelsTab);
    channelTable_->setObjectName(QStringLiteral("channelTable"));
    channelsLayout->addWidget(channelTable_, 1, 0, 1, 3);
    tabWidget_->addTab(channelsTab, QString());
    tabWidget_->setCurrentIndex(1);
    gridLayout3->addWidget(tabWidget_, 1, 0);

    // The channel table: channels 0-11 on the left, 12-23 on the right.
    const int channels = AnalogWorld::MaxChanCount();
    // Needs an even channel count: with 25 there would be 12 rows, and the last channel would fall
    // on a row that does not exist.
    const int rows = channels / 2;
    channelTable_->setAlternatingRowColors(true);
    channelTable_->verticalHeader()->hide();
    channelTable_->setColumnCount(channelColumns);
    channelTable_->setRowCount(rows);
    const QStringList names = AnalogWorld::channelNames();
    int row = 0;
    int first = 0;
    for (int chan = 0; chan < channels; ++chan) {
        // Remembers where each channel's block starts, for setChanInfo. Channel 14 gets row 2 and
        // column 5, so its value cell is in column 8.
        chanRow.append(row);
        chanCol.append(first);
        for (int k = 0; k <= valueOffset; ++k) {
            auto* item = new QTableWidgetItem(QString());
            if (k == valueOffset) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
                item->setData(Qt::UserRole, chan);
            } else {
                // No flags at all: the name, group and ground cells can be neither selected nor
                // edited.
                item->setFlags(Qt::NoItemFlags);
            }
            channelTable_->setItem(row, first + k, item);
        }
        setTableValue(channelTable_, row, first, names.value(chan));
        // After channel 11 (11 + 1 == 12) the right-hand block starts again at the top row.
        if (chan + 1 == rows) {
            first = 5;
            row = 0;
        } else {
            ++row;
        }
    }

    groupTable_->setAlternatingRowColors(true);
    groupTable_->setColumnCount(groupColumns);
    groupTable_->setRowCount(AnalogWorld::MaxGroupCount());
    groupTable_->verticalHeader()->hide();
    for (int g = 0; g < AnalogWorld::MaxGroupCount(); ++g) {
        setTableValue(groupTable_, g, 0, QStringLiteral("%1").arg(g));
        for (int col = 1; col < groupColumns; ++col)
            setTableValue(groupTable_, g, col, QString());
    }
    // The texts, the table headers among them, once the tables have their
    // columns.
    retranslate();
    channelTable_->resizeColumnsToContents();
    channelTable_->resizeRowsToContents();
    // Fixed widths come after the automatic sizing, which would override them. The value cells are
    // still empty here, so their contents could not have given a useful width.
    channelTable_->setColumnWidth(3, 60);
    channelTable_->setColumnWidth(8, 60);
    channelTable_->setColumnWidth(4, 5);
    groupTable_->resizeColumnsToContents();
    groupTable_->resizeRowsToContents();

    // Lets the list of groups travel through a queued connection, which is what Qt uses when the
    // signal is emitted on another thread.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    if (AnalogWorld* world = converter()) {
        connect(world, &AnalogWorld::groupsDefined, this, &A2DStatus::groupsDefined);
        connect(world, &AnalogWorld::stateChanged, this, &A2DStatus::updateAnalogIn);
    }
    // Connected after the table is built, so that filling in the names does not call the slot, and
    // before setChansToTypical below, whose values reach the converter only through it.
    connect(channelTable_, &QTableWidget::itemChanged, this, &A2DStatus::aoItemChanged);
    if (AnalogWorld* world = converter())
        connect(world, &AnalogWorld::groupNewReading, this, &A2DStatus::groupNewReading);
    connect(battOKBtn_, &QRadioButton::clicked, this, &A2DStatus::battStateChange);
    connect(battLowBtn_, &QRadioButton::clicked, this, &A2DStatus::battStateChange);
    connect(battCritBtn_, &QRadioButton::clicked, this, &A2DStatus::battStateChange);
    quickSetBtn_->setMenu(quickSetMenu_);
    connect(quickSetMenu_, &QMenu::aboutToShow, this, &A2DStatus::rebuildQuickSet);

    setChansToTypical();
}

A2DStatus::~A2DStatus()
{
    // The menu was made without a parent, and setMenu does not take ownership, so it is deleted
    // here.
    delete quickSetMenu_;
}

void A2DStatus::retranslate()
{
    label_->setText(tr("A/D Status:"));
    statusLabel_->setText(tr("confused..."));
    tabWidget_->setTabText(0, tr("Groups"));
    tabWidget_->setTabText(1, tr("Channels"));
    batteryLabel_->setText(tr("Battery"));
    battOKBtn_->setText(tr("OK"));
    battLowBtn_->setText(tr("Low"));
    battCritBtn_->setText(tr("Critical"));
    quickSetBtn_->setText(tr("Quick Set"));
    // The empty label belongs to the gap column; without it the right-hand headings would shift by
    // one.
    channelTable_->setHorizontalHeaderLabels({tr("Name"), tr("Grp"), tr("Gnd"), tr("Value"), QString(), tr("Name"),
                                              tr("Grp"), tr("Gnd"), tr("Value")});
    groupTable_->setHorizontalHeaderLabels(
        {tr("Group"), tr("Queue"), tr("Update"), tr("Avail"), tr("Missed"), tr("Total"), tr("Time")});
}

void A2DStatus::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// An existing item is changed in place, because a new one would lose its flags and the channel
// number stored in a value cell. In the channel table a changed text also raises itemChanged.
void A2DStatus::setTableValue(QTableWidget* table, int row, int col, const QString& text)
{
    if (QTableWidgetItem* item = table->item(row, col))
        item->setText(text);
    else
        table->setItem(row, col, new QTableWidgetItem(text));
}

void A2DStatus::quickSetChannel(int chan, double value)
{
    const int rows = channelTable_->rowCount();
    const int row = chan < rows ? chan : chan - rows;
    const int col = chan < rows ? 3 : 8;
    setTableValue(channelTable_, row, col, QString::asprintf("%6.1f", value));
}

void A2DStatus::setChansToZero()
{
    for (int chan = 0; chan < AnalogWorld::MaxChanCount(); ++chan)
        quickSetChannel(chan, 0.0);
}

void A2DStatus::setChansToTypical()
{
    for (int chan = 0; chan < AnalogWorld::MaxChanCount(); ++chan)
        quickSetChannel(chan, typicalValues[size_t(chan)]);
}

void A2DStatus::rebuildQuickSet()
{
    // Runs each time the menu is about to open; without the clear the entries would pile up.
    quickSetMenu_->clear();
    quickSetMenu_->addAction(QStringLiteral("Zero all"), this, &A2DStatus::setChansToZero);
    quickSetMenu_->addAction(QStringLiteral("Typical values"), this, &A2DStatus::setChansToTypical);
}

void A2DStatus::aoItemChanged(QTableWidgetItem* item)
{
    // Only a value cell carries its channel; any other cell's change (a
    // name, a group or a ground written by the page) sets no input.
    if (!item)
        return;
    const QVariant channel = item->data(Qt::UserRole);
    if (!channel.isValid())
        return;
    if (AnalogWorld* world = converter())
        world->Set(channel.toUInt(), item->text().toDouble());
}

void A2DStatus::groupsDefined(QVector<int> groups)
{
    AnalogWorld* world = converter();
    if (!world)
        return;
    // The lists start empty for each group, so nothing carries over from the one before. A channel
    // that appears in several groups ends up showing the last of them.
    for (int g : groups) {
        std::vector<short> channels;
        std::vector<short> grounds;
        int capacity = 0;
        double period = 0.0;
        // The sign is tested before the cast, which would turn -1 into a huge group number. A
        // group for which ChanList returns false keeps its old texts.
        if (g < 0 || !world->ChanList(uint(g), channels, grounds, capacity, period))
            continue;
        for (size_t k = 0; k < channels.size() && k < grounds.size(); ++k)
            setChanInfo(channels[k], g, grounds[k]);
        setTableValue(groupTable_, g, 1, QStringLiteral("%1").arg(capacity));
        // Six significant digits: 0.0123456789 shows as 0.0123457, and 1234567 as 1.23457e+06.
        setTableValue(groupTable_, g, 2, QString::number(period, 'g', 6));
    }
}

// Writes next to the name cell: for channel 14, row 2, columns 6 and 7. These writes raise
// itemChanged as well, but the cells carry no channel number, so aoItemChanged drops them. An
// unknown channel is ignored.
void A2DStatus::setChanInfo(int chan, int grp, int gnd)
{
    if (chan < 0 || chan >= chanRow.size())
        return;
    setTableValue(channelTable_, chanRow[chan], chanCol[chan] + 1, QStringLiteral("%1").arg(grp));
    setTableValue(channelTable_, chanRow[chan], chanCol[chan] + 2, QStringLiteral("%1").arg(gnd));
}

void A2DStatus::groupNewReading(int grp, int avail, int missed, long total, double t)
{
    // Readings for a group without a row in the table are dropped.
    if (grp < 0 || grp >= groupTable_->rowCount())
        return;
    setTableValue(groupTable_, grp, 3, QStringLiteral("%1").arg(avail));
    setTableValue(groupTable_, grp, 4, QStringLiteral("%1").arg(missed));
    setTableValue(groupTable_, grp, 5, QStringLiteral("%1").arg(total));
    setTableValue(groupTable_, grp, 6, QString::number(t, 'g', 6));
}

void A2DStatus::updateAnalogIn(int state)
{
    switch (state) {
    case 0: statusLabel_->setText(QStringLiteral("Not defined")); break;
    case 1: statusLabel_->setText(QStringLiteral("Defined")); break;
    case 2: statusLabel_->setText(QStringLiteral("Running")); break;
    // An unknown state leaves the previous text standing.
    default: break;
    }
}

// Serves all three buttons by reading which one is checked, not which one sent the signal: Low
// gives 1, and Critical is what remains when neither of the others is checked. It follows clicked,
// so checking a button from code emits nothing.
void A2DStatus::battStateChange()
{
    emit batteryState(battOKBtn_->isChecked() ? 0 : battLowBtn_->isChecked() ? 1 : 2);
}
