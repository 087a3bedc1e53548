#pragma once

#include "analysis/daywindow.h"

#include <QDate>
#include <QString>
#include <QStringList>

class NodeTree;
class TaskStore;

// The daily analysis: the calendar's events and the contacts' days that fall on today or
// around it become reminder tasks dated today.
//
// Each analysis reads the notebook tree in memory, walks every node once in tree order and
// inserts its reminders through the live task list (tasksQ, which must be open), so the
// insert and post hooks fill the remaining fields. It runs no statement of its own: the only
// writes are the reminders' posts. A reminder row the day already has with the same text is
// not inserted again, so a run repeated over the same day (cut short by a kill, or the
// clock set back and forward) makes each reminder once. Run inside TaskCommands::run, all
// its reminders are one undoable step.
//
// Neither throws for bad data or a failed write: a day whose date text is not a valid date
// is left out with a line in messages, and a reminder the store refuses ends the analysis
// with a line in messages while the reminders inserted before it stay.

// What one run of an analysis did.
struct AnalysisReport
{
    int reminders = 0;    // reminder tasks inserted
    int skippedDates = 0; // events or contact days left out: date text not a valid date
    bool stopped = false; // a reminder could not be written; the analysis ended there
    QStringList messages; // for the message pad: each day left out, then the failure if any
};

// The type key of the analysis' reminders (type 1).
QString reminderTypeKey();

// Inserts one task into tasksQ and posts it: the pending time is set to time, so the insert
// hook fills TIME and TIME2 from it (or with the current time when it is empty); then TASK
// is text, TYPEKEY reminderTypeKey(), DATE date, TIME time (also when empty) and REMINDFLAG
// "+" when remind is true, else empty; the post hooks then run. A row being edited is posted
// first. When the store refuses, the half-made reminder is taken back and StoreError is
// thrown.
void addReminderTask(TaskStore &store, const QString &text, const QString &time, const QDate &date,
                     bool remind);

// The calendar's events that fall due today, each as one reminder dated today whose text is
// "[ <date> :: <EventTime> ] <Event>" and whose TIME is the EventTime as stored. By type:
// "Daily/Weekly" when today's weekday bit is set (date: today); "Monthly", "Yearly" and
// "Once" when the day, the day and month, or the full EventDate lies from yesterday to
// today + 3 (date: EventDate as stored); "Last month day" when tomorrow is a 1st and "First
// month day" when today is (date: today). "None" and "Group" events, and every event with an
// empty EventDate, give none; the children of groups are analysed like any event.
AnalysisReport analyzeCalendar(TaskStore &store, const NodeTree &calendar);

// The contacts' birthdays, name days and special days whose day and month lie from
// yesterday to today + 3 (the year plays no part), each as one reminder dated today and
// timed now ("hh:mm"), with the text "[ <date as stored><marker> ] <Official>". The markers
// are the built-in texts of the interface language iLanguage (" - BirthDay", ...). Every
// node is a contact, groups included; per contact the birthday comes first, then the name
// day, then the special day.
AnalysisReport analyzeContacts(TaskStore &store, const NodeTree &contacts, int iLanguage);
