#pragma once

#include <QString>

class QDate;

// The texts built into the program (not read from a language file) and chosen by the
// interface language iLanguage: 0 English; 1 Russian and 2 Macedonian both take the Russian
// text; any other value gives the empty text.
enum class BuiltinText {
    // The weekday of a date mark, Sunday to Saturday.
    Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday,
    // Confirmations of the task list's bulk deletions; all but the first carry a date.
    ConfirmDeleteDoneTasks,
    ConfirmDeleteDoneDayTasks,
    ConfirmDeleteDoneBefore,
    ConfirmDeleteDayTasks,
    ConfirmDeleteDayReminders,
    // The question before the message pad is cleared.
    ConfirmClearMessagePad,
    // The markers that follow a contact's name in the reminders of the contacts analysis.
    BirthDayMarker,
    NameDayMarker,
    SpecialDayMarker,
    // The help file's name in Help/.
    HelpFile,
};

// The text in the language. A text that carries a date gets `date` (written "dd.mm.yy" by the
// caller) in its place; the other texts ignore it.
QString builtinText(BuiltinText text, int iLanguage, const QString &date = {});

// Whether the text has a place for a date.
bool builtinTextTakesDate(BuiltinText text);

// The weekday abbreviation of day ("Mo", "Пн", ...); empty for an invalid day.
QString builtinWeekday(const QDate &day, int iLanguage);
