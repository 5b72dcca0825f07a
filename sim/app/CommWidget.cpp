#include "CommWidget.h"

#include "ui_CommWidgetForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const char* const settings_comm_geometry = "simcomm/geometry";

constexpr char carriageReturn = 13;
constexpr char lineFeed = 10;
constexpr int logLines = 1000;

}  // namespace

CommWidget::CommWidget(QSettings* settings, QWidget* parent)
    : QWidget(parent), ui(new Ui_CommWidget), settings(settings)
{
    ui->setupUi(this);
    // The form's top margin stays the style's one for the widget as it is
    // made (a child of the main window), when it turns into a window below.
    ui->gridLayout->setContentsMargins(ui->gridLayout->contentsMargins());
    setWindowFlags(Qt::Window);
    setWindowTitle(tr("Comm Status"));

    // The end-of-line texts are shown as written, backslashes included.
    ui->eolBox->clear();
    ui->eolBox->addItems({QStringLiteral("\\n"), QStringLiteral("\\r\\n")});
    ui->eolBox->setCurrentIndex(0);
    ui->sendModeBox->clear();
    ui->sendModeBox->addItems({tr("character"), tr("line")});
    ui->sendModeBox->setCurrentIndex(1);
    ui->outputEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui->outputEdit->setMaximumBlockCount(logLines);

    connect(ui->sendModeBox, &QComboBox::currentIndexChanged, this, &CommWidget::sendModeChanged);
    connect(ui->sendButton, &QPushButton::clicked, this, &CommWidget::sendBtnClicked);
    connect(ui->realPortBtn, &QRadioButton::clicked, this, &CommWidget::startPort);
    connect(ui->simPortBtn, &QRadioButton::clicked, this, &CommWidget::stopPort);

    const QByteArray geometry =
        settings ? settings->value(QString::fromLatin1(settings_comm_geometry)).toByteArray() : QByteArray();
    if (!restoreGeometry(geometry))
        resize(635, 371);
    scanPorts();
}

CommWidget::~CommWidget()
{
    delete ui;
}

QByteArray CommWidget::incomingBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // A selection marks its line breaks as paragraph separators; a
        // line break typed with Shift is a line separator.
        if (code == u'\n' || code == QChar::ParagraphSeparator || code == QChar::LineSeparator)
            bytes.append(lineFeed);
        else if (code <= 0xFF)
            bytes.append(char(code));
        else
            bytes.append('?');
    }
    return bytes;
}

void CommWidget::newConfig(QString text)
{
    ui->configBox->setTitle(tr("Current Configuration: ") + text);
}

void CommWidget::portMessage(QString text)
{
    ui->portStatusLabel->setText(text);
}

void CommWidget::outgoing(char c)
{
    if (!ui->outGroupBox->isChecked())
        return;
    if (c == carriageReturn)
        endLine();
    else if (c == lineFeed) {
        // A carriage return and a line feed end one line together.
        if (previousByte != carriageReturn)
            endLine();
    } else {
        pendingLine.append(QChar(uchar(c)));
    }
    previousByte = uchar(c);
}

void CommWidget::outgoing(QString text)
{
    appendLine(text);
}

void CommWidget::endLine()
{
    appendLine(pendingLine);
    pendingLine.clear();
}

void CommWidget::appendLine(const QString& line)
{
    // The text edit fills its first block with the first line it is given,
    // and sees a document that holds only empty lines as empty: the empty
    // lines that open the log get blocks of their own here.
    QTextDocument* log = ui->outputEdit->document();
    if (loggedLines > 0 && log->isEmpty()) {
        QTextCursor end(log);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
        end.insertText(line);
    } else {
        ui->outputEdit->appendPlainText(line);
    }
    ++loggedLines;
}

void CommWidget::sendModeChanged(int index)
{
    sendLines = index == 1;
}

void CommWidget::sendBtnClicked()
{
    const QTextCursor cursor = ui->inputEdit->textCursor();
    const QString text = cursor.hasSelection() ? cursor.selectedText() : ui->inputEdit->toPlainText();
    const QByteArray bytes = incomingBytes(text);
    if (!bytes.isEmpty())
        emit treatAsIncoming(bytes);
}

void CommWidget::scanPorts()
{
    ui->serialPortBox->clear();
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        ui->serialPortBox->addItem(port.portName());
}

void CommWidget::startPort()
{
    emit openPort(ui->serialPortBox->currentText());
}

void CommWidget::stopPort()
{
    emit closePort();
}

void CommWidget::saveLocation()
{
    if (settings && isVisible() && !isMinimized())
        settings->setValue(QString::fromLatin1(settings_comm_geometry), saveGeometry());
}

void CommWidget::closeEvent(QCloseEvent* event)
{
    saveLocation();
    event->accept();
}

void CommWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
