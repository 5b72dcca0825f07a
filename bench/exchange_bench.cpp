// A 1 MB file over the TCP exchange, between a running instrument (the
// device OS on its language thread, idling in the opening menu) and a PC
// client on loopback: fetched with FILEFROMVell and NEXTPACKET, and sent
// with CATCH packets. The instrument pauses 2 ms per 4096-byte packet while
// it cuts a file, so a fetch of 256 packets takes at least about 0.5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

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

// The process's Qt application and a powered instrument whose exchange
// listens at a free offset, with the file on its file system.
struct Instrument {
    Instrument()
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
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            pc.connectToHost(QHostAddress::LocalHost, quint16(7300 + offset));
            if (pc.waitForConnected(500))
                break;
            pc.abort();
            QCoreApplication::processEvents();
        }
        if (pc.state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error("the exchange did not answer");
    }
    ~Instrument()
    {
        pc.abort();
        thread.stopQel(0);
        QDeadlineTimer deadline(5000);
        while (!thread.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    void Send(const std::string& code, const std::string& body)
    {
        const std::string packet = DPacket(code, body);
        pc.write(packet.data(), qint64(packet.size()));
        pc.flush();
    }

    // The body of the next FXFR packet (other packets are skipped).
    std::string NextReply()
    {
        QDeadlineTimer deadline(30000);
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
            pc.waitForReadyRead(5);
            pending += pc.readAll().toStdString();
        }
    }

    QTemporaryDir folder;
    int offset = 0;
    qel_thread thread;
    QTcpSocket pc;
    std::string pending;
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

}  // namespace
