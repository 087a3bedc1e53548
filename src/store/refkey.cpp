/*
 * Converts between positive numbers and right-aligned 10-character keys.
 */
#include "store/refkey.h"

namespace RefKey {

QString fromNumber(qint64 n)
{
    if (n <= 0)
        return {};
    return QString::number(n).rightJustified(Width, QLatin1Char(' '), true);
}

bool isNone(const QString &key)
{
    if (key.isEmpty())
        return true;
    return key.size() == Width && key.count(QLatin1Char(' ')) == Width;
}

qint64 toNumber(const QString &key)
{
    if (key.size() != Width || isNone(key))
        return 0;
    bool ok = false;
    const qint64 n = key.trimmed().toLongLong(&ok);
    // Comparing with fromNumber rejects texts such as "0000000001" that parse to a number but
    // differ from its key.
    if (!ok || n <= 0 || fromNumber(n) != key)
        return 0;
    return n;
}

} // namespace RefKey
