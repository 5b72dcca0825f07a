// Programs on the simulated network, end to end: the driver's service ports
// listen on loopback (moved by a port offset, so that test processes side by
// side do not meet), and the test is the client.

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

#include "DriverSession.h"

namespace {

constexpr int kService = 7400;

// An offset at which the two exchange ports and the test's service are free.
int FreeOffset()
{
    for (int offset = 20000 + int(getpid() * 31 % 30000), tries = 0; tries < 200; ++tries, offset += 17) {
        QTcpServer a, b, c;
        if (a.listen(QHostAddress::LocalHost, quint16(7300 + offset))
            && b.listen(QHostAddress::LocalHost, quint16(7309 + offset))
            && c.listen(QHostAddress::LocalHost, quint16(kService + offset)))
            return offset;
    }
    return 0;
}

// The bytes the socket receives within ms, up to and including the text.
std::string ReceiveThrough(QTcpSocket& socket, const std::string& text, int ms)
{
    std::string got;
    QDeadlineTimer deadline(ms);
    while ((got.size() < text.size() || got.compare(got.size() - text.size(), text.size(), text) != 0)
           && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0)
            socket.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
        got += socket.readAll().toStdString();
    }
    return got;
}

}  // namespace

// The exchange's two services are listed and found; a program opens a
// service of its own and a network path on it. A client's connection
// becomes a path client (kind 32) of that service; a line the program
// writes reaches the client with the path's line end, and what the client
// sends (no line end: nothing waits for one) is read by the program at once.
TEST(NetworkPaths, ServicesClientsAndLines)
{
    const int offset = FreeOffset();
    ASSERT_NE(offset, 0);
    DriverSession driver({{"/Sys/autost", R"(:PTR np np
:CHAR status[80] ""
:FCT main {
  NTSTATE "NTSTATE %d\n" PRINT
  3 NTINFO "-> %d\n" PRINT
  7309 4 NTINFO 1234 4 NTINFO "%d %d\n" PRINT
  7400 NTOPENSRV "NTOPENSRV %d\n" PRINT
  0 7400 OPEN_NET DROP &np PTRSET
  LOOP 7400 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  status 32 1 NTINFO "path clients: %d\n" PRINT
  "x\n" np PRINT
  status "%s\n" np PRINT
  LOOP np ISEMPTY NOT BREAKIF 20 SLEEP ENDLOOP
  "read: " PRINT
  LOOP np ISEMPTY BREAKIF np GETCH "%c" PRINT ENDLOOP
  "|\n" PRINT
  GETKEY DROP
}
)"}},
                         {"--port-offset", QString::number(offset)});
    ASSERT_EQ(driver.startError(), "");
    ASSERT_EQ(driver.command("power on"), "OK");

    QTcpSocket client;
    QDeadlineTimer deadline(20000);
    do {
        client.connectToHost(QHostAddress::LocalHost, quint16(kService + offset));
        if (client.waitForConnected(500))
            break;
        client.abort();
        driver.command("sleep 100");
    } while (!deadline.hasExpired());
    ASSERT_EQ(client.state(), QAbstractSocket::ConnectedState);

    // The line, then the client's own status line, each with the path's
    // line end.
    const std::string lines = ReceiveThrough(client, "7400\r\n", 20000);
    EXPECT_TRUE(std::regex_match(lines, std::regex("x\r\n[1-9][0-9]*\t32\tunknown\t7400\r\n"))) << lines;
    client.write("par");
    client.flush();
    ASSERT_EQ(driver.command("wait-idle 20000"), "OK");
    const std::string screen = driver.screen();
    EXPECT_EQ(screen,
              "NTSTATE 0\n"
              "7300 7309 -> 2\n"
              "0 1\n"
              "NTOPENSRV 0\n"
              "path clients: 1\n"
              "read: par|\n"
              "\n\n");
}
