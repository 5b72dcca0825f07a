// The simulator's line splitter (qParseTool) over any text: the input, as
// UTF-8, is parsed once through each Parse form and then line by line
// through NextLine, and every item is read as text, integer and double.
#include <cstddef>
#include <cstdint>

#include <QIODevice>
#include <QString>
#include <QTextStream>

#include "common/qParseTool.h"

namespace {

void ReadItems(const qParseTool& tool)
{
    for (unsigned n = 0; n <= tool.Count(); ++n) {
        (void)tool.ItemString(n);
        (void)tool.ItemInt(n);
        (void)tool.ItemDouble(n);
        (void)tool.WasQuoted(n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString original = text;
    qParseTool tool;
    tool.Parse(static_cast<const QString&>(text));
    ReadItems(tool);
    tool.Parse(text);
    ReadItems(tool);
    if (text != original)
        __builtin_trap();

    // Every line read takes at least one character, so this ends.
    QTextStream stream(&text, QIODevice::ReadOnly);
    for (qsizetype lines = 0; tool.NextLine(stream); ++lines) {
        ReadItems(tool);
        if (lines > text.size())
            __builtin_trap();
    }
    return 0;
}
