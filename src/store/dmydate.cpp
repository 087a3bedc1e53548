/*
 * Converts dates between "dd.mm.yy" display text and ISO storage text; invalid or malformed input
 * gives an empty text or an invalid date.
 */
#include "store/dmydate.h"

#include <QStringList>

namespace DmyDate {

QString toText(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Only the last two year digits are written, so a year read back through fromText comes out
    // right only for 1970 to 2069.
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QDate fromText(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    int year = parts[2].toInt(&okYear);
    // Day and month are not range-checked here; QDate's constructor gives an invalid date for
    // values such as 31.02.
    if (!okDay || !okMonth || !okYear || parts[0].size() > 2 || parts[1].size() > 2)
        return {};
    // A two-digit year 69 becomes 2069 and 70 becomes 1970.
    if (parts[2].size() == 2)
        year += year < 70 ? 2000 : 1900;
    else if (parts[2].size() != 4)
        return {};
    return QDate(year, month, day);
}

QString toIso(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate fromIso(const QString &text)
{
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

} // namespace DmyDate
