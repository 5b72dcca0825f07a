// The device's own files read back as a power-on or a program finds them:
// the calibration record ("/dev/.vcal", tag text), the prompts' recall
// history ("/dev/recall", one entry per line) and the host path mapping of
// device paths. The input is written over both files, which are read back
// (the history then takes a line and is stepped through); each of its lines
// is then mapped as a device path from a
// current directory (the first line), and the host path must stay inside the
// folder.
#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "hardware/DeviceCalibration.h"
#include "device/fs/HostFolder.h"
#include "editor/RecallBuffer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vell::fuzz::Start(argc, argv);
    QDir().mkpath(QString::fromStdString(vell::fuzz::Folder() + "/dev"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = vell::fuzz::Folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vell::fuzz::WriteDeviceFile("/dev/.vcal", bytes);
    vcal_params_t params{1, 2, 3, 4, 5, 6, 7};
    vcal_params_get(&params);
    vell::fuzz::WriteDeviceFile("/dev/recall", bytes);
    {
        RecallBuffer recall(20);
        recall.Initialize("/dev/recall");
        recall.Update("typed");
        std::string entry;
        for (bool more = recall.GetFirst(entry); more; more = recall.Prev(entry)) {
        }
        while (recall.Next(entry)) {
        }
    }

    vell::fuzz::Split input = vell::fuzz::SplitFirstLine(data, size);
    const std::string cwd = "/" + input.head;
    const HostFolder host(QString::fromStdString(folder), cwd);
    const QString root = QString::fromStdString(folder);
    while (!input.rest.empty()) {
        const vell::fuzz::Split line =
            vell::fuzz::SplitFirstLine(reinterpret_cast<const uint8_t*>(input.rest.data()), input.rest.size());
        const MappedPath mapped = host.map(line.head);
        for (const std::string& part : mapped.parts)
            if (part.empty() || part == "." || part == "..") {
                std::fprintf(stderr, "mapped component '%s'\n", part.c_str());
                std::abort();
            }
        if (!mapped.host.startsWith(root)) {
            std::fprintf(stderr, "mapped outside the folder\n");
            std::abort();
        }
        host.reachable(mapped);
        input.rest = line.rest;
    }
    return 0;
}
