/*
 * Drives the serial port window without a real port. Bytes passed one at a time to outgoing() must
 * appear as lines in the log, while clicks on the form come back as signals that the fixture
 * records in delivered, opened and closed. The tests read and set the form's widgets directly, so
 * they depend on its texts and item order as well as on the window's behaviour. Windows made
 * within a test share one settings object, through which a second window finds the geometry the
 * first one stored.
 */
#include "sim/app/CommWidget.h"
#include "ui_CommWidgetForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The log's lines; an empty log has none.
QStringList logLines(CommWidget& window)
{
    QTextDocument* document = window.form().outputEdit->document();
    // A text document without text still has one block, which the loop below would return as one
    // empty line.
    if (document->isEmpty() && document->blockCount() == 1)
        return {};
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

class CommWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings("Nuvaro", "simVell").clear();
        QObject::connect(&window, &CommWidget::treatAsIncoming, &window,
                         [this](QByteArray bytes) { delivered.push_back(bytes); });
        QObject::connect(&window, &CommWidget::openPort, &window, [this](QString name) { opened.push_back(name); });
        QObject::connect(&window, &CommWidget::closePort, &window, [this] { ++closed; });
    }

    Ui_CommWidget& form() { return window.form(); }
    void send(const QByteArray& bytes)
    {
        // The two bytes of "\r\n" arrive in separate calls, so the window has to remember the
        // carriage return between them.
        for (const char c : bytes)
            window.outgoing(c);
    }
    QStringList log() { return logLines(window); }

    // Declared before the window, which is given its address and so must be made after it and
    // destroyed before it.
    QSettings settings{QStringLiteral("Nuvaro"), QStringLiteral("simVell")};
    CommWidget window{&settings};
    std::vector<QByteArray> delivered;
    QStringList opened;
    int closed = 0;
};

TEST_F(CommWidgetTest, TheWindowStartsSimulatedWithTheFormsChoices)
{
    EXPECT_EQ(window.windowTitle(), "Comm Status");
    EXPECT_TRUE(window.windowFlags() & Qt::Window);
    EXPECT_EQ(window.size(), QSize(635, 371));
    EXPECT_EQ(form().configBox->title(), "Current Configuration");
    EXPECT_EQ(form().portStatusLabel->text(), "inactive");
    EXPECT_EQ(form().realPortBtn->text(), "Use:");
    EXPECT_FALSE(form().realPortBtn->isChecked());
    EXPECT_TRUE(form().simPortBtn->isChecked());
    EXPECT_EQ(form().simPortBtn->text(), "Use simulated port");
    EXPECT_EQ(form().sendButton->text(), "Send Line");
    EXPECT_EQ(form().label->text(), "Eol:");
    ASSERT_EQ(form().eolBox->count(), 2);
    EXPECT_EQ(form().eolBox->itemText(0), "\\n");
    EXPECT_EQ(form().eolBox->itemText(1), "\\r\\n");
    EXPECT_EQ(form().eolBox->currentIndex(), 0);
    EXPECT_TRUE(form().eolBox->isEditable());
    ASSERT_EQ(form().sendModeBox->count(), 2);
    EXPECT_EQ(form().sendModeBox->itemText(0), "character");
    EXPECT_EQ(form().sendModeBox->currentText(), "line");
    EXPECT_TRUE(window.lineMode());
    // Item 0 is "character", and lineMode() has to follow the box at once.
    form().sendModeBox->setCurrentIndex(0);
    EXPECT_FALSE(window.lineMode());
    EXPECT_EQ(form().groupBox_2->title(), "Input");
    EXPECT_TRUE(form().outGroupBox->isCheckable());
    EXPECT_TRUE(form().outGroupBox->isChecked());
    EXPECT_EQ(form().outGroupBox->title(), "Log RS-232 output from simulator");
    EXPECT_EQ(form().outputEdit->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(form().outputEdit->maximumBlockCount(), 1000);
    EXPECT_FALSE(form().outputEdit->isReadOnly());

    window.newConfig("9600 8 1 N");
    EXPECT_EQ(form().configBox->title(), "Current Configuration: 9600 8 1 N");
    window.portMessage("Active");
    EXPECT_EQ(form().portStatusLabel->text(), "Active");
}

TEST_F(CommWidgetTest, EachLineEndShowsOneLineAndTheRestWaits)
{
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"ab\r\ncd", {"ab"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"ab\ncd\n", {"ab", "cd"}},
        {"ab\n\rcd\r", {"ab", "", "cd"}},
        {"ab\r\rcd\r", {"ab", "", "cd"}},
        {"\r\rx\r", {"", "", "x"}},
        {QByteArray("a\0b\xe9\r", 5), {QString("a") + QChar(0) + "b" + QChar(0xe9)}},
        {"no end", {}},
    };
    for (const auto& test : cases) {
        // A new window for each case, as the "cd" left waiting by the first would otherwise begin
        // the second's line. A carriage return or a line feed ends a line, except a line feed
        // right after a carriage return: "\r\n" gives one line end, "\n\r" two. Byte 0xe9 shows as
        // the Latin-1 character of that code, and a zero byte is kept.
        CommWidget fresh(&settings);
        for (const char c : test.bytes)
            fresh.outgoing(c);
        EXPECT_EQ(logLines(fresh), test.lines) << test.bytes.toStdString();
    }
}

TEST_F(CommWidgetTest, UntickedLoggingDropsBytesButKeepsThePendingLine)
{
    send("ab\r");
    form().outGroupBox->setChecked(false);
    EXPECT_FALSE(form().outputEdit->isEnabled());
    send("lost\r");
    // A whole line given as a QString is logged even while logging is unticked.
    window.outgoing(QString("whole line"));
    form().outGroupBox->setChecked(true);
    // The last byte handled was the carriage return: this line feed ends
    // no line.
    send("\n");
    send("c");
    // The "c" is already waiting when logging stops. The "d" and its line end are dropped without
    // ending or clearing it, so "e" completes the line as "ce".
    form().outGroupBox->setChecked(false);
    send("d\r");
    form().outGroupBox->setChecked(true);
    send("e\r\n");
    EXPECT_EQ(log(), (QStringList{"ab", "whole line", "ce"}));
}

TEST_F(CommWidgetTest, TheLogKeepsTheLatestThousandLines)
{
    for (int line = 0; line < 1005; ++line)
        send(QByteArray::number(line) + "\r\n");
    const QStringList lines = log();
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), "1004");
}

TEST_F(CommWidgetTest, SendLineDeliversTheTextOrTheSelectionAsItStands)
{
    form().sendButton->click();
    EXPECT_TRUE(delivered.empty());

    // The text goes out without an added line end, whatever the Eol box holds, and stays in the
    // box, so a second click sends it again.
    form().inputEdit->setPlainText("AB\nC");
    form().sendButton->click();
    form().sendButton->click();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], QByteArray("AB\nC"));
    EXPECT_EQ(delivered[1], QByteArray("AB\nC"));
    EXPECT_EQ(form().inputEdit->toPlainText(), "AB\nC");

    // The first line and its break, selected.
    QTextCursor cursor = form().inputEdit->textCursor();
    cursor.setPosition(0);
    // Positions 0 to 3 cover A, B and the line break. Qt gives a break in selected text as a
    // separator character, which must go out as "\n".
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    form().inputEdit->setTextCursor(cursor);
    form().sendButton->click();
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[2], QByteArray("AB\n"));
    EXPECT_TRUE(form().inputEdit->textCursor().hasSelection());

    // The euro sign has no Latin-1 code and goes out as "?", while the accented e becomes the
    // single byte 0xe9.
    form().inputEdit->setPlainText(QString::fromUtf8("\u20ac1 \u00e9"));
    form().sendButton->click();
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered[3], QByteArray("?1 \xe9"));
    EXPECT_EQ(CommWidget::incomingBytes(QString("a") + QChar(QChar::LineSeparator) + "b"), QByteArray("a\nb"));
}

TEST_F(CommWidgetTest, EveryClickOnAPortChoiceAsksAgain)
{
    // The button is checked from the start, so these clicks change no state; the request has to
    // follow the click, not the toggle.
    form().simPortBtn->click();
    form().simPortBtn->click();
    EXPECT_EQ(closed, 2);
    form().serialPortBox->addItem("/dev/null-port");
    // The new entry is chosen by its place at the end, since the list may already hold ports of
    // the host.
    form().serialPortBox->setCurrentIndex(form().serialPortBox->count() - 1);
    form().realPortBtn->click();
    form().realPortBtn->click();
    EXPECT_EQ(opened, (QStringList{"/dev/null-port", "/dev/null-port"}));
    // Choosing a port in the list asks for nothing.
    form().serialPortBox->setCurrentIndex(0);
    EXPECT_EQ(opened.size(), 2);
    // The window never moves the choice itself.
    window.portMessage("Cannot open port: No such file or directory");
    EXPECT_TRUE(form().realPortBtn->isChecked());
}

TEST_F(CommWidgetTest, TheGeometryIsStoredOnlyWhileTheWindowIsShown)
{
    window.saveLocation();
    EXPECT_FALSE(settings.contains("simcomm/geometry"));
    window.show();
    window.resize(700, 450);
    send("kept\r");
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(settings.contains("simcomm/geometry"));
    EXPECT_EQ(log(), QStringList{"kept"});
    // The window is hidden by now, so this size must not replace the 700 by 450 stored on closing.
    // The new window would otherwise open at 400 by 200.
    window.resize(400, 200);
    window.saveLocation();
    CommWidget again(&settings);
    EXPECT_EQ(again.size(), QSize(700, 450));
}

}  // namespace
