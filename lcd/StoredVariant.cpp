/*
 * Reads one variant from a stream after checking its type number against a list of plain types.
 * The number is only peeked at, so the normal variant reader still finds the whole value. A
 * refused type marks the stream corrupt, and later calls on it then return at once.
 */
#include "StoredVariant.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QtEndian>

namespace {

bool isPlainType(quint32 type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

}  // namespace

QVariant readStoredVariant(QDataStream& in)
{
    if (in.status() != QDataStream::Ok || !in.device())
        return {};
    // A stored variant starts with its type number.
    const QByteArray head = in.device()->peek(4);
    // With fewer than four bytes left the check is skipped: the read below runs past the end and
    // the result is an invalid variant.
    if (head.size() == 4) {
        // Peeked bytes bypass the stream's own conversion, so its byte order is applied by hand.
        const quint32 type = in.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(head.constData())
                                                                      : qFromLittleEndian<quint32>(head.constData());
        if (!isPlainType(type)) {
            in.setStatus(QDataStream::ReadCorruptData);
            return {};
        }
    }
    QVariant value;
    in >> value;
    return in.status() == QDataStream::Ok ? value : QVariant();
}
