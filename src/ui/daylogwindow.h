#pragma once

#include <QDate>
#include <QDialog>
#include <QSet>
#include <QString>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QTextEdit;

// A day log of an earlier day (Logs/ddMMyy.log under the program folder), shown read-only:
// the day in the title, the log's text as it was written, Copy and Print. A log that could
// not be read completely shows what could be read, with a line saying so; a missing log
// says there is none. Not modal: the program goes on behind it. Esc closes it.
class DayLogWindow : public QDialog
{
    Q_OBJECT

public:
    // programFolder ends with a separator, as the frame gives it.
    explicit DayLogWindow(const QString &programFolder, QWidget *parent = nullptr);

    // The day log window of owner, made on first use and kept.
    static DayLogWindow *of(QWidget *owner, const QString &programFolder);

    // Shows the log of day, with the text from offset, length characters long, selected and
    // scrolled into view; offset and length count characters of the log's plain text as
    // QTextDocument::toPlainText gives it after readDayLog (out of range, they are cut to the
    // text). Brings the window to the front. Returns whether there was a log that could be
    // read, completely or not.
    bool showDay(const QDate &day, int offset = 0, int length = 0);

    QDate day() const { return m_day; }
    QTextEdit *view() const { return m_view; }
    // The line above the text: what went wrong, or where printing went; hidden when empty.
    QString note() const;

    // Copies the selection to the clipboard, the whole log when nothing is selected.
    void copy();
    // Prints the log on the default printer, as a document titled like the window; without
    // one, into "DayLog-ddMMyy.pdf" in the program folder, and the note says where.
    void print();

private:
    void setNote(const QString &text);

    QString m_programFolder;
    QDate m_day;
    bool m_hasLog = false;
    QLabel *m_note;
    QTextEdit *m_view;
    QPushButton *m_copy;
    QPushButton *m_print;
};

// "Open Day Log...": a calendar of days, those with a log in bold, opening on today. Enter,
// a double-click or OK takes the chosen day when it has a log; a day without one is said in
// the dialog, which stays open for another choice.
class DayLogPicker : public QDialog
{
    Q_OBJECT

public:
    DayLogPicker(const QString &programFolder, const QDate &today, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    // The day taken (valid after the dialog was accepted).
    QDate chosenDay() const { return m_chosen; }
    QString note() const;

private:
    void choose(const QDate &day);
    // Bolds the days with a log among those the calendar shows for year/month.
    void markDaysWithLog(int year, int month);

    QDate m_today;
    QSet<QString> m_logNames; // the file names in Logs/, listed once
    QDate m_chosen;
    QCalendarWidget *m_calendar;
    QLabel *m_note;
};
