/*
 * Builds the non-modal Properties tool window over the store's task list and keeps its fields in
 * step with the list's current row. showCurrentRow fills every field with m_loading set, so the
 * change signals this causes are not written back. Edits go to the list through write, which opens
 * an edit of the row first. Dates and times are written only when committed: commitMoment checks
 * the typed value and either refuses it with a note or writes it, moving the finish along with a
 * later start. Insert, Save, the time menu and closing all commit pending dates and times first,
 * and closing the window also saves the row.
 */
#include "ui/taskpropsdialog.h"

#include "app/frame.h"
#include "app/interfacetexts.h"
#include "store/dmydate.h"
#include "store/taskrecord.h"
#include "taskops/timedate.h"
#include "ui/commandpictures.h"
#include "ui/datefield.h"
#include "ui/languageloader.h"
#include "ui/limitedmemo.h"
#include "ui/taskactions.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Which reference table fillKeys reads; it is passed to fillKeys as an int.
enum KeyTable { Types, Priorities, States };

const QColor kEditBackground(0xff, 0xff, 0xe1); // tooltip yellow
const QColor kComboBackground(0xc0, 0xdc, 0xc0); // money green

// Setting both Base and Button lets edit fields and combo boxes alike take the colour.
void paint(QWidget *widget, const QColor &background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Button, background);
    widget->setPalette(palette);
}

} // namespace

// A tool window that stays on top and is not modal, so the grid behind it can still be used while
// the fields follow its current row.
TaskPropsDialog::TaskPropsDialog(Frame &frame, TaskActions &actions, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_frame(frame), m_actions(actions),
      m_list(frame.store().tasksQ())
{
    setObjectName(QStringLiteral("taskPropsForm"));
    setWindowTitle(tr("Properties"));
    setModal(false);
    // Every child widget inherits this 8 point bold font unless it sets its own.
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(3);
    const auto label = [this](const char *objectName, const QString &caption) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(objectName));
        return l;
    };
    // The text fields take no more than their columns hold, so a save keeps all they show.
    const auto lineEdit = [this](const char *objectName, bool readOnly = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(objectName));
        e->setReadOnly(readOnly);
        paint(e, kEditBackground);
        return e;
    };
    const auto textEdit = [&lineEdit](const char *objectName, TaskField field) {
        QLineEdit *e = lineEdit(objectName);
        e->setMaxLength(columnDef(field).width);
        return e;
    };
    const auto memo = [this](const char *objectName, TaskField field) {
        auto *m = new LimitedMemo(columnDef(field).width, this);
        m->setObjectName(QString::fromLatin1(objectName));
        // Tab moves to the next field instead of typing a tab into the memo.
        m->setTabChangesFocus(true);
        paint(m, kEditBackground);
        return m;
    };
    const auto combo = [this](const char *objectName) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(objectName));
        c->setMaxVisibleItems(15);
        paint(c, kComboBackground);
        return c;
    };
    const auto clearButton = [this](const char *objectName, QAction *action) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setText(QStringLiteral("x"));
        b->setToolTip(action->text());
        connect(b, &QToolButton::clicked, action, &QAction::trigger);
        return b;
    };

    m_task = memo("TaskMemo", TaskField::Task);
    m_comment = memo("CommentMemo", TaskField::Comment);
    const auto dateField = [this](const char *objectName) {
        auto *d = new DateField(this);
        d->setObjectName(QString::fromLatin1(objectName));
        // The store's today is read through a lambda, so the field gets it when it asks, not once
        // now.
        d->setToday([this] { return m_frame.store().today(); });
        paint(d, kEditBackground);
        return d;
    };
    const auto timeField = [&lineEdit](const char *objectName) {
        QLineEdit *e = lineEdit(objectName);
        e->setMaxLength(8); // "hh:mm" with blanks around it
        e->setPlaceholderText(tr("hh:mm"));
        e->setToolTip(tr("Type the time as hh:mm; an empty time leaves the task without a time"));
        return e;
    };
    m_date = dateField("DateEdit");
    m_time = timeField("TimeEdit");
    m_date2 = dateField("Date2Edit");
    m_time2 = timeField("Time2Edit");
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("MomentNote"));
    m_note->setWordWrap(true);
    {
        QPalette palette = m_note->palette();
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
        m_note->setPalette(palette);
    }
    m_note->hide();
    // The time menu of Set Time, beside the start time.
    auto *timeMenuButton = new QToolButton(this);
    timeMenuButton->setObjectName(QStringLiteral("TimeMenuBtn"));
    timeMenuButton->setIcon(commandPicture("TimeBtn"));
    timeMenuButton->setToolTip(m_actions.setTime->text());
    // A click on the button leaves focus in the field being typed; the click handler commits that
    // field anyway.
    timeMenuButton->setFocusPolicy(Qt::NoFocus);
    connect(timeMenuButton, &QToolButton::clicked, this, [this, timeMenuButton] {
        // Pending dates and times are written before the time menu acts on the row.
        commitMoments();
        m_actions.timeMenu->popup(timeMenuButton->mapToGlobal(QPoint(0, timeMenuButton->height())));
    });
    m_project = textEdit("ProjectEdit", TaskField::Project);
    m_doer = textEdit("DoerEdit", TaskField::DoerKey);
    m_procent = lineEdit("ProcentEdit");
    m_type = combo("TypeCombo");
    m_priority = combo("PrioCombo");
    m_state = combo("StateCombo");

    grid->addWidget(label("TaskLb", tr("Task")), 0, 0, 1, 4);
    grid->addWidget(m_task, 1, 0, 1, 4);
    grid->addWidget(label("DateTimeLb", tr("Date-Time")), 2, 0, 1, 2);
    grid->addWidget(label("FinalDateTimeLb", tr("Final Date-Time")), 2, 2, 1, 2);
    grid->addWidget(m_date, 3, 0);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(m_time, 1);
    timeRow->addWidget(timeMenuButton);
    grid->addLayout(timeRow, 3, 1);
    grid->addWidget(m_date2, 3, 2);
    grid->addWidget(m_time2, 3, 3);
    grid->addWidget(m_note, 4, 0, 1, 4);
    grid->addWidget(label("TypeLb", tr("Type")), 5, 0, 1, 2);
    grid->addWidget(label("ProjectLb", tr("Project")), 5, 2, 1, 2);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type, 1);
    typeRow->addWidget(clearButton("TypeClearBtn", m_actions.clearType));
    grid->addLayout(typeRow, 6, 0, 1, 2);
    grid->addWidget(m_project, 6, 2, 1, 2);
    grid->addWidget(label("PrioLb", tr("Prio")), 7, 0, 1, 2);
    grid->addWidget(label("DoerLb", tr("Doer")), 7, 2, 1, 2);
    auto *prioRow = new QHBoxLayout;
    prioRow->addWidget(m_priority, 1);
    prioRow->addWidget(clearButton("PrioClearBtn", m_actions.clearPriority));
    grid->addLayout(prioRow, 8, 0, 1, 2);
    auto *doerRow = new QHBoxLayout;
    doerRow->addWidget(m_doer, 1);
    doerRow->addWidget(clearButton("DoerClearBtn", m_actions.clearDoer));
    grid->addLayout(doerRow, 8, 2, 1, 2);
    grid->addWidget(label("StateLb", tr("State")), 9, 0, 1, 2);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(label("ProcentLabel", QStringLiteral("%")));
    percentRow->addWidget(m_procent, 1);
    grid->addLayout(percentRow, 9, 2, 1, 2);
    auto *stateRow = new QHBoxLayout;
    stateRow->addWidget(m_state, 1);
    stateRow->addWidget(clearButton("StateClearBtn", m_actions.clearState));
    grid->addLayout(stateRow, 10, 0, 1, 2);
    grid->addWidget(label("CommentLb", tr("Comment")), 11, 0, 1, 4);
    grid->addWidget(m_comment, 12, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    auto *insertButton = new QPushButton(tr("Insert"), this);
    insertButton->setObjectName(QStringLiteral("PropsInsertBtn"));
    auto *saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("PropsSaveBtn"));
    // Enter finishes a typed date or time; it does not press a button.
    insertButton->setAutoDefault(false);
    saveButton->setAutoDefault(false);
    // Both buttons commit pending dates and times before their action runs, so the typed values
    // are part of what is inserted or saved.
    connect(insertButton, &QPushButton::clicked, this, [this] {
        commitMoments();
        m_actions.insert->trigger();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        commitMoments();
        m_actions.save->trigger();
    });
    buttons->addStretch(1);
    buttons->addWidget(insertButton);
    buttons->addWidget(saveButton);
    grid->addLayout(buttons, 13, 0, 1, 4);

    // Project, Task, Comment, Date, Time, Final date, Final time, %, Type, Prio, State, Doer.
    const QList<QWidget *> order{m_project, m_task, m_comment, m_date, m_time, m_date2,
                                 m_time2, m_procent, m_type, m_priority, m_state, m_doer};
    // Each widget is chained to the next one, so Tab walks the list from Project to Doer.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // QPlainTextEdit has only textChanged, which also fires on setPlainText; the m_loading check
    // in write keeps showCurrentRow's fills from being written back.
    connect(m_task, &QPlainTextEdit::textChanged, this, [this] { write(int(TaskField::Task), m_task->toPlainText()); });
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { write(int(TaskField::Comment), m_comment->toPlainText()); });
    // textEdited fires only on what the user types, not on setText.
    connect(m_project, &QLineEdit::textEdited, this, [this](const QString &text) { write(int(TaskField::Project), text); });
    connect(m_doer, &QLineEdit::textEdited, this, [this](const QString &text) { write(int(TaskField::DoerKey), text); });
    connect(m_procent, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool ok = false;
        // Text that is not a number, including empty text, writes a null value and so clears the
        // percent.
        const double value = text.trimmed().toDouble(&ok);
        write(int(TaskField::Procent), ok ? QVariant(value) : QVariant());
    });
    // Dates and times are not written on each keystroke; they wait for a commit, which
    // commitMoment checks.
    connect(m_date, &DateField::committed, this, [this] { commitMoment(TaskField::Date); });
    connect(m_date2, &DateField::committed, this, [this] { commitMoment(TaskField::Date2); });
    // editingFinished fires on Enter or when the field loses focus.
    connect(m_time, &QLineEdit::editingFinished, this, [this] { commitMoment(TaskField::Time); });
    connect(m_time2, &QLineEdit::editingFinished, this, [this] { commitMoment(TaskField::Time2); });
    const std::pair<QComboBox *, TaskField> combos[] = {
        {m_type, TaskField::TypeKey}, {m_priority, TaskField::PriorKey}, {m_state, TaskField::StateKey}};
    // Structured bindings cannot be captured by a lambda before C++20, so box and field are copied
    // into plain variables first.
    for (const auto &[box, field] : combos) {
        const TaskField f = field;
        QComboBox *b = box;
        // Each item's data is a reference key; picking the empty first item writes an empty key.
        connect(box, &QComboBox::activated, this, [this, b, f](int index) { write(int(f), b->itemData(index).toString()); });
    }
    // Escape in the task memo is handled in eventFilter.
    m_task->installEventFilter(this);

    // It follows the current row while it is shown.
    connect(&m_list, &TaskList::currentChanged, this, [this] {
        if (isVisible())
            showCurrentRow();
    });
    connect(&m_list, &TaskList::reset, this, [this] {
        if (isVisible())
            showCurrentRow();
    });

    // Made on first use, the window takes the language in force then; the language loader
    // finds it by its object name when the language changes later.
    loadTaskFormLanguage(*this, m_frame.resourceFolder(), m_frame.settings().iLanguage);
}

// Refills box from one reference table. An empty first item stands for no key, and every other
// item shows the interface text for the row's name and carries the row's key as its data.
void TaskPropsDialog::fillKeys(QComboBox *box, int table)
{
    const TaskStore &store = m_frame.store();
    const ReferenceTable &keys = table == Types ? store.typeKeyQ() : table == Priorities ? store.priorityKeyQ() : store.stateKeyQ();
    box->clear();
    box->addItem(QString(), QString());
    for (const auto &row : keys.rows())
        box->addItem(InterfaceTexts::instance().referenceName(row.name), row.key);
}

void TaskPropsDialog::showCurrentRow()
{
    m_loading = true;
    const TaskRecord r = m_list.current();
    // The bookmark tells which row is shown; a closed list counts as row 0.
    const qint64 row = m_list.isOpen() ? m_list.bookmark() : 0;
    const bool sameRow = row == m_shownRow;
    m_shownRow = row;
    // A note about a refused value stays while the same row is shown again and is dropped when
    // another row is shown.
    if (!sameRow)
        setNote(QString());
    m_task->setPlainText(r.task);
    m_comment->setPlainText(r.comment);
    for (TaskField field : {TaskField::Date, TaskField::Time, TaskField::Date2, TaskField::Time2}) {
        // A date or time the user is typing stays while the same row is shown again.
        QLineEdit *editor = momentEditor(field);
        if (!(sameRow && editor->hasFocus() && editor->isModified()))
            showMoment(field, r);
    }
    m_project->setText(r.project);
    m_doer->setText(r.doerKey);
    m_procent->setText(r.procent ? QString::number(*r.procent) : QString());
    const std::pair<QComboBox *, QString> keys[] = {{m_type, r.typeKey}, {m_priority, r.priorKey}, {m_state, r.stateKey}};
    for (const auto &[box, key] : keys)
        box->setCurrentIndex(std::max(0, box->findData(key)));
    m_loading = false;
}

void TaskPropsDialog::write(int field, const QVariant &value)
{
    // Nothing is written while fields are being filled or when no list is open.
    if (m_loading || !m_list.isOpen())
        return;
    m_frame.guarded([&] {
        if (!m_list.isEditing())
            m_list.edit(); // on an empty list this inserts a task
        m_list.setValue(TaskField(field), value);
    });
}

// The date editors are DateField objects, which showMoment and commitMoment rely on when they
// cast. Any field other than the three named maps to the final time editor.
QLineEdit *TaskPropsDialog::momentEditor(TaskField field) const
{
    switch (field) {
    case TaskField::Date: return m_date;
    case TaskField::Time: return m_time;
    case TaskField::Date2: return m_date2;
    default: return m_time2;
    }
}

void TaskPropsDialog::showMoment(TaskField field, const TaskRecord &row)
{
    if (field == TaskField::Date || field == TaskField::Date2)
        static_cast<DateField *>(momentEditor(field))->setDate(row.value(field).toDate());
    else
        momentEditor(field)->setText(row.value(field).toString().trimmed());
}

void TaskPropsDialog::setNote(const QString &text)
{
    m_note->setText(text);
    // An empty text hides the note.
    m_note->setVisible(!text.isEmpty());
}

void TaskPropsDialog::refuseMoment(TaskField field, const QString &why)
{
    // The field shows what the row holds, the note why the typed value is not there.
    showMoment(field, m_list.current());
    setNote(why);
    QLineEdit *editor = momentEditor(field);
    // The whole text is selected, so the next keystroke replaces the refused value.
    if (editor->hasFocus())
        editor->selectAll();
}

void TaskPropsDialog::commitMoment(TaskField field)
{
    if (m_loading || !m_list.isOpen())
        return;
    const bool isDate = field == TaskField::Date || field == TaskField::Date2;
    QVariant value;
    if (isDate) {
        const std::optional<QDate> date = static_cast<DateField *>(momentEditor(field))->typedDate();
        // An unreadable date is refused, and the row keeps the value it has.
        if (!date) {
            refuseMoment(field, tr("Type the date as dd.mm.yy, for example 18.12.26."));
            return;
        }
        value = *date;
    } else {
        // typedTime gives the time as it is stored; an empty field is accepted and leaves the task
        // without a time.
        const std::optional<QString> time = typedTime(momentEditor(field)->text());
        if (!time) {
            refuseMoment(field, tr("Type the time as hh:mm, from 00:00 to 23:59, or leave it empty."));
            return;
        }
        value = *time;
    }
    const TaskRecord row = m_list.current();
    // Dates are compared as dates and times as trimmed text, so retyping the stored value writes
    // nothing.
    const bool unchanged = isDate ? row.value(field).toDate() == value.toDate()
                                  : row.value(field).toString().trimmed() == value.toString();
    if (unchanged) {
        showMoment(field, row); // "6:15" shows as "06:15"
        momentEditor(field)->setModified(false);
        return;
    }
    // Only a finish is refused for lying before the start; a start that moves past the finish
    // takes the finish along instead.
    const bool finish = field == TaskField::Date2 || field == TaskField::Time2;
    TaskRecord changed = row;
    changed.setValue(field, value);
    // The check runs on a copy of the row that holds the new value, so a refused value never
    // reaches the list.
    if (finish && changed.finishBeforeStart()) {
        refuseMoment(field, tr("The finish lies before the start."));
        return;
    }
    write(int(field), value);
    if (!finish) {
        // A start moved past the finish takes the finish along now, keeping the length the
        // task had in the window (saving would keep the stored one).
        TaskRecord moved = m_list.current();
        if (m_list.isEditing() && moved.keepFinishAfterStart(&row)) {
            write(int(TaskField::Date2), moved.date2);
            write(int(TaskField::Time2), moved.time2);
        } else if (m_list.isEditing() && moved.finishBeforeStart()) {
            // Without times to count in, the final day keeps its distance from the day.
            const qint64 days = row.date.isValid() && row.date2.isValid() ? std::max<qint64>(0, row.date.daysTo(row.date2)) : 0;
            write(int(TaskField::Date2), moved.date.addDays(days));
        }
    }
    setNote(QString());
    const TaskRecord now = m_list.current();
    // The committed field and every field not being typed are refreshed from the list, so a finish
    // that moved along shows at once, while typing in another field is kept.
    for (TaskField f : {TaskField::Date, TaskField::Time, TaskField::Date2, TaskField::Time2}) {
        if (f == field || !momentEditor(f)->isModified())
            showMoment(f, now);
    }
    // Clearing the modified flag lets showCurrentRow refresh this field again on the same row.
    momentEditor(field)->setModified(false);
}

void TaskPropsDialog::commitMoments()
{
    // Start before finish, so the finish check sees the newly committed start.
    for (TaskField field : {TaskField::Date, TaskField::Time, TaskField::Date2, TaskField::Time2})
        commitMoment(field);
}

void TaskPropsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The names are read each time the window opens: the interface language may have
    // switched the reference tables meanwhile.
    m_loading = true;
    fillKeys(m_type, Types);
    fillKeys(m_priority, Priorities);
    fillKeys(m_state, States);
    m_loading = false;
    showCurrentRow();
    // Focus goes to the end of the task text each time the window opens.
    focusTask();
}

void TaskPropsDialog::focusTask()
{
    m_task->setFocus();
    m_task->moveCursor(QTextCursor::End);
}

void TaskPropsDialog::done(int result)
{
    // Closing the window by any means (its close button, Esc, close()) saves the row, with a
    // date or time still being typed.
    commitMoments();
    // Save is triggered on every close, whether or not anything changed.
    m_actions.save->trigger();
    QDialog::done(result);
}

bool TaskPropsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_task && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Returning true keeps the memo from seeing the key; close() ends in done(), which commits
        // and saves.
        close(); // saves
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
