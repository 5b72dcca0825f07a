// The exchange between a running instrument (the device OS on its language
// thread) and peers on loopback:
// - a 1 MB file over the TCP exchange, fetched with FILEFROMVell and
//   NEXTPACKET, and sent with CATCH packets, while the instrument idles in
//   the opening menu;
// - the first packet of a 200 MB file, and the memory's growth until then;
// - three PCs fetching a 20 MB file at once;
// - 200 MB flooded into the serial-data port 7309: with no program reading
//   it, how much the instrument takes in and how far its memory grows; and
//   with a program copying it to a file, the time until the file is whole
//   and the memory's growth meanwhile (the counters: taken_MB, growth_MB,
//   in MB of 2^20 bytes; whole, 1 when the file holds every byte);
// - peers that do not read: a PC flooding the remote-control port with
//   acknowledged requests or NEXTPACKET requests, and a program printing
//   to the serial port or to its own service, for ten seconds each, with
//   the memory's growth meanwhile.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "ProcessMemory.h"
#include "SocketFlood.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "os/FrontEnd.h"

namespace {

constexpr int kFileBytes = 1 << 20;
constexpr int kPacketBytes = 4096;

std::string U32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i, value >>= 8)
        bytes[size_t(i)] = char(value & 0xFF);
    return bytes;
}

std::string DPacket(const std::string& code, const std::string& body)
{
    const std::string payload = U32(0) + code + body;
    return "<D>" + U32(uint32_t(payload.size())) + payload;
}

std::string Pattern(int count)
{
    std::string bytes(size_t(count), '\0');
    for (int i = 0; i < count; ++i)
        bytes[size_t(i)] = char(i * 131 + i / 251);
    return bytes;
}

// A PC program on the exchange's remote-control port.
struct Pc {
    // Connects to the port, retrying while it is not open yet; false when
    // it did not answer within ms.
    bool Connect(int port, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(500))
                return true;
            socket.abort();
            QCoreApplication::processEvents();
        }
        return false;
    }

    void Send(const std::string& code, const std::string& body)
    {
        const std::string packet = DPacket(code, body);
        socket.write(packet.data(), qint64(packet.size()));
        socket.flush();
    }

    // The body of the next FXFR packet (other packets are skipped).
    std::string NextReply(int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            while (pending.size() >= 7 && pending.compare(0, 3, "<D>") == 0) {
                uint32_t length = 0;
                for (size_t i = 3; i < 7; ++i)
                    length = (length << 8) | uint8_t(pending[i]);
                if (pending.size() < 7 + length)
                    break;
                const std::string payload = pending.substr(7, length);
                pending.erase(0, 7 + length);
                if (payload.compare(4, 4, "FXFR") == 0)
                    return payload.substr(8);
            }
            if (deadline.hasExpired())
                throw std::runtime_error("no reply");
            QCoreApplication::processEvents();
            socket.waitForReadyRead(5);
            pending += socket.readAll().toStdString();
        }
    }

    QTcpSocket socket;
    std::string pending;
};

// The process's Qt application and a powered instrument whose exchange
// listens at a free offset, with the file on its file system and, when one
// is given, the program it starts with.
struct Instrument {
    explicit Instrument(const std::string& startProgram = {})
    {
        static int argc = 1;
        static char name[] = "bench_exchange";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        for (const char* volume : {"User", "Sys", "Flash"})
            QDir().mkpath(folder.path() + "/" + volume);
        QFile file(folder.path() + "/User/big.dat");
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the file");
        const std::string content = Pattern(kFileBytes);
        file.write(content.data(), qint64(content.size()));
        file.close();
        if (!startProgram.empty()) {
            QFile autost(folder.path() + "/Sys/autost");
            if (!autost.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the program");
            autost.write(startProgram.data(), qint64(startProgram.size()));
        }
        for (int tries = 0, at = 23000 + int(getpid() * 41 % 27000); tries < 200 && !offset; ++tries, at += 23) {
            QTcpServer a, b;
            if (a.listen(QHostAddress::LocalHost, quint16(7300 + at))
                && b.listen(QHostAddress::LocalHost, quint16(7309 + at)))
                offset = at;
        }
        thread.setSession(DeviceOSSession(false));
        thread.netherWorld()->setListenPortOffset(offset);
        thread.setFileSystemBase(folder.path());
        thread.powerOn();
        if (!pc.Connect(7300 + offset, 20000))
            throw std::runtime_error("the exchange did not answer");
    }
    ~Instrument()
    {
        pc.socket.abort();
        thread.stopQel(0);
        QDeadlineTimer deadline(5000);
        while (!thread.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    void Send(const std::string& code, const std::string& body) { pc.Send(code, body); }
    std::string NextReply(int ms = 30000) { return pc.NextReply(ms); }

    QTemporaryDir folder;
    int offset = 0;
    qel_thread thread;
    Pc pc;
};

Instrument& TheInstrument()
{
    static Instrument instrument;
    return instrument;
}

void BM_FileToPc(benchmark::State& state)
{
    Instrument& instrument = TheInstrument();
    for (auto _ : state) {
        instrument.Send("FXTO", "FILEFROMVell\n/User/big.dat\n");
        long received = 0;
        for (;;) {
            const std::string reply = instrument.NextReply();
            // The end packet is the header line alone, ending " 0 0".
            const size_t line = reply.find('\n', reply.find("FILEFROMVell\n") + 13);
            if (line == std::string::npos || (line + 1 == reply.size() && reply.compare(line - 4, 4, " 0 0") == 0))
                break;
            received += long(reply.size());
            instrument.Send("FXTO", "NEXTPACKET\n");
        }
        if (received < kFileBytes)
            state.SkipWithError("the file did not arrive whole");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_FileToPc)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FileFromPc(benchmark::State& state)
{
    Instrument& instrument = TheInstrument();
    const std::string content = Pattern(kFileBytes);
    const std::string head = "CATCH\nFILETOVell\n\"/User/up.dat\" " + std::to_string(kFileBytes) + " 2024 1 2 3 4 5 ";
    for (auto _ : state) {
        int number = 0;
        for (int at = 0; at < kFileBytes; at += kPacketBytes) {
            instrument.Send("FXTO", head + std::to_string(++number) + " " + std::to_string(kPacketBytes) + "\n"
                                        + content.substr(size_t(at), kPacketBytes));
            instrument.NextReply();
        }
        instrument.Send("FXTO", head + "0 0\n");
        instrument.NextReply();  // the file list
        instrument.NextReply();  // NEXTPACKET
    }
    QFile file(instrument.folder.path() + "/User/up.dat");
    if (!file.open(QIODevice::ReadOnly) || file.readAll().toStdString() != content)
        state.SkipWithError("the file did not arrive byte-exact");
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_FileFromPc)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---- a large file --------------------------------------------------------------

// The time from the request of a 200 MB file to its first packet; growth_MB:
// how far the process's peak memory grew past its size before the request
// (run it alone for that figure).
void BM_FirstPacketOfALargeFile(benchmark::State& state)
{
    Instrument& instrument = TheInstrument();
    {
        QFile huge(instrument.folder.path() + "/User/huge.dat");
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(200LL << 20))
            throw std::runtime_error("cannot make the file");
    }
    const long before = vell::test::ProcessStatusKb(getpid(), "VmRSS");
    for (auto _ : state) {
        instrument.Send("FXTO", "FILEFROMVell\n/User/huge.dat\n");
        if (instrument.NextReply(600000).find(" 1 4096\n") == std::string::npos)
            state.SkipWithError("the first packet is not one of the file");
    }
    state.counters["growth_MB"] = double(vell::test::ProcessStatusKb(getpid(), "VmHWM") - before) / 1024.0;
}
BENCHMARK(BM_FirstPacketOfALargeFile)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Three PCs ask for a 20 MB file at once, then each asks for its next
// packet in turn until all three have the whole file. The time runs from
// the requests to the last end packet; first_ms: until the last of the
// three has its first packet; growth_MB: how far the process's memory grew
// meanwhile (sampled at each round of packets).
void BM_ThreePcsFetchAFileAtOnce(benchmark::State& state)
{
    constexpr int kSize = 20 << 20;
    Instrument& instrument = TheInstrument();
    {
        QFile file(instrument.folder.path() + "/User/twenty.dat");
        const std::string content = Pattern(kSize);
        if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), kSize) != kSize)
            throw std::runtime_error("cannot make the file");
    }
    for (auto _ : state) {
        state.PauseTiming();
        Pc pcs[3];
        for (Pc& pc : pcs)
            if (!pc.Connect(7300 + instrument.offset, 20000))
                throw std::runtime_error("the exchange did not answer");
        const long before = vell::test::ProcessStatusKb(getpid(), "VmRSS");
        long peak = before;
        state.ResumeTiming();
        QElapsedTimer since;
        since.start();
        for (Pc& pc : pcs)
            pc.Send("FXTO", "FILEFROMVell\n/User/twenty.dat\n");
        long received[3] = {};
        bool ended[3] = {};
        for (int round = 0, left = 3; left > 0; ++round) {
            for (int i = 0; i < 3; ++i) {
                if (ended[i])
                    continue;
                if (round > 0)
                    pcs[i].Send("FXTO", "NEXTPACKET\n");
                const std::string reply = pcs[i].NextReply(600000);
                const size_t line = reply.find('\n', reply.find("FILEFROMVell\n") + 13);
                if (line == std::string::npos || line + 1 == reply.size()) {
                    ended[i] = true;
                    --left;
                } else {
                    received[i] += long(reply.size() - line - 1);
                }
            }
            if (round == 0)
                state.counters["first_ms"] = double(since.elapsed());
            if (round % 64 == 0)
                peak = std::max(peak, vell::test::ProcessStatusKb(getpid(), "VmRSS"));
        }
        state.counters["growth_MB"] = double(peak - before) / 1024.0;
        for (long count : received)
            if (count != kSize)
                state.SkipWithError("a file did not arrive whole");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 3 * kSize);
}
BENCHMARK(BM_ThreePcsFetchAFileAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// ---- floods of the serial-data port ----------------------------------------------

constexpr uint64_t kFloodBytes = 200ull << 20;

double Megabytes(long kb)
{
    return double(kb) / 1024.0;
}

// Turns the application's event loop for ms (the instrument's wakes pass
// through it).
void Pump(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// No program reads the port: the peer writes until the instrument takes no
// more (or all of it is taken).
void BM_SerialDataFloodUnread(benchmark::State& state)
{
    for (auto _ : state) {
        Instrument instrument;
        const long before = vell::test::ProcessStatusKb(getpid(), "VmRSS");
        vell::test::SocketFlood flood(7309 + instrument.offset, 1, kFloodBytes);
        if (!flood.WaitUntilHeldOrDone(Pump))
            state.SkipWithError("the port did not answer");
        state.counters["taken_MB"] = double(flood.Sent()) / double(1 << 20);
        state.counters["growth_MB"] = Megabytes(vell::test::ProcessStatusKb(getpid(), "VmRSS") - before);
    }
}
BENCHMARK(BM_SerialDataFloodUnread)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A program copies what comes in to a file from the peer's connection
// until the peer has gone and nothing is left; the time runs from the
// connection until the file is whole.
void BM_SerialDataToAProgram(benchmark::State& state)
{
    const std::string program = R"(:PTR f f
:FCT main {
  "W" "/User/got.dat" OPEN_FILE DROP &f PTRSET
  "" f CONVERTIN
  LOOP 7309 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  COMM f XFER
  LOOP 7309 NTCLIENTS NOT COMM ISEMPTY AND BREAKIF 1 TIDLE ENDLOOP
  f CLOSE
  "W" "/User/done" OPEN_FILE DROP CLOSE
  GETKEY DROP
}
)";
    for (auto _ : state) {
        state.PauseTiming();
        auto instrument = std::make_unique<Instrument>(program);
        const QString folder = instrument->folder.path();
        const QString done = folder + "/User/done";
        const long before = vell::test::ProcessStatusKb(getpid(), "VmRSS");
        long peak = before;
        state.ResumeTiming();
        vell::test::SocketFlood flood(7309 + instrument->offset, 2, kFloodBytes);
        QDeadlineTimer deadline(600000);
        while (!QFile::exists(done) && !deadline.hasExpired()) {
            Pump(50);
            peak = std::max(peak, vell::test::ProcessStatusKb(getpid(), "VmRSS"));
        }
        state.PauseTiming();
        std::string why;
        // whole: 1 when the file holds every byte in order.
        state.counters["whole"] =
            vell::test::HoldsFloodPattern((folder + "/User/got.dat").toStdString(), 2, kFloodBytes, why) ? 1 : 0;
        state.counters["growth_MB"] = Megabytes(peak - before);
        instrument.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kFloodBytes));
}
BENCHMARK(BM_SerialDataToAProgram)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// ---- peers that do not read -------------------------------------------------------

// How long each of these runs, and what they count: the growth of the
// process's memory meanwhile (growth_MB) and its peak's (peak_MB), in MB of
// 2^20 bytes, and for a flood how much the peer got in (taken_MB).
constexpr int kUnreadMs = 10000;

std::string Packet(uint32_t sequence, const std::string& code, const std::string& body)
{
    const std::string payload = U32(sequence) + code + body;
    return "<D>" + U32(uint32_t(payload.size())) + payload;
}

// A PC floods the remote-control port with requests and never reads the
// answers, for kUnreadMs.
void UnreadFlood(benchmark::State& state, const std::string& prefix, const std::string& unit)
{
    for (auto _ : state) {
        Instrument instrument;
        QFile huge(instrument.folder.path() + "/User/huge.dat");
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(100 << 20))
            state.SkipWithError("cannot make the file");
        huge.close();
        const long before = vell::test::ProcessStatusKb(getpid(), "VmRSS");
        const long peakBefore = vell::test::ProcessStatusKb(getpid(), "VmHWM");
        vell::test::SocketFlood flood(7300 + instrument.offset, prefix, unit, ~0ull);
        Pump(kUnreadMs);
        state.counters["taken_MB"] = double(flood.Sent()) / double(1 << 20);
        state.counters["growth_MB"] = Megabytes(vell::test::ProcessStatusKb(getpid(), "VmRSS") - before);
        state.counters["peak_MB"] = Megabytes(vell::test::ProcessStatusKb(getpid(), "VmHWM") - peakBefore);
    }
}

// Acknowledged requests that ask for nothing but their acknowledgement.
void BM_AcknowledgementsToAPcThatDoesNotRead(benchmark::State& state)
{
    UnreadFlood(state, "", Packet(1, "NOOP", ""));
}
BENCHMARK(BM_AcknowledgementsToAPcThatDoesNotRead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// NEXTPACKET requests, after the request for a 100 MB file.
void BM_FilePacketsToAPcThatDoesNotRead(benchmark::State& state)
{
    UnreadFlood(state, Packet(0, "FXTO", "FILEFROMVell\n/User/huge.dat\n"), Packet(0, "FXTO", "NEXTPACKET\n"));
}
BENCHMARK(BM_FilePacketsToAPcThatDoesNotRead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A program prints to the port, never idling, for kUnreadMs, while a peer
// on it does not read.
void UnreadPush(benchmark::State& state, int port, const std::string& program)
{
    for (auto _ : state) {
        Instrument instrument(program);
        Pump(500);
        vell::test::SilentPeer peer(port + instrument.offset);
        const long before = vell::test::ProcessStatusKb(getpid(), "VmRSS");
        const long peakBefore = vell::test::ProcessStatusKb(getpid(), "VmHWM");
        Pump(kUnreadMs);
        state.counters["growth_MB"] = Megabytes(vell::test::ProcessStatusKb(getpid(), "VmRSS") - before);
        state.counters["peak_MB"] = Megabytes(vell::test::ProcessStatusKb(getpid(), "VmHWM") - peakBefore);
    }
}

void BM_SerialDataToAPeerThatDoesNotRead(benchmark::State& state)
{
    UnreadPush(state, 7309, R"(:FCT main {
  LOOP 7309 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  LOOP "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456\n" COMM PRINT ENDLOOP
}
)");
}
BENCHMARK(BM_SerialDataToAPeerThatDoesNotRead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ServiceLinesToAPeerThatDoesNotRead(benchmark::State& state)
{
    UnreadPush(state, 7400, R"(:PTR np np
:FCT main {
  7400 NTOPENSRV DROP
  0 7400 OPEN_NET DROP &np PTRSET
  LOOP 7400 NTCLIENTS BREAKIF 20 SLEEP ENDLOOP
  LOOP "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456\n" np PRINT np IOCLEAR ENDLOOP
}
)");
}
BENCHMARK(BM_ServiceLinesToAPeerThatDoesNotRead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
