/*
 * Turns a stored order mode, a view and the hide flags into the list's statement text, reading the
 * fixed tables OrderModes and HideFlagTable.
 */
#include "tasklist/taskquery.h"

#include "store/refkey.h"

int normalizedOrderMode(int mode)
{
    // Any value outside 1..7, such as 0 or 8, falls back to mode 1.
    return (mode >= 1 && mode <= int(OrderModes.size())) ? mode : 1;
}

const OrderModeInfo &orderModeInfo(int mode)
{
    return OrderModes[std::size_t(normalizedOrderMode(mode) - 1)];
}

HideFlags viewPreset(ViewMode view)
{
    HideFlags flags; // Detail View: everything shown
    // Easy sets four flags; the other eight stay false, as in Detail.
    if (view == ViewMode::Easy) {
        flags.fHideDone = true;
        flags.fHideUndone = true;
        flags.fHideTimeMarks = true;
        flags.fHideReminders = true;
    }
    return flags;
}

QString buildTaskQueryText(const HideFlags &flags, const QString &orderText)
{
    QString text = QStringLiteral("select ") + QLatin1String(TaskListColumns)
        + QStringLiteral(" from tasks") + QStringLiteral(" where ")
        + QStringLiteral(" TypeKey <> '") + TypeKey::NeverListed + QLatin1Char('\'');
    for (const HideFlagInfo &info : HideFlagTable) {
        // Clauses follow table order; each appends the quoted key for keyNumber.
        if (flags.*info.flag)
            text += QLatin1String(info.clause) + RefKey::fromNumber(info.keyNumber) + QLatin1Char('\'');
    }
    text += QStringLiteral(" order by ") + orderText;
    return text;
}
