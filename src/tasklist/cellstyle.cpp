#include "tasklist/cellstyle.h"

#include "common/bgrcolor.h"
#include "store/refkey.h"

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Minutes of the day of a "hh:mm" text (trailing blanks are the column's padding), or -1
// when the text has another shape: such a time gets no past-time highlight.
int minutesOfDay(const QString &time)
{
    if (time.size() < 5 || !isDigit(time[0]) || !isDigit(time[1]) || time[2] != QLatin1Char(':')
        || !isDigit(time[3]) || !isDigit(time[4]))
        return -1;
    for (qsizetype i = 5; i < time.size(); ++i) {
        if (time[i] != QLatin1Char(' '))
            return -1;
    }
    const auto digit = [&](int i) { return time[i].unicode() - u'0'; };
    return (digit(0) * 10 + digit(1)) * 60 + digit(3) * 10 + digit(4);
}

// Priority, state and type-mark columns show pictures: the cell's own value is compared with
// every priority name, every state name and every type mark.
QList<CellIcon> iconsFor(const QString &value)
{
    QList<CellIcon> icons;
    for (const TextIcon &entry : PriorityNameIcons) {
        if (value == entry.text)
            icons.append({IconSet::Priority, entry.index});
    }
    for (const TextIcon &entry : StateNameIcons) {
        if (value == entry.text)
            icons.append({IconSet::State, entry.index});
    }
    for (const TextIcon &entry : TypeMarkIcons) {
        if (value == entry.text) {
            icons.append({IconSet::Type, entry.index});
            // The reminder mark ends the painting: nothing after it is tested.
            if (entry.index == TypeIcon::Reminder)
                break;
        }
    }
    return icons;
}

} // namespace

CellStyle cellStyle(const CellRow &row, GridColumn column, bool selected, const QDateTime &now,
                    const CellColours &colours)
{
    CellStyle style;
    style.background = colours.tasksGrid;
    style.text = colours.tasksFore;
    if (column != GridColumn::Date) // cells are bold; the Date column has its own font
        style.font = FontStyle::Bold;

    // Past-time highlight: today's tasks whose minute has gone by.
    if (column == GridColumn::Time && !row.time.isEmpty()) {
        const int taskMinutes = minutesOfDay(row.time);
        const int nowMinutes = now.time().hour() * 60 + now.time().minute();
        if (taskMinutes >= 0 && taskMinutes < nowMinutes && row.date == now.date()) {
            style.text = Qt::black;
            style.background = colorFromBgr(CellColour::PastTime);
        }
    }

    const QString &state = row.stateKey;
    const QString &type = row.typeKey;

    if (column == GridColumn::Task) {
        style.font = {};
        style.text = colours.tasksFore;
        if (state == StateKey::Done || state == StateKey::Undone) {
            style.font |= FontStyle::StrikeOut;
            style.text = colorFromBgr(CellColour::Finished);
        } else if (state == StateKey::Mute) {
            style.background = colours.muteState;
        } else if (state == StateKey::AtWork) {
            style.background = colorFromBgr(CellColour::AtWork);
            style.text = Qt::black;
            style.font = FontStyle::Bold | FontStyle::Underline;
        } else if (state == StateKey::Prepare) {
            style.background = colorFromBgr(CellColour::Prepare);
        }
        // Delayed, the empty key and any other key keep plain clTasksFore so far.
        if (state != StateKey::Done && state != StateKey::Undone && state != StateKey::AtWork) {
            style.text = colours.tasksFore;
            if (row.priorityName == u"#1")
                style.font = FontStyle::Bold;
            else if (row.priorityName == u"!!!")
                style.font = FontStyle::Bold | FontStyle::Underline;
        }
    }

    // Type rules, in this order; a later one overrides an earlier one.
    if (type == TypeKey::DateMark) {
        style.background = colorFromBgr(CellColour::DateMark);
        style.text = colours.dateMarkFore;
    }
    if (type == TypeKey::Tip && column == GridColumn::Task) {
        style.font = FontStyle::Bold | FontStyle::Italic;
        style.text = colorFromBgr(CellColour::Tip);
    }
    if (type == TypeKey::Type43 && column == GridColumn::TypeMark) {
        style.background = colorFromBgr(CellColour::Type43Mark);
        style.text = colours.dateMarkFore;
    }
    if (type == TypeKey::Type42 && column == GridColumn::TypeMark) {
        style.background = colorFromBgr(CellColour::Type42Mark);
        style.text = colours.dateMarkFore;
    }
    if (type == TypeKey::Log && column == GridColumn::Task)
        style.text = colorFromBgr(CellColour::Log);
    if (type == TypeKey::TimeMark && column == GridColumn::Task) {
        style.text = colours.tasksFore;
        style.background = colours.tasksGrid;
        style.font = FontStyle::Bold;
    }
    if (type == TypeKey::Comment && column == GridColumn::Task) {
        style.text = colorFromBgr(CellColour::Comment);
        style.font = FontStyle::Bold;
    }

    if (selected) {
        style.background = colorFromBgr(CellColour::Selected);
        style.text = colours.highlightedText;
    }

    switch (column) {
    case GridColumn::PriorityName:
        style.drawText = false;
        style.icons = iconsFor(row.priorityName);
        break;
    case GridColumn::StateName:
        style.drawText = false;
        style.icons = iconsFor(row.stateName);
        break;
    case GridColumn::TypeMark:
        style.drawText = false;
        style.icons = iconsFor(row.typeMark);
        break;
    case GridColumn::Procent:
        style.drawText = false;
        if (row.procent) {
            const int band = progressIconIndex(*row.procent);
            if (band >= 0)
                style.icons.append({IconSet::Progress, band});
        }
        break;
    default:
        break;
    }
    return style;
}
