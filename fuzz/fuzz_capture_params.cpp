// The capture dialog's stored settings ("capcon/params" of the settings
// store): the input is the stored bytes, read over the defaults as the dialog
// reads them when it is built.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QCoreApplication>

#include "lcd/CaptureParams.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CaptureParams params;
    if (params.readFrom(bytes))
        (void)params.toBytes();
    return 0;
}
