#pragma once

#include <QString>

// RefKey: a decimal number right-aligned in a 10-character text ("         1" for 1).
// Keys are always compared as whole texts, so "1" without its blanks is a different key.
namespace RefKey {

inline constexpr int Width = 10;

// The key of number n (n >= 1, at most 10 digits); n <= 0 gives the empty text (no key).
QString fromNumber(qint64 n);

// True when the key means "none": the empty text or 10 blanks.
bool isNone(const QString &key);

// The number a well-formed key holds, or 0 when the key is none or malformed.
qint64 toNumber(const QString &key);

} // namespace RefKey

// Fixed codes the logic writes into and tests on the task tables.
namespace StateKey {
inline const QString None;
inline const QString Done = QStringLiteral("         1");
inline const QString Mute = QStringLiteral("         2");
inline const QString Undone = QStringLiteral("         3");
inline const QString AtWork = QStringLiteral("         4");
inline const QString Delayed = QStringLiteral("         5");
inline const QString Prepare = QStringLiteral("         6");
inline const QString Delegated = QStringLiteral("         7");
} // namespace StateKey

namespace PriorKey {
inline const QString None;
inline const QString Highest = QStringLiteral("         1");
inline const QString QPrio = QStringLiteral("         2");
inline const QString Hi = QStringLiteral("         3");
inline const QString Middle = QStringLiteral("         4");
inline const QString Low = QStringLiteral("         5");
} // namespace PriorKey

namespace TypeKey {
inline const QString None;
inline const QString Reminder = QStringLiteral("         1");
inline const QString Email = QStringLiteral("         4");
inline const QString DateMark = QStringLiteral("         5");
inline const QString TimeMark = QStringLiteral("         6");
inline const QString NeverListed = QStringLiteral("         7");
inline const QString Memory = QStringLiteral("         9");
inline const QString WebAddress = QStringLiteral("        10");
inline const QString Joke = QStringLiteral("        15");
inline const QString WebSearch = QStringLiteral("        16");
inline const QString Tip = QStringLiteral("        18");
inline const QString RunProgram = QStringLiteral("        26");
inline const QString Comment = QStringLiteral("        27");
inline const QString OutgoingEmail = QStringLiteral("        28");
inline const QString Type42 = QStringLiteral("        42");
inline const QString Type43 = QStringLiteral("        43");
inline const QString Log = QStringLiteral("        44");
inline constexpr int MaxTyped = 46;
} // namespace TypeKey
