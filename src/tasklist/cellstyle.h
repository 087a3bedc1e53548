#pragma once

#include "tasklist/iconindex.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>

#include <optional>

// How one cell of the task grid is painted: a pure function of the row's values, the cell's
// column, the selection, the current time and the colour settings. The grid's delegate draws
// exactly what it returns and reads nothing else.

// The grid's columns left to right (after the row indicator); TypeName is kept but hidden.
enum class GridColumn {
    Time,
    TypeName,
    Project,
    PriorityName,
    StateName,
    TypeMark,
    Task,
    Doer,
    Date,
    Procent,
    Comment
};

// The values of a row the painter reads. Texts are as stored (keys with their leading blanks).
struct CellRow
{
    QString stateKey;               // STATEKEY
    QString typeKey;                // TYPEKEY
    QString typeMark;               // the type table's MARK for TYPEKEY, empty when none
    QString priorityName;           // the priority table's NAME for PRIOR_KEY
    QString stateName;              // the state table's NAME for STATEKEY
    QDate date;                     // DATE
    QString time;                   // TIME, "hh:mm"
    std::optional<double> procent;  // PROCENT, empty when NULL
};

// The colours the painter takes from the settings and the system.
struct CellColours
{
    QColor tasksFore;       // clTasksFore: normal text
    QColor tasksGrid;       // clTasksGrid: normal background
    QColor muteState;       // MuteStateCol
    QColor dateMarkFore;    // clDateMarkFore
    QColor highlightedText; // the system's highlighted-text colour (selected rows)
};

struct CellIcon
{
    IconSet set;
    int index;
    bool operator==(const CellIcon &) const = default;
};

// What to draw. The delegate fills the cell with `background`, then draws the text (when
// drawText) in the column's font family and size with the `font` styles, or the icons at
// IconLeftOffset pixels right of the cell's left edge, on its top edge.
enum class FontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

struct CellStyle
{
    QColor background;
    QColor text;
    FontStyles font;
    bool drawText = true;
    QList<CellIcon> icons;
};

inline constexpr int IconLeftOffset = 4;

// Fixed colours of the painter, as 0x00BBGGRR values.
namespace CellColour {
inline constexpr quint32 PastTime = 0x00DDEEDD;
inline constexpr quint32 Finished = 0x00808080;
inline constexpr quint32 AtWork = 0x00BBBBFF;
inline constexpr quint32 Prepare = 0x00BBDDFF;
inline constexpr quint32 DateMark = 0x00EED7E1;
inline constexpr quint32 Tip = 0x00333333;
inline constexpr quint32 Type43Mark = 0x0000FFFF;
inline constexpr quint32 Type42Mark = 0x00EEF1E7;
inline constexpr quint32 Log = 0x00318792;
inline constexpr quint32 Comment = 0x00EEAAAA;
inline constexpr quint32 Selected = 0x00193C2C;
} // namespace CellColour

// The style of one cell. `now` gives today and the current "hh:mm" (seconds do not count).
// Cells start in the grid's font (bold; the Date column regular), on clTasksGrid in
// clTasksFore; the rules for the past time, the Task column's state and priority, the types
// and the selection then apply in that order, a later one overriding an earlier one.
CellStyle cellStyle(const CellRow &row, GridColumn column, bool selected, const QDateTime &now,
                    const CellColours &colours);
