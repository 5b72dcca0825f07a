/*
 * Drives the simulated instrument from one-line text commands and prints their answers on standard
 * output. execute() trims a line, splits the name from the argument, finds the row in the
 * Commands() table and passes the handler's string to answer(), which remembers an ERR. Handlers
 * run on the caller's thread while the language thread works beside them, so the waits go through
 * pump(): a signal queued for this thread, such as a new graphics image for ports_, is delivered
 * only while its event loop runs. Commands about text, attributes and cursor read a locked
 * snapshot of the screen instead and need no events.
 */
#include "HeadlessDriver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "os/FrontEnd.h"
#include "lcd/LcdCharacterSet.h"

namespace {

constexpr int kDefaultIdleWaitMs = 20000;

// The flush matters when another program reads the answers through a pipe: stdout is block
// buffered there, and a reader waiting for OK before sending its next command would wait on a line
// still in the buffer.
void say(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string trim(const std::string& text)
{
    // The carriage return is in the set because getline removes only the newline, so a script with
    // CRLF line ends would otherwise pass "on\r" as an argument.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A number in decimal or with 0x in hexadecimal; false when it is neither.
bool parseNumber(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // The base is chosen here instead of by strtol's base 0, which would read a leading zero as
    // octal: "010" is 10, "0x10" is 16. A bare "0x" is too short for the hexadecimal case, stops
    // at the x in decimal and is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    value = std::strtol(text.c_str(), &end, hex ? 16 : 10);
    // The whole text has to be used up, so "12ab" fails although strtol has already stored 12 in
    // value; callers must not use value after false.
    return end && *end == '\0';
}

}  // namespace

HeadlessDriver::HeadlessDriver(const Options& options) : options_(options), thread_(std::make_unique<qel_thread>())
{
    // Comes before the connection below, because a signal queued between threads copies its
    // arguments by their registered meta type.
    GraphImageVell::registerMetaType();
    thread_->setSession(DeviceOSSession(options_.probeSerial));
    thread_->netherWorld()->setListenPortOffset(options_.portOffset);
    // Tests whether an offset was given, not its value: an offset of 0 still allows outgoing
    // connections, with the ports unchanged.
    if (options_.connectOffset)
        thread_->netherWorld()->setOutgoingConnections(true, *options_.connectOffset);
    QObject::connect(thread_->graphInfo(), qOverload<int, const GraphImageVell&>(&GraphInfo::update),
                     thread_->graphInfo(), [this](int port, const GraphImageVell& image) {
                         // ports_ has ten entries, 0 to 9; an image for another port number is
                         // dropped rather than written outside the array.
                         if (port >= 0 && port < static_cast<int>(ports_.size()))
                             ports_[static_cast<std::size_t>(port)] = image;
                     });
    // What the exchange could not do goes where a user of the driver looks.
    QObject::connect(thread_.get(), &qel_thread::exchangeProblem, thread_.get(), [](const QString& text) {
        const QByteArray line = "vellsim-headless: " + text.toUtf8() + "\n";
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    });
    // The digital inputs start as the main window leaves them.
    for (int pin = 0; pin <= 4; ++pin)
        thread_->digitalWorld()->inputIsThis(1, pin, true);
    // True is the level that the dio command sets with 1, so a script has to send level 0 to pull
    // one of these pins down.
    for (int pin = 0; pin <= 3; ++pin)
        thread_->digitalWorld()->inputIsThis(2, pin, true);
}

HeadlessDriver::~HeadlessDriver()
{
    // Covers leaving without quit. The thread has to be stopped while the members still exist,
    // since the wait in powerOff pumps events and a late image would be stored in ports_.
    if (thread_->isRunning())
        powerOff();
}

void HeadlessDriver::pump(int ms)
{
    // A local loop lets this be called from inside any command. The timer can fire only once
    // exec() runs, so the quit is not lost even with 0 ms.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool HeadlessDriver::bridgeSerial(std::string& message)
{
    if (options_.serialDevice.isEmpty())
        return true;
    // The world and the driver share this thread: the port opens (or fails)
    // within the call, and its message comes with it.
    QString said;
    // The handler writes to the local variable said, so the connection has to be cut before this
    // function returns; a later port message would otherwise write to a dead string.
    const QMetaObject::Connection heard =
        QObject::connect(thread_->commWorld(), &CommWorld::portMessage, [&said](const QString& text) { said = text; });
    thread_->commWorld()->openPort(options_.serialDevice);
    QObject::disconnect(heard);
    message = said.toStdString();
    return thread_->commWorld()->IsBridged();
}

// The commands, in the order the usage lists them. Each row's handler gives
// the answer line; quit alone ends the script.
const std::vector<HeadlessDriver::Command>& HeadlessDriver::Commands()
{
    using D = HeadlessDriver;
    using A = const std::string&;
    // Built at the first call and kept for the whole run. The handlers are written inside a member
    // function, which is what lets them call the driver's private methods.
    static const std::vector<Command> commands = {
        {"power", "power on|off [MS]",
         "switches the instrument on or off; off answers ERR when it has not stopped within MS (5000)",
         [](D& d, A a) {
             if (a == "on")
                 return d.powerOn();
             // The preset stands for a plain "off"; "off 200" parses the part after the fourth
             // character and waits 200 ms. "off -1" and "offline" both give the ERR.
             long ms = kStopWaitMs;
             if (a != "off" && (a.rfind("off ", 0) != 0 || !parseNumber(trim(a.substr(4)), ms) || ms < 0))
                 return std::string("ERR power takes on, or off with an optional time in milliseconds");
             return d.powerOff(ms);
         }},
        {"key", "key CODE", "presses the key with that 16-bit code (decimal or 0x hexadecimal)",
         [](D& d, A a) { return d.key(a); }},
        {"type", "type TEXT", "types the text; \\r is Enter, \\e Escape, \\\\ a backslash",
         [](D& d, A a) { return d.type(a); }},
        {"wait-idle", "wait-idle [MS]", "waits until the instrument waits for a key, at most MS (20000)",
         [](D& d, A a) { return d.waitIdle(a); }},
        {"wait-text", "wait-text MS TEXT", "waits at most MS until a row of the display shows TEXT",
         [](D& d, A a) { return d.waitText(a); }},
        {"sleep", "sleep MS", "lets the instrument run for MS milliseconds",
         [](D&, A a) {
             long ms = 0;
             if (!parseNumber(a, ms) || ms < 0)
                 return std::string("ERR sleep takes milliseconds");
             // Waits in the event loop instead of blocking the thread, so queued signals are still
             // handled during the sleep.
             pump(static_cast<int>(ms));
             return std::string("OK");
         }},
        {"screen", "screen", "prints the display's eight rows", [](D& d, A) { return d.screen(); }},
        {"attrs", "attrs", "prints the display's attributes, a row a line, a digit a cell", [](D& d, A) { return d.attrs(); }},
        {"cursor", "cursor", "answers OK with the cursor's row, column and type",
         [](D& d, A) { return d.cursor(); }},
        {"graphics", "graphics PORT FILE", "writes graphics port 0-9 to FILE as a plain-text bitmap (PBM)",
         [](D& d, A a) { return d.graphics(a); }},
        {"a2d", "a2d CH VALUE", "A/D input channel CH (0-23) reads VALUE, plus noise",
         [](D& d, A a) { return d.setA2d(a); }},
        {"dio", "dio PORT PIN LEVEL", "sets a digital input pin to 0 or 1", [](D& d, A a) { return d.setDio(a); }},
        {"battery", "battery STATE", "the battery: 0 OK, 1 low, 2 critical",
         [](D& d, A a) { return d.setBattery(a); }},
        {"quit", "quit", "powers the instrument off and ends the run", nullptr},
    };
    return commands;
}

bool HeadlessDriver::execute(const std::string& rawLine)
{
    // Blank lines and # comments print no answer at all, so a reader that counts answers must not
    // count them. A # is a comment only at the start of the trimmed line.
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#')
        return true;
    const auto space = line.find(' ');
    const std::string name = line.substr(0, space);
    // Only a space separates name and argument. Trimming here means handlers never see outer
    // blanks: "type  ab " types just the two letters.
    const std::string argument = space == std::string::npos ? std::string() : trim(line.substr(space + 1));

    for (const Command& command : Commands()) {
        if (name != command.name)
            continue;
        // An empty handler is the mark of quit, so a new command without one would end the script
        // as well.
        if (!command.run) {  // quit
            if (thread_->isRunning())
                powerOff();
            say("OK");
            return false;
        }
        answer(command.run(*this, argument));
        return true;
    }
    answer("ERR unknown command: " + name);
    return true;
}

void HeadlessDriver::answer(const std::string& line)
{
    // The flag is never cleared, and main turns it into the exit status. Display rows are printed
    // with say() directly, so a row that happens to begin with ERR does not count as a failed
    // command.
    if (line.rfind("ERR", 0) == 0)
        answeredError_ = true;
    say(line);
}

std::string HeadlessDriver::powerOn()
{
    if (thread_->isRunning())
        return "ERR the instrument is on";
    // The options are handed over again at each power on, before the thread starts.
    thread_->setFileSystemBase(options_.fileSystem);
    thread_->setQx(options_.extended);
    return thread_->powerOn() ? "OK" : "ERR the language thread did not start";
}

std::string HeadlessDriver::powerOff(long waitMs)
{
    // The stop is only a request; the loop below finds out when the thread has really ended. If it
    // is not running, the answer is OK at once.
    thread_->stopQel(0);
    QElapsedTimer clock;
    clock.start();
    while (thread_->isRunning()) {
        if (clock.elapsed() > waitMs)
            return "ERR the language thread did not end";
        // Short waits alternate with a turn of the event loop, so that events the ending thread
        // sends to this one are handled. A single long wait would hold them back.
        thread_->wait(QDeadlineTimer(10));
        pump(1);
    }
    return "OK";
}

std::string HeadlessDriver::key(const std::string& argument)
{
    long code = 0;
    // Checked before the narrowing cast: 65536 would otherwise become key 0.
    if (!parseNumber(argument, code) || code < 0 || code > 0xFFFF)
        return "ERR key takes a 16-bit code";
    thread_->keyPress(static_cast<unsigned short>(code));
    return "OK";
}

std::string HeadlessDriver::type(const std::string& argument)
{
    // The text is UTF-8; each character up to U+00FF is one key.
    const QString text = QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size()));
    // Codes are collected first and pressed only when the whole text is valid, so an ERR leaves no
    // half-typed input behind.
    std::vector<unsigned short> codes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // A backslash as the last character has nothing after it and is typed as itself. The text
        // a\r gives the codes 97 and 13.
        if (c == u'\\' && i + 1 < text.size()) {
            const char16_t next = text[++i].unicode();
            if (next == u'r')
                c = 13;
            else if (next == u'e')
                c = 27;
            else if (next == u'\\')
                c = u'\\';
            else
                return "ERR unknown escape \\" + QString(QChar(next)).toStdString();
        }
        // Characters outside the basic plane come as two surrogates, each above 0xFF, so they are
        // refused here too.
        if (c > 0xFF)
            return "ERR not a key: " + QString(QChar(c)).toStdString();
        codes.push_back(c);
    }
    for (unsigned short code : codes)
        thread_->keyPress(code);
    return "OK";
}

std::string HeadlessDriver::waitIdle(const std::string& argument)
{
    long ms = kDefaultIdleWaitMs;
    if (!argument.empty() && (!parseNumber(argument, ms) || ms < 0))
        return "ERR wait-idle takes milliseconds";
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // A queued key counts as work still to do: just after key or type the language thread may
        // still be waiting without having taken it.
        if (thread_->isRunning() && thread_->waitingForKey() && !thread_->keysQueued()) {
            // The wait has to hold across a moment, so that a key taken and a
            // new wait started in between are not mistaken for idleness.
            pump(5);
            if (thread_->waitingForKey() && !thread_->keysQueued())
                return "OK";
        }
        // The clock is read after the state, so a limit of 0 still looks once. With the instrument
        // off the first test cannot hold, and the command runs into its limit.
        if (clock.elapsed() > ms)
            return "ERR not idle after " + std::to_string(ms) + " ms";
        pump(2);
    }
}

std::string HeadlessDriver::screen()
{
    // One snapshot serves all rows, so they belong to the same moment even if the program is
    // drawing.
    const TextScreenCopy copy = thread_->textInfo()->snapshot();
    for (int row = 1; row <= copy.rows; ++row) {
        QString text;
        for (int col = 1; col <= copy.columns; ++col)
            text += lcd_charset::screenText(copy.charAt(col, row));
        say(text.toStdString());
    }
    return "OK";
}

std::string HeadlessDriver::attrs()
{
    const TextScreenCopy copy = thread_->textInfo()->snapshot();
    for (int row = 1; row <= copy.rows; ++row) {
        std::string line;
        // The remainder keeps one character per cell so that columns line up with screen;
        // attribute 12 therefore prints as 2.
        for (int col = 1; col <= copy.columns; ++col)
            line += static_cast<char>('0' + copy.attrAt(col, row) % 10);
        say(line);
    }
    return "OK";
}

std::string HeadlessDriver::cursor()
{
    const TextScreenCopy copy = thread_->textInfo()->snapshot();
    // The row comes before the column, the reverse of the order in charAt and attrAt.
    return "OK " + std::to_string(copy.cursorRow) + " " + std::to_string(copy.cursorCol) + " "
           + std::to_string(copy.cursorType);
}

std::string HeadlessDriver::graphics(const std::string& argument)
{
    std::istringstream in(argument);
    std::string portText;
    std::string file;
    in >> portText;
    // The rest of the line is the file name, so it may hold spaces: "3 my plot.pbm" is port 3 and
    // the file "my plot.pbm".
    std::getline(in, file);
    file = trim(file);
    long port = 0;
    if (!parseNumber(portText, port) || port < 0 || port > 9 || file.empty())
        return "ERR graphics takes a port 0-9 and a file";
    pump(20);   // images published just now are still on their way
    const GraphImageVell& image = ports_[static_cast<std::size_t>(port)];
    const int width = GraphInfo::theWidth();
    const int height = GraphInfo::theHeight();
    QByteArray pbm = "P1\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pbm += image.isOn(x, y) ? '1' : '0';
            // Digits are parted by spaces and the last of a row is followed by a newline, so a row
            // of three pixels reads "1 0 1".
            pbm += x + 1 < width ? ' ' : '\n';
        }
    }
    QFile out(QString::fromStdString(file));
    // What the file buffers is written out before the answer: a full disk
    // fails there.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(pbm) != pbm.size() || !out.flush())
        return "ERR cannot write " + file;
    return "OK";
}

std::string HeadlessDriver::setA2d(const std::string& argument)
{
    std::istringstream in(argument);
    std::string channelText;
    double value = 0.0;
    long channel = 0;
    std::string rest;
    // Reading into rest is expected to fail; success means a surplus word, and the command is
    // refused. The channel is read as text so that parseNumber also takes it in hexadecimal.
    if (!(in >> channelText >> value) || (in >> rest) || !parseNumber(channelText, channel) || channel < 0
        || channel >= AnalogWorld::MaxChanCount())
        return "ERR a2d takes a channel 0-23 and a value";
    thread_->analogWorld()->Set(static_cast<uint>(channel), value);
    return "OK";
}

std::string HeadlessDriver::setDio(const std::string& argument)
{
    std::istringstream in(argument);
    std::string texts[3];
    long numbers[3] = {};
    std::string rest;
    if (!(in >> texts[0] >> texts[1] >> texts[2]) || (in >> rest))
        return "ERR dio takes a port, a pin and a level 0 or 1";
    for (int i = 0; i < 3; ++i)
        if (!parseNumber(texts[i], numbers[i]))
            return "ERR dio takes a port, a pin and a level 0 or 1";
    const int port = static_cast<int>(numbers[0]);
    const int pin = static_cast<int>(numbers[1]);
    DigitalWorld* world = thread_->digitalWorld();
    // The order of the tests matters: NumPins is asked only for a port already known to be in
    // range.
    if (port < 0 || port >= DigitalWorld::NumPorts() || pin < 0 || pin >= world->NumPins(port)
        || (numbers[2] != 0 && numbers[2] != 1))
        return "ERR dio takes a port, a pin and a level 0 or 1";
    world->inputIsThis(port, pin, numbers[2] == 1);
    return "OK";
}

std::string HeadlessDriver::setBattery(const std::string& argument)
{
    long state = 0;
    if (!parseNumber(argument, state) || state < 0 || state > 2)
        return "ERR battery takes 0 (OK), 1 (low) or 2 (critical)";
    thread_->setBatteryState(static_cast<int>(state));
    return "OK";
}

std::string HeadlessDriver::waitText(const std::string& argument)
{
    const auto space = argument.find(' ');
    long ms = 0;
    // The argument is already trimmed, so a space in it means that some text follows. Further
    // spaces after the first belong to the text wanted.
    if (space == std::string::npos || !parseNumber(argument.substr(0, space), ms) || ms < 0)
        return "ERR wait-text takes milliseconds and a text";
    const QString wanted = QString::fromUtf8(argument.substr(space + 1).c_str());
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Taken anew in each round. Rows are converted as screen prints them and searched one by
        // one, so a text that wraps onto the next row is not found.
        const TextScreenCopy copy = thread_->textInfo()->snapshot();
        for (int row = 1; row <= copy.rows; ++row) {
            QString text;
            for (int col = 1; col <= copy.columns; ++col)
                text += lcd_charset::screenText(copy.charAt(col, row));
            if (text.contains(wanted))
                return "OK";
        }
        if (clock.elapsed() > ms)
            return "ERR no \"" + wanted.toStdString() + "\" after " + std::to_string(ms) + " ms";
        pump(2);
    }
}
