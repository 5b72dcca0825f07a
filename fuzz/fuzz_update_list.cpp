// The update list "files.txt" as the server sends it: the input is the whole
// list. Every line of the Linux tag is compared with the own version and
// with itself, and its file name reduced to what would be stored.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "common/UpdateList.h"
#include "common/UpdateWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray list(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const UpdateEntry& entry : update_list::matching(list, QStringLiteral("apps_linux64"))) {
        const unsigned newer = UpdateWindow::compareVersion(QStringLiteral("2012.4"), entry.version);
        const unsigned same = UpdateWindow::compareVersion(entry.version, entry.version);
        const QString stored = update_list::baseName(entry.remoteName);
        // What is stored is a plain name, never a path.
        if (newer > 2 || same != 0 || stored != entry.fileName || stored.isEmpty() || stored.contains(u'/')
            || stored == QLatin1String(".."))
            __builtin_trap();
    }
    return 0;
}
