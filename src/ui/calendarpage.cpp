/*
 * Builds the calendar event dialog and the calendar page's tree actions. CalendarEventDialog
 * copies the event it is given and shows its fields. payload() writes the edited fields back onto
 * a fresh copy of that original, so fields the dialog does not show survive. CalendarPage creates
 * the node actions and gives them CalendarProps as their properties callback. CalendarProps opens
 * the dialog on a node of the current calendar tree and hands the edited payload to runNodeDialog.
 */
#include "ui/calendarpage.h"

#include "ui/nodeactions.h"

#include "app/frame.h"
#include "app/guard.h"
#include "notebooks/calendarnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/treespec.h"
#include "platform/clock.h"
#include "store/dmydate.h"
#include "ui/treeview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_original is a full copy, so payload() can start from it and carry over every field the dialog
// has no widget for.
CalendarEventDialog::CalendarEventDialog(const CalendarNode &event, const QDate &today, QWidget *parent)
    : QDialog(parent), m_original(std::make_unique<CalendarNode>(event))
{
    setObjectName(QStringLiteral("CalendarPropForm"));
    setWindowTitle(tr("Event"));
    auto *layout = new QVBoxLayout(this);

    m_event = new QPlainTextEdit(event.event, this);
    m_event->setObjectName(QStringLiteral("EventMemo"));
    m_event->setTabChangesFocus(true);
    m_event->setFixedHeight(60);
    layout->addWidget(labelledField(this, "EventLabel", tr("Event"), m_event));

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("TypeBox"));
    m_type->addItems({tr("None"), tr("Group"), tr("Daily/Weekly"), tr("Monthly"), tr("Yearly"), tr("Once"),
                      tr("Last month day"), tr("First month day")});
    // A type outside the eight entries leaves the box without a selection (index -1); payload()
    // then writes -1 back as the type. For example, type 9 is shown as nothing and saved as -1.
    m_type->setCurrentIndex(event.type >= 0 && event.type < m_type->count() ? event.type : -1);
    layout->addWidget(labelledField(this, "TypeLabel", tr("Type"), m_type));

    auto *days = new QHBoxLayout;
    const char *names[7] = {"MonBox", "TueBox", "WedBox", "ThuBox", "FriBox", "SatBox", "SunBox"};
    const QString captions[7] = {tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri"), tr("Sat"), tr("Sun")};
    for (int i = 0; i < 7; ++i) {
        m_days[size_t(i)] = new QCheckBox(captions[i], this);
        m_days[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
        // Bit i of weekdays ticks box i, from Monday at bit 0 to Sunday at bit 6; weekdays 0x05
        // ticks Mon and Wed.
        m_days[size_t(i)]->setChecked(event.weekdays & (1u << i));
        days->addWidget(m_days[size_t(i)]);
    }
    days->addStretch();
    layout->addLayout(days);

    auto *when = new QHBoxLayout;
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("EventDatePicker"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // pickerDate receives m_dateWasBad by reference, which is where dateWasBad() gets its answer.
    m_date->setDate(pickerDate(event.eventDate, today, m_dateWasBad));
    m_time = new QLineEdit(event.eventTime, this);
    m_time->setObjectName(QStringLiteral("TimeEdit"));
    when->addWidget(labelledField(this, "EventDateLabel", tr("Event Date"), m_date));
    when->addWidget(labelledField(this, "TimeLabel", tr("Time"), m_time));
    layout->addLayout(when);

    m_note = addNoteField(this, layout, event.note);
    addOkRow(this, layout);
}

std::unique_ptr<CalendarNode> CalendarEventDialog::payload() const
{
    auto event = std::make_unique<CalendarNode>(*m_original);
    event->event = m_event->toPlainText();
    event->note = m_note->toPlainText();
    // The date is always written from the picker, so an event whose date was not a date gets the
    // date the picker showed once the dialog is confirmed.
    event->eventDate = DmyDate::toText(m_date->date());
    event->eventTime = m_time->text();
    // Bit 7 is not a weekday: it stays as it was.
    quint8 weekdays = quint8(m_original->weekdays & 0x80u);
    for (int i = 0; i < 7; ++i) {
        if (m_days[size_t(i)]->isChecked())
            weekdays = quint8(weekdays | (1u << i));
    }
    event->weekdays = weekdays;
    // The type is the box index, so its order must match the type numbers; an empty box gives -1.
    event->type = m_type->currentIndex();
    return event;
}

CalendarPage::CalendarPage(Frame &frame, TreeView *view, const Clock &clock, SystemClipboard *clipboard,
                           Prompter &prompter, QWidget *owner)
    : QObject(owner), m_frame(frame), m_view(view), m_clock(clock), m_clipboard(clipboard), m_prompter(prompter),
      m_owner(owner)
{
    // Eight node actions by object name and caption. The tree comes from a lambda, so it is looked
    // up at each use and not fixed at construction. The properties request goes to CalendarProps,
    // and its result is dropped.
    nodes = makeNodeActions(this, {{
            {"NewRootEvent1", tr("New Root Event")},
            {"NewChildEvent1", tr("New Child Event")},
            {"InsertBeforeEvent1", tr("Insert Before Event")},
            {"InsertAfterEvent1", tr("Insert After Event")},
            {"CutEvent1", tr("Cut Event")},
            {"CopyEvent1", tr("Copy Event")},
            {"PasteEvent1", tr("Paste Event")},
            {"DeleteEvent1", tr("Delete Event")},
        }},
        [this]() -> NodeTree & { return tree(); }, m_clipboard, m_prompter,
        [this](TreeNode *node) { CalendarProps(node); }, m_view);

}

CalendarPage::~CalendarPage() = default;

NodeTree &CalendarPage::tree() const
{
    // The view's tree while the view exists (the QPointer turns null once it is deleted),
    // otherwise the frame's calendar notebook tree.
    return m_view ? m_view->tree() : m_frame.notebooks().tree(TreeId::Calendar);
}

void CalendarPage::fillMenu(QMenu *menu)
{
    nodes.addTo(menu);
}

bool CalendarPage::CalendarProps(TreeNode *node)
{
    NodeTree &t = tree();
    // A null node, or a node without a calendar payload, ends here with false, as does a node that
    // is not in the current tree.
    const auto *event = node ? node->payloadAs<CalendarNode>() : nullptr;
    if (!event || !t.contains(node))
        return false;
    CalendarEventDialog dialog(*event, m_clock.today(), m_owner);
    // The dialog still opens, showing today; the pad line only reports the date that could not be
    // read, naming the event by the first line of its text.
    if (dialog.dateWasBad()) {
        emit padLine(tr("The event \"%1\" has the date \"%2\", which is not a date; its dialog shows today.")
                         .arg(event->event.section(u'\n', 0, 0), event->eventDate));
    }
    // The dialog stays on this stack frame while runNodeDialog runs, so the lambda may read it; it
    // builds the payload only when runNodeDialog calls for it.
    return runNodeDialog(dialog, t, node, m_prompter, [&] { return dialog.payload(); });
}
