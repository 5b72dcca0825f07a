#include "CaptureParams.h"

#include <QDataStream>
#include <QIODevice>
#include <QVariant>

namespace {

// The next stored value; an invalid variant (empty when converted) once the
// bytes have ended or cannot be read.
QVariant nextValue(QDataStream& in)
{
    QVariant value;
    if (in.status() == QDataStream::Ok)
        in >> value;
    return in.status() == QDataStream::Ok ? value : QVariant();
}

}  // namespace

QByteArray CaptureParams::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QVariant(currentVersion) << QVariant(sizeChecked) << QVariant(heightText) << QVariant(widthText)
        << QVariant(showCursor) << QVariant(previousFile) << QVariant(increment) << QVariant(nextNumber)
        << QVariant(namePattern) << QVariant(folder) << QVariant(border) << QVariant(borderChecked)
        << QVariant(unitsIndex);
    return bytes;
}

bool CaptureParams::readFrom(const QByteArray& bytes)
{
    QDataStream in(bytes);
    const int version = nextValue(in).toInt();
    if (version <= 0)
        return false;
    sizeChecked = nextValue(in).toBool();
    heightText = nextValue(in).toString();
    widthText = nextValue(in).toString();
    showCursor = nextValue(in).toBool();
    previousFile = nextValue(in).toString();
    increment = nextValue(in).toBool();
    nextNumber = nextValue(in).toInt();
    namePattern = nextValue(in).toString();
    folder = nextValue(in).toString();
    if (version > 1)
        border = nextValue(in).toInt();
    if (version > 2) {
        borderChecked = nextValue(in).toBool();
        unitsIndex = nextValue(in).toInt();
    }
    return true;
}
