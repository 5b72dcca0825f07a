/*
 * Reads a setting by its stored type instead of through QVariant::toBool(), which takes nearly any
 * nonempty text or nonzero number as true.
 */
#include "StoredYesNo.h"

#include <QSettings>
#include <QVariant>

bool readYesNo(const QSettings& settings, const char* key, bool fallback)
{
    const QVariant value = settings.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // A number such as 2 or -1 is neither answer and gives the fallback.
        const qlonglong number = value.toLongLong();
        return number == 1 ? true : number == 0 ? false : fallback;
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        return fallback;
    }
    // A missing key arrives here too, as an invalid QVariant.
    default:
        return fallback;
    }
}
