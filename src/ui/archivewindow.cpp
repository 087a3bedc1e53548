/*
 * Lists the archived task rows in a table and restores the chosen ones. ArchiveModel holds the
 * rows from the last Archive::list read and answers the view from that copy.
 * ArchiveWindow::refresh is the one path that fills the model. It runs from showFor, on every
 * change of the search text, after a restore, and (queued) whenever the task history's index moves
 * while the window is visible. restoreChosen turns the chosen rows into archive ids and passes
 * them through the task command path. The event filter on the search field and the list routes
 * Enter, Down and Esc to those steps.
 */
#include "ui/archivewindow.h"

#include "app/frame.h"
#include "common/searchtext.h"
#include "store/archive.h"
#include "store/dmydate.h"
#include "store/storeerror.h"
#include "taskops/archiveops.h"
#include "taskops/taskcommands.h"
#include "ui/taskactions.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

// The archived rows as the window lists them: no SQL while painting, only what the last
// read gave.
class ArchiveModel : public QAbstractTableModel
{
public:
    // The enum order is the column order on screen; ColumnCount stays last so columnCount() and
    // the header follow any column added before it.
    enum Column { Archived, Reason, Date, Time, Task, Project, Comment, ColumnCount };

    explicit ArchiveModel(QObject *parent) : QAbstractTableModel(parent) {}

    // A full reset rather than row inserts: the view drops its selection and current index, which
    // is why refresh() sets the current row again afterwards.
    void setRows(std::vector<ArchivedTask> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // A row outside the list gives 0, and restoreChosen() skips a 0 id, so such an index never
    // turns into a restore.
    qint64 idAt(int row) const { return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].id : 0; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: a valid parent asks for children, and no row has any.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the row is range-checked; a column outside the enum reaches the switch's default
        // and yields an empty text.
        if (!index.isValid() || index.row() >= int(m_rows.size()))
            return {};
        // Only display and tooltip texts are given; every other role stays at the view's defaults.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const ArchivedTask &row = m_rows[size_t(index.row())];
        const TaskRecord &r = row.record;
        QString text;
        switch (index.column()) {
        case Archived:
            // The removal moment is shown as the DmyDate text of its date plus "hh:mm", so seconds
            // are dropped.
            text = DmyDate::toText(row.archived.date()) + u' ' + row.archived.time().toString(QStringLiteral("hh:mm"));
            break;
        case Reason: text = row.reason; break;
        case Date: text = DmyDate::toText(r.date); break;
        case Time: text = r.time; break;
        case Task: text = r.task; break;
        case Project: text = r.project; break;
        case Comment: text = r.comment; break;
        default: break;
        }
        // Trimmed for both roles, so blank lines before or after a comment take no room in the
        // cell or in its tooltip.
        text = text.trimmed();
        // One line in the list; the tooltip keeps the text as it is.
        return role == Qt::DisplayRole ? QString(text).replace(u'\n', u' ') : QVariant(text);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers (hidden anyway) and roles other than display fall back to the base
        // class.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        // The captions use ArchiveWindow's translation context, so they are translated together
        // with the rest of the window.
        case Archived: return ArchiveWindow::tr("Removed");
        case Reason: return ArchiveWindow::tr("Reason");
        case Date: return ArchiveWindow::tr("Date");
        case Time: return ArchiveWindow::tr("Time");
        case Task: return ArchiveWindow::tr("Task");
        case Project: return ArchiveWindow::tr("Project");
        case Comment: return ArchiveWindow::tr("Comment");
        default: return {};
        }
    }

private:
    std::vector<ArchivedTask> m_rows;
};

// Each widget is parented to the dialog and goes with it; m_restore is created later in the body,
// before the connections that use it.
ArchiveWindow::ArchiveWindow(Frame &frame, TaskActions &tasks, QWidget *parent)
    : QDialog(parent), m_frame(frame), m_tasks(tasks), m_search(new QLineEdit(this)), m_note(new QLabel(this)),
      m_list(new QTableView(this)), m_model(new ArchiveModel(this))
{
    setObjectName(QStringLiteral("ArchiveWindow"));
    setWindowTitle(tr("Archive"));
    // Not modal, so the main window stays usable while this list follows its task commands.
    setModal(false);
    resize(820, 480);

    m_search->setObjectName(QStringLiteral("ArchiveSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(tr("Search"));
    // The filter on the search field (and, further down, on the list) lets eventFilter() take
    // Enter, Down and Esc before the widgets do.
    m_search->installEventFilter(this);
    m_note->setObjectName(QStringLiteral("ArchiveNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->hide();

    m_list->setObjectName(QStringLiteral("ArchiveList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cells stay one line; data() already turns line breaks into blanks for display.
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Task takes the spare width, and the last column stretches as well; the four short columns
    // follow their contents.
    m_list->horizontalHeader()->setSectionResizeMode(ArchiveModel::Task, QHeaderView::Stretch);
    for (int column : {ArchiveModel::Archived, ArchiveModel::Reason, ArchiveModel::Date, ArchiveModel::Time})
        m_list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_list->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    m_restore = new QPushButton(tr("Restore"), this);
    m_restore->setObjectName(QStringLiteral("ArchiveRestoreBtn"));
    // With autoDefault off, Enter does not press Restore or Close as a default button; the event
    // filter decides what Enter does.
    m_restore->setAutoDefault(false);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("ArchiveCloseBtn"));
    close->setAutoDefault(false);
    buttons->addWidget(m_restore);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_note);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // Each keystroke reads the archive again, with no delay between typing and the query.
    connect(m_search, &QLineEdit::textChanged, this, &ArchiveWindow::refresh);
    connect(m_restore, &QPushButton::clicked, this, &ArchiveWindow::restoreChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Every task command may archive rows (a deletion) or take them back (an undo of a
    // restore); the list is read again once the command is through.
    connect(&m_frame.taskCommands().history(), &QUndoStack::indexChanged, this,
            [this] {
                // A hidden window skips the read; showFor() refreshes anyway before it shows the
                // window. Being queued, the read happens after the command that moved the history
                // has returned.
                if (isVisible())
                    refresh();
            },
            Qt::QueuedConnection);
    // Focusing the dialog puts the cursor into the search field.
    setFocusProxy(m_search);
}

ArchiveWindow *ArchiveWindow::showFor(QWidget *owner, Frame &frame, TaskActions &tasks)
{
    // Only a direct child of owner is reused, so each owner has one archive window; with no owner,
    // every call makes a new window without a parent.
    ArchiveWindow *window = owner ? owner->findChild<ArchiveWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new ArchiveWindow(frame, tasks, owner);
    // Read before showing, so a reused window does not flash the rows of its last opening.
    window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
    window->m_search->setFocus();
    return window;
}

QString ArchiveWindow::note() const
{
    // A hidden note counts as empty; refresh() hides the label exactly when its text is empty.
    return m_note->isHidden() ? QString() : m_note->text();
}

void ArchiveWindow::refresh()
{
    // An empty word list asks for every archived row.
    const QStringList words = SearchText::words(m_search->text());
    QString note;
    std::vector<ArchivedTask> rows;
    try {
        // Archive::list may throw StoreError; rows then stays empty and the note carries the
        // error's message.
        rows = Archive::list(m_frame.store().database(), words);
        if (rows.empty())
            note = words.isEmpty() ? tr("The archive is empty.") : tr("No archived task holds these words.");
    } catch (const StoreError &error) {
        note = tr("The archive could not be read. %1").arg(error.message());
    }
    // The model is set even after a failed read, so rows from an earlier read do not stay on
    // screen under an error note.
    m_model->setRows(std::move(rows));
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    // The reset cleared the current index; the first row becomes current so that Enter and Restore
    // have a row to work on.
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
    // Restore is usable only while the list shows at least one row.
    m_restore->setEnabled(m_model->rowCount() > 0);
}

void ArchiveWindow::restoreChosen()
{
    // selectedRows() gives one index per fully selected row, which SelectRows behaviour guarantees
    // for every selection made in the view.
    QModelIndexList chosen = m_list->selectionModel()->selectedRows();
    if (chosen.isEmpty() && m_list->currentIndex().isValid())
        chosen << m_list->currentIndex();
    // Sorted by row, so the ids go out in the list's order and not in the order the rows were
    // clicked.
    std::sort(chosen.begin(), chosen.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<qint64> ids;
    for (const QModelIndex &index : std::as_const(chosen)) {
        // idAt() gives 0 for a row that is no longer in the model; such rows are left out.
        if (const qint64 id = m_model->idAt(index.row()))
            ids.push_back(id);
    }
    if (ids.empty())
        return;
    // The ids are copied into the lambda, which runs inside the task command frame; all of them
    // are restored as one command and therefore as one undo step.
    m_tasks.runCommand(tr("Restore Tasks"), [ids](TaskStore &store, const TaskContext &context) {
        return restoreArchived(store, context, ids);
    });
    // Read at once; the queued reaction to the history's index change may read a second time
    // later.
    refresh();
}

bool ArchiveWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are examined; every other event goes to the dialog's own filter.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the list restores; returning true keeps the table from also handling the key.
    if (watched == m_list && enter) {
        restoreChosen();
        return true;
    }
    if (watched == m_search) {
        // Esc with text only empties the field; on an empty field the key passes on, and the
        // dialog's Esc handling closes the window.
        if (key == Qt::Key_Escape && !m_search->text().isEmpty()) {
            m_search->clear();
            return true;
        }
        // Enter and Down go on to the rows found.
        if ((enter || key == Qt::Key_Down) && m_model->rowCount() > 0) {
            // Focus moves to the list, keeping its current row if it has one, otherwise taking the
            // first.
            m_list->setFocus();
            if (!m_list->currentIndex().isValid())
                m_list->setCurrentIndex(m_model->index(0, 0));
            return true;
        }
    }
    // All other keys, and every key on other watched objects, go on to QDialog.
    return QDialog::eventFilter(watched, event);
}
