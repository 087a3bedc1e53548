/*
 * Serves the task grid's cells by reading each one from the TaskList at the moment a view asks, so
 * the model keeps no copy of the rows. The one piece of state it holds is m_rows, the count the
 * views were last told. It changes only when the list reports that a reset, insert or remove has
 * finished, so between TaskList's "about to" and "done" signals the views still see the old count,
 * as Qt's begin and end calls require. Each cell is served per role: display text by column, a
 * CellRow for the painter, a tooltip built from the display text, and alignment.
 */
#include "ui/tasktablemodel.h"

#include "app/interfacetexts.h"
#include "store/dmydate.h"
#include "store/tasklist.h"

#include <QCoreApplication>

TaskTableModel::TaskTableModel(TaskList &list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list),
      m_titles{QStringLiteral("TIME"), QStringLiteral("typeName"), QStringLiteral("PROJECT"),
               QStringLiteral("!"), QStringLiteral("@"), QStringLiteral("::"),
               QStringLiteral("TASK"), QStringLiteral("Doer"), QStringLiteral("DATE"),
               QStringLiteral("%"), QStringLiteral("COMMENT")}
{
    // The count is taken once here; after this only the list's finishing signals update it.
    m_rows = m_list.count();
    connect(&m_list, &TaskList::aboutToReset, this, [this] { beginResetModel(); });
    // The new count must be stored before endResetModel, because the views ask rowCount again as
    // soon as that call returns.
    connect(&m_list, &TaskList::reset, this, [this] {
        m_rows = m_list.count();
        endResetModel();
    });
    // Rows come and go one at a time, so each begin call names a single row taken from the list's
    // "about to" signal.
    connect(&m_list, &TaskList::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(&m_list, &TaskList::rowInserted, this, [this] {
        m_rows = m_list.count();
        endInsertRows();
    });
    connect(&m_list, &TaskList::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(&m_list, &TaskList::rowRemoved, this, [this] {
        m_rows = m_list.count();
        endRemoveRows();
    });
    // A change reported outside the count the views know is dropped. Otherwise the whole row,
    // column 0 to Comment, is refreshed.
    connect(&m_list, &TaskList::rowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    });
}

int TaskTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TaskTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaskTableModel::data(const QModelIndex &index, int role) const
{
    // The check goes against m_rows and not the list's live count, so a view never reads a row it
    // has not yet been told about.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= ColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(index.column()) | Qt::AlignVCenter);
    // One record read fills every value the delegate paints, so the same CellRow comes back
    // whichever column is asked.
    if (role == CellRowRole) {
        const TaskRecord r = m_list.recordAt(index.row());
        CellRow row;
        row.stateKey = r.stateKey;
        row.typeKey = r.typeKey;
        row.typeMark = m_list.displayValueOf(r, DisplayField::TypeMark);
        row.priorityName = m_list.displayValueOf(r, DisplayField::PriorityName);
        row.stateName = m_list.displayValueOf(r, DisplayField::StateName);
        row.date = r.date;
        row.time = r.time;
        row.procent = r.procent;
        return QVariant::fromValue(row);
    }
    if (role == Qt::ToolTipRole) {
        // The whole text of a cell that draws text; the delegate shows it only where the cell
        // cuts it. The picture columns draw no text.
        if (!drawsText(index.column()))
            return {};
        // The tooltip is built from DisplayRole so it always matches the cell; an empty text gives
        // no tooltip at all.
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role != Qt::DisplayRole)
        return {};
    // The record is read again on every call; the list's paging decides what that costs.
    const TaskRecord r = m_list.recordAt(index.row());
    switch (index.column()) {
    case Time: return r.time;
    case TypeName: return InterfaceTexts::instance().referenceName(m_list.displayValueOf(r, DisplayField::TypeName));
    case Project: return r.project;
    case PriorityName: return m_list.displayValueOf(r, DisplayField::PriorityName);
    case StateName: return m_list.displayValueOf(r, DisplayField::StateName);
    case TypeMark: return m_list.displayValueOf(r, DisplayField::TypeMark);
    case Task:
        // A row the list marks unreadable shows a fixed translated text in place of its task.
        return m_list.isUnreadable(index.row()) ? tr("<this task cannot be read from the file>") : QVariant(r.task);
    case Doer: return r.doerKey;
    case Date: return DmyDate::toText(r.date);
    // With no percent the cell stays empty; a percent that is set is shown as its number, 0
    // included.
    case Procent: return r.procent ? QVariant(*r.procent) : QVariant();
    case Comment: return r.comment;
    default: return {};
    }
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole) // a title no language file set is one of the program's texts
        return QCoreApplication::translate("TaskTableModel", m_titles[section].toUtf8().constData());
    if (role == Qt::ToolTipRole) {
        // The picture columns' titles are single marks; say what each column shows.
        switch (section) {
        case PriorityName: return tr("Priority");
        case StateName: return tr("State");
        case TypeMark: return tr("Type mark");
        case Procent: return tr("Percent done");
        default: return {};
        }
    }
    return {};
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex &index) const
{
    // Rows are selected whole and never edited in place.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// Only the horizontal part is decided here; data() adds AlignVCenter to it.
Qt::Alignment TaskTableModel::columnAlignment(int column)
{
    switch (column) {
    case Time:
    case TypeMark:
    case Doer:
    case Date:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

bool TaskTableModel::drawsText(int column)
{
    return column != PriorityName && column != StateName && column != TypeMark && column != Procent;
}

void TaskTableModel::setColumnTitle(Column column, const QString &title)
{
    // Only the one header section is announced as changed, so views repaint just that title.
    m_titles[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
