#pragma once

#include <QString>

#include <array>

// Which rows the task list holds and in which order: the seven order modes, the twelve hide
// flags with the two view presets, and the statement text built from them. The list shows
// tasks of every date; only the hide flags and the fixed exclusion of type 7 thin it.

// One sort order of the list. `number` is the value kept in the `OrderBy` setting.
struct OrderModeInfo
{
    int number;
    const char *caption;    // the radio item's caption in "View" > "Order by"
    const char *orderText;  // appended to the statement after " order by "
    const char *objectName; // the radio item's objectName (the language file's key)
};

// The seven modes, indexed by number - 1.
inline constexpr std::array<OrderModeInfo, 7> OrderModes = {{
    {1, "Date, Time", "Date, Time", "mDateTimeProject"},
    {2, "Date, Project", "Date, Project, Time", "DateProject1"},
    {3, "Project, Date", "Project, Date, Time", "ProjectDate1"},
    {4, "Date, State and Time", "Date, StateKey, Project, Prior_Key, TypeKey, Time", "mStateDateTime"},
    {5, "Date, Priority and Time", "Date, Prior_Key, Project, TypeKey, Time", "PriorityDateandTime1"},
    {6, "Date And Doer", "Date, DoerKey, Time", "DateDoer1"},
    {7, "Date, TaskType", "Date, TypeKey, Time", "TaskType1"},
}};

inline constexpr int OrderMenuSeparator = 0;

// The "Order by" submenu from top to bottom: mode numbers, OrderMenuSeparator for the line.
inline constexpr std::array<int, 8> OrderMenuLayout = {1, 2, 4, 5, 7, 6, OrderMenuSeparator, 3};

// The mode to use for a stored `OrderBy`: itself when it is 1..7, else 1, so a hand-edited
// settings file still gives a usable list with one radio item checked.
int normalizedOrderMode(int mode);

// The table row of a mode, after normalizedOrderMode().
const OrderModeInfo &orderModeInfo(int mode);

// Twelve exclusions of the list; each set flag removes the rows with one key.
struct HideFlags
{
    bool fHideDone = false;
    bool fHideUndone = false;
    bool fHideMute = false;
    bool fHideNormalState = false;
    bool fHideLow = false;
    bool fHideNormal = false;
    bool fHideHigh = false;
    bool fHideExtra = false;
    bool fHideTimeMarks = false;
    bool fHideJokes = false;
    bool fHideReminders = false;
    bool fHideTips = false;

    bool operator==(const HideFlags &) const = default;
};

// One hide flag: its member, its name (also the settings key when it has one), the clause it
// adds and the key number it excludes (0 = the empty key).
struct HideFlagInfo
{
    bool HideFlags::*flag;
    const char *name;
    const char *clause;
    int keyNumber;
    bool hasSettingsKey;
};

// The flags in the order their clauses are added to the statement.
// NOTE: the type clause is written "Typekey" with a lower-case k; the statement text is
// compared literally elsewhere, so keep it.
inline constexpr std::array<HideFlagInfo, 12> HideFlagTable = {{
    {&HideFlags::fHideDone, "fHideDone", " and StateKey <> '", 1, true},
    {&HideFlags::fHideUndone, "fHideUndone", " and StateKey <> '", 3, true},
    {&HideFlags::fHideMute, "fHideMute", " and StateKey <> '", 2, true},
    {&HideFlags::fHideNormalState, "fHideNormalState", " and StateKey <> '", 0, true},
    {&HideFlags::fHideLow, "fHideLow", " and Prior_key <> '", 2, true},
    {&HideFlags::fHideNormal, "fHideNormal", " and Prior_key <> '", 0, false},
    {&HideFlags::fHideHigh, "fHideHigh", " and Prior_key <> '", 1, false},
    {&HideFlags::fHideExtra, "fHideExtra", " and Prior_key <> '", 3, false},
    {&HideFlags::fHideTimeMarks, "fHideTimeMarks", " and Typekey <> '", 6, false},
    {&HideFlags::fHideJokes, "fHideJokes", " and Typekey <> '", 15, true},
    {&HideFlags::fHideReminders, "fHideReminders", " and Typekey <> '", 1, true},
    {&HideFlags::fHideTips, "fHideTips", " and Typekey <> '", 18, true},
}};

enum class ViewMode { Detail, Easy };

// The flags a view sets (every one of the twelve; the view replaces them all).
HideFlags viewPreset(ViewMode view);

// The 16 columns of the list, in the order the store and the grid rely on.
inline constexpr const char *TaskListColumns =
    "Date, Date2, Task, Time, Time2, Duration, Procent, Cost, Remindflag, Doflag, Project, "
    "DoerKey, StateKey, TypeKey, Prior_key, Comment";

// The list statement: the column list, the fixed exclusion of type 7, one clause per set
// flag in table order, then " order by " + orderText. Built by plain concatenation of fixed
// pieces; orderText must be one of the OrderModes' texts (nothing from outside reaches it).
QString buildTaskQueryText(const HideFlags &flags, const QString &orderText);
