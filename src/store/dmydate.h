#pragma once

#include <QDate>
#include <QString>

// Dates as the program writes them into texts ("dd.mm.yy") and as the task tables store
// them (ISO "yyyy-MM-dd", so they sort and compare as text).
namespace DmyDate {

// "dd.mm.yy"; an invalid date gives the empty text.
QString toText(const QDate &date);

// Reads "dd.mm.yy" (also "d.m.yy" and four-digit years). A two-digit year yy stands for
// 20yy when yy < 70 and 19yy otherwise. Anything else gives an invalid date.
QDate fromText(const QString &text);

// ISO storage form; an invalid date gives the empty text.
QString toIso(const QDate &date);
QDate fromIso(const QString &text);

} // namespace DmyDate

// The date n days after date (n may be negative).
inline QDate addDays(int n, const QDate &date) { return date.addDays(n); }
