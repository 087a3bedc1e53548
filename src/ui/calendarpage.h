#pragma once

#include "ui/nodeactions.h"

#include "notebooks/calendarnode.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class Clock;
class Frame;
class NodeTree;
class Prompter;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class SystemClipboard;
class TreeNode;
class TreeView;

// The event dialog ("CalendarPropForm"): text, type, the seven weekdays, date, time and
// note of one calendar event. Filled from a payload; payload() reads the fields back onto
// a copy of it, so the reserved numbers and bit 7 of the weekdays stay as they were.
class CalendarEventDialog : public QDialog
{
    Q_OBJECT

public:
    // today: what the picker shows when the event has no date, or a date that is not one
    // (then dateWasBad() is true).
    CalendarEventDialog(const CalendarNode &event, const QDate &today, QWidget *parent = nullptr);

    std::unique_ptr<CalendarNode> payload() const;
    bool dateWasBad() const { return m_dateWasBad; }

private:
    std::unique_ptr<CalendarNode> m_original;
    QPlainTextEdit *m_event;
    QComboBox *m_type;
    std::array<QCheckBox *, 7> m_days{};
    QDateEdit *m_date;
    QLineEdit *m_time;
    QPlainTextEdit *m_note;
    bool m_dateWasBad = false;
};

// The calendar notebook on its page: the menu "Calendar" and the event dialog on the
// tree's requests.
class CalendarPage : public QObject
{
    Q_OBJECT

public:
    // view: the calendar tree's view. Everything given outlives the page.
    CalendarPage(Frame &frame, TreeView *view, const Clock &clock, SystemClipboard *clipboard, Prompter &prompter,
                 QWidget *owner);
    ~CalendarPage() override;

    // The notebook's items after the tree's Undo and Redo.
    void fillMenu(QMenu *menu);

    // CalendarProps: the dialog on node, modal; "Ok" stores every field as one step of the
    // tree's history. Returns whether the dialog was confirmed.
    bool CalendarProps(TreeNode *node);

    NodeActions nodes;

signals:
    // A line for the message pad.
    void padLine(const QString &text);

private:
    NodeTree &tree() const;

    Frame &m_frame;
    QPointer<TreeView> m_view;
    const Clock &m_clock;
    SystemClipboard *m_clipboard;
    Prompter &m_prompter;
    QWidget *m_owner;
};
