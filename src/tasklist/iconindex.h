#pragma once

#include <QString>
#include <QStringView>

#include <array>

// The four picture sets of the task grid, the name of every picture in them, and the tables
// that tell which picture a priority name, a state name or a type mark gets. The painter
// (cellstyle.h) and the picture sets (taskicons.h) share these tables.

enum class IconSet { Priority, State, Progress, Type };

// Priority pictures (9). Pictures 0..3 are spares no priority name uses.
namespace PriorityIcon {
enum : int {
    Lowest = 0,     // spare: arrow down
    Fourth = 1,     // spare: "4"
    Fifth = 2,      // spare: "5"
    NoPriority = 3, // spare: dash
    Question = 4,   // "?"
    Highest = 5,    // "!!!"
    First = 6,      // "#1"
    Second = 7,     // "#2"
    Third = 8,      // "#3"
    Count = 9
};
} // namespace PriorityIcon

// State pictures (16). Pictures 0, 1, 2, 5, 6, 7, 8, 11 and 12 are spares no state uses.
namespace StateIcon {
enum : int {
    Normal = 0,    // spare: hollow circle
    New = 1,       // spare: star
    Paused = 2,    // spare: pause bars
    Undone = 3,
    Done = 4,
    Blocked = 5,   // spare: no-entry sign
    Waiting = 6,   // spare: hourglass
    Flagged = 7,   // spare: flag
    Locked = 8,    // spare: padlock
    Mute = 9,
    Prepare = 10,
    Question = 11, // spare: "?"
    Important = 12, // spare: "!"
    Delegated = 13,
    Delayed = 14,
    AtWork = 15,
    Count = 16
};
} // namespace StateIcon

// Progress pictures (10): picture k stands for more than 10k up to 10k + 10 percent.
namespace ProgressIcon {
enum : int { Count = 10 };
} // namespace ProgressIcon

// Type pictures (46), named after what the type mark that shows each stands for. Pictures
// 1, 2, 3, 4, 6 and 23 are spares no mark uses.
namespace TypeIcon {
enum : int {
    Reminder = 0,      // "<!>"
    SpareDot = 1,
    SpareSquare = 2,
    SpareTriangle = 3,
    SpareDiamond = 4,
    Income = 5,        // "<.$"
    SpareRing = 6,
    Idea = 7,          // " ?!"
    Memory = 8,        // "i:="
    EmailIn = 9,       // "<-@"
    EmailOut = 10,     // "@->"
    Note = 11,         // "  &"
    TimeMark = 12,     // "  ^"
    Problem = 13,      // ".:!"
    Meeting = 14,      // "||>"
    Health = 15,       // "{h}"
    Tip = 16,          // ",,,"
    Wait = 17,         // "?|["
    WebSearch = 18,    // "//?"
    Buy = 19,          // "{b}"
    Joke = 20,         // "  %"
    Program = 21,      // "_|_"
    Agenda = 22,       // " ]["
    SpareCross = 23,
    CallIn = 24,       // "~>"
    Run = 25,          // "EXE"
    CallOut = 26,      // "=->"
    Talk = 27,         // "<:>"
    Document = 28,     // "prn"
    Relax = 29,        // "~s~"
    Think = 30,        // "{?}"
    Check = 31,        // "|=|"
    Send = 32,         // "..>"
    WebAddress = 33,   // "//:"
    Download = 34,     // "[.."
    Install = 35,      // "..]"
    Inform = 36,       // " i>"
    Pay = 37,          // "$.>"
    WeekGoal = 38,     // "w_g"
    MonthGoal = 39,    // "m_g"
    YearGoal = 40,     // "y_g"
    Goal = 41,         // "g_g"
    DayGoal = 42,      // "d_g"
    Log = 43,          // "log"
    Reward = 44,       // "rwd"
    Observe = 45,      // "obs"
    Count = 46
};
} // namespace TypeIcon

// A stored text (priority name, state name or type mark) and the picture it shows.
struct TextIcon
{
    QStringView text;
    int index;
};

// Priority names, in the order the painter tests them.
inline constexpr std::array<TextIcon, 5> PriorityNameIcons = {{
    {u"!!!", PriorityIcon::Highest},
    {u"#1", PriorityIcon::First},
    {u"#2", PriorityIcon::Second},
    {u"#3", PriorityIcon::Third},
    {u"?", PriorityIcon::Question},
}};

// State names: the English table's names, then the Russian table's.
inline constexpr std::array<TextIcon, 14> StateNameIcons = {{
    {u"AtWork", StateIcon::AtWork},
    {u"Mute", StateIcon::Mute},
    {u"Done", StateIcon::Done},
    {u"Undone", StateIcon::Undone},
    {u"Prepare", StateIcon::Prepare},
    {u"Delegated", StateIcon::Delegated},
    {u"Delayed", StateIcon::Delayed},
    {u"В работе", StateIcon::AtWork},
    {u"Заминка", StateIcon::Mute},
    {u"Сделано", StateIcon::Done},
    {u"Несделано", StateIcon::Undone},
    {u"Подготовка", StateIcon::Prepare},
    {u"Делегировано", StateIcon::Delegated},
    {u"Отложено", StateIcon::Delayed},
}};

// Type marks, in the order the painter tests them. Blanks are part of a mark.
inline constexpr std::array<TextIcon, 40> TypeMarkIcons = {{
    {u"<!>", TypeIcon::Reminder}, {u"//:", TypeIcon::WebAddress}, {u"..]", TypeIcon::Install},
    {u"[..", TypeIcon::Download}, {u"..>", TypeIcon::Send}, {u"<.$", TypeIcon::Income},
    {u"$.>", TypeIcon::Pay}, {u" ?!", TypeIcon::Idea}, {u"<-@", TypeIcon::EmailIn},
    {u"@->", TypeIcon::EmailOut},
    {u"i:=", TypeIcon::Memory}, {u"  &", TypeIcon::Note}, {u"  ^", TypeIcon::TimeMark},
    {u".:!", TypeIcon::Problem}, {u"||>", TypeIcon::Meeting}, {u"{h}", TypeIcon::Health},
    {u",,,", TypeIcon::Tip}, {u"?|[", TypeIcon::Wait}, {u"//?", TypeIcon::WebSearch},
    {u"{b}", TypeIcon::Buy},
    {u"  %", TypeIcon::Joke}, {u"_|_", TypeIcon::Program}, {u" ][", TypeIcon::Agenda},
    {u" i>", TypeIcon::Inform}, {u"~>", TypeIcon::CallIn}, {u"EXE", TypeIcon::Run},
    {u"=->", TypeIcon::CallOut}, {u"<:>", TypeIcon::Talk}, {u"prn", TypeIcon::Document},
    {u"~s~", TypeIcon::Relax},
    {u"{?}", TypeIcon::Think}, {u"|=|", TypeIcon::Check}, {u"g_g", TypeIcon::Goal},
    {u"y_g", TypeIcon::YearGoal}, {u"m_g", TypeIcon::MonthGoal}, {u"w_g", TypeIcon::WeekGoal},
    {u"d_g", TypeIcon::DayGoal}, {u"obs", TypeIcon::Observe}, {u"log", TypeIcon::Log},
    {u"rwd", TypeIcon::Reward},
}};

// The type picture of a mark (exact, case-sensitive, blanks kept), or -1 when no mark matches.
int typeIconIndexForMark(const QString &mark);

// The progress picture of a percentage: k when 10k < value <= 10k + 10, else -1 (0, negative,
// above 100 and NaN show nothing).
int progressIconIndex(double value);
