#include "store/tasklist.h"

#include "store/dmydate.h"
#include "store/referencetable.h"
#include "store/rowio.h"
#include "store/sqliterows.h"
#include "store/statement.h"
#include "store/storeerror.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPageSize = 64;
constexpr int kPageLead = 16;        // rows fetched before the requested one
constexpr qsizetype kCacheLimit = 8192; // rows kept before the cache starts over

} // namespace

TaskList::TaskList(const QString &table, QObject *parent) : QObject(parent), m_table(table)
{
    QStringList pageMarks;
    for (int i = 0; i < kPageSize; ++i)
        pageMarks << QStringLiteral("?");
    m_pageSql = QStringLiteral("select rowid, %1 from %2 where rowid in (%3)")
                    .arg(RowIo::columnList(), m_table, pageMarks.join(QLatin1Char(',')))
                    .toUtf8();
}

TaskList::~TaskList() = default;

void TaskList::setDatabase(const QSqlDatabase &db)
{
    m_db = db;
    m_readStamp.reset();
}

void TaskList::setLookups(const ReferenceTable *types, const ReferenceTable *states,
                          const ReferenceTable *priorities)
{
    m_types = types;
    m_states = states;
    m_priorities = priorities;
}

void TaskList::setStatement(const QString &sql, const QVariantList &params)
{
    // The list keeps only the rowids in the statement's order; the columns are read later,
    // a page at a time, so opening costs one pass over the index and nothing more.
    if (sql == m_sql && params == m_params)
        return;
    m_rowidSql = rowidStatementFor(sql);
    m_sql = sql;
    m_params = params;
    m_readStamp.reset();
}

QByteArray TaskList::rowidStatementFor(const QString &sql)
{
    return RowIo::withColumns(sql, QStringLiteral("rowid")).toUtf8();
}

void TaskList::open()
{
    // Opening a list that already shows this statement's rows of an unchanged file only puts
    // the cursor back on the first row.
    const bool unchanged = m_state == State::Browse && rowsAreCurrent();
    notifyAboutToReset();
    if (!unchanged) {
        closeRows();
        m_state = State::Browse;
        try {
            readRowids();
        } catch (...) {
            m_state = State::Inactive;
            m_rowids.clear();
            notifyReset();
            throw;
        }
    }
    m_current = m_rowids.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rowids.empty();
    notifyReset();
}

void TaskList::close()
{
    if (m_state == State::Inactive)
        return;
    notifyAboutToReset();
    closeRows();
    notifyReset();
}

void TaskList::closeRows()
{
    m_state = State::Inactive;
    m_rowids.clear();
    m_allRowids.clear();
    m_cache.clear();
    m_unreadable.clear();
    m_buffer = {};
    m_insertedUnposted = false;
    m_current = -1;
    m_bof = m_eof = true;
    m_readStamp.reset();
}

bool TaskList::rowsAreCurrent() const
{
    if (!m_readStamp)
        return false;
    const std::optional<ChangeStamp> now = changeStampOf(sqliteHandleOf(m_db));
    return now && *now == *m_readStamp;
}

void TaskList::readRowids()
{
    std::optional<PrefetchedRowids> offer = std::exchange(m_offer, std::nullopt);
    // Nothing written since the last read: the statement would give the same rows, and the
    // cached contents are still right.
    if (rowsAreCurrent())
        return;
    sqlite3 *handle = sqliteHandleOf(m_db);
    // The stamp before the rows: a write after it shows as a change at the next refresh.
    const std::optional<ChangeStamp> stamp = changeStampOf(handle);
    QString failure;
    if (!takeOffer(std::move(offer), handle, stamp)) {
        SqliteRows rows(handle, m_rowidSql, m_params);
        m_rowids.clear(); // keeps its memory for the rows read next
        try {
            while (rows.next())
                m_rowids.push_back(rows.int64(0));
        } catch (const StoreError &e) {
            failure = e.message(); // a damaged page: the rows read until then are the list
        }
    }
    if (m_filter) {
        m_allRowids = std::move(m_rowids);
        m_rowids.clear();
        applyFilter();
    }
    m_cache.clear();
    m_unreadable.clear();
    m_readStamp = failure.isEmpty() ? stamp : std::nullopt;
    if (!failure.isEmpty())
        emit readFailed(failure);
}

bool TaskList::takeOffer(std::optional<PrefetchedRowids> offer, sqlite3 *handle,
                         const std::optional<ChangeStamp> &stamp)
{
    // Outside a transaction everything this connection wrote has been committed, so a file
    // that no connection has written since the offered rows were read holds them still.
    if (!offer || !stamp || offer->sql != m_rowidSql || !m_params.isEmpty() || !handle
        || !sqlite3_get_autocommit(handle) || !offer->fileUnchanged())
        return false;
    m_rowids = std::move(offer->rowids);
    return true;
}

void TaskList::applyFilter()
{
    std::vector<qint64> passed;
    try {
        passed = m_filter();
    } catch (const StoreError &e) {
        // A filter that cannot answer hides nothing: the whole list, and the reason said.
        m_rowids = m_allRowids;
        emit readFailed(e.message());
        return;
    }
    passed.insert(passed.end(), m_pinned.begin(), m_pinned.end());
    m_rowids.clear();
    if (passed.empty())
        return;
    m_rowids.reserve(std::min(passed.size(), m_allRowids.size()));
    // Runs at every keystroke of a search over every row of the statement: the rows that
    // passed are marked in one bit per rowid between the least and the greatest, so each row
    // is a look-up rather than a search. Rowids far apart (a bit array larger than eight
    // bytes per row) are searched in a sorted copy instead.
    const auto [least, greatest] = std::minmax_element(passed.begin(), passed.end());
    const qint64 low = *least;
    const qint64 high = *greatest;
    const quint64 span = quint64(high) - quint64(low); // exact even where high - low overflows
    if (span < 64 * quint64(passed.size() + m_allRowids.size())) {
        std::vector<bool> marked(size_t(span) + 1);
        for (const qint64 rowid : passed)
            marked[size_t(quint64(rowid) - quint64(low))] = true;
        for (const qint64 rowid : m_allRowids) {
            if (rowid >= low && rowid <= high && marked[size_t(quint64(rowid) - quint64(low))])
                m_rowids.push_back(rowid);
        }
        return;
    }
    std::sort(passed.begin(), passed.end());
    for (const qint64 rowid : m_allRowids) {
        if (std::binary_search(passed.begin(), passed.end(), rowid))
            m_rowids.push_back(rowid);
    }
}

bool TaskList::inUnfiltered(qint64 rowid) const
{
    // Asked for many rows at a time (a search's hits), so answered from a sorted copy made
    // once per change of the rows.
    if (!m_sortedValid) {
        const std::vector<qint64> &all = m_filter ? m_allRowids : m_rowids;
        m_sortedAll = all;
        std::sort(m_sortedAll.begin(), m_sortedAll.end());
        m_sortedValid = true;
    }
    return std::binary_search(m_sortedAll.begin(), m_sortedAll.end(), rowid);
}

void TaskList::placeCursorNear(qint64 rowid, int oldIndex)
{
    int index = indexOfRowid(rowid);
    if (index < 0 && rowid != 0 && !m_rowids.empty()) {
        // The nearest row of the new list after the old row's place among all rows.
        const std::vector<qint64> &all = m_filter ? m_allRowids : m_rowids;
        const auto at = std::find(all.begin(), all.end(), rowid);
        if (at != all.end()) {
            std::vector<qint64> later(at, all.end());
            std::sort(later.begin(), later.end());
            for (int i = 0; i < count() && index < 0; ++i) {
                if (std::binary_search(later.begin(), later.end(), m_rowids[size_t(i)]))
                    index = i;
            }
            if (index < 0)
                index = count() - 1;
        }
    }
    if (index < 0)
        index = std::min(oldIndex, count() - 1);
    m_current = index < 0 && !m_rowids.empty() ? 0 : index;
    m_eof = m_rowids.empty();
    m_bof = m_rowids.empty();
}

void TaskList::setRowFilter(RowFilter filter)
{
    requireOpen();
    if (isEditing())
        post();
    const qint64 mark = bookmark();
    const int oldIndex = m_current;
    std::vector<qint64> passed = filter(); // may throw: the list is left as it was
    notifyAboutToReset();
    if (!m_filter)
        m_allRowids = std::move(m_rowids);
    m_filter = [first = std::make_shared<std::optional<std::vector<qint64>>>(std::move(passed)),
                filter = std::move(filter)]() mutable {
        // The rows found just now serve the first use; every later read asks again.
        if (*first)
            return *std::exchange(*first, std::nullopt);
        return filter();
    };
    m_pinned.clear();
    applyFilter();
    placeCursorNear(mark, oldIndex);
    notifyReset();
}

void TaskList::clearRowFilter()
{
    if (!m_filter)
        return;
    if (isEditing())
        post();
    const qint64 mark = bookmark();
    const int oldIndex = m_current;
    notifyAboutToReset();
    m_filter = {};
    m_pinned.clear();
    m_rowids = std::move(m_allRowids);
    m_allRowids.clear();
    placeCursorNear(mark, oldIndex);
    notifyReset();
}

void TaskList::requireOpen() const
{
    if (m_state == State::Inactive)
        throw StoreError(QStringLiteral("The task list is not open."));
}

void TaskList::requireEditing() const
{
    if (!isEditing())
        throw StoreError(QStringLiteral("The task list is not in edit or insert mode."));
}

void TaskList::first()
{
    requireOpen();
    if (isEditing())
        post();
    m_current = m_rowids.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rowids.empty();
    notifyCurrent();
}

void TaskList::last()
{
    requireOpen();
    if (isEditing())
        post();
    m_current = count() - 1;
    m_eof = true;
    m_bof = m_rowids.empty();
    notifyCurrent();
}

void TaskList::next()
{
    requireOpen();
    if (isEditing())
        post();
    if (m_current < count() - 1) {
        ++m_current;
        m_bof = m_eof = false;
        notifyCurrent();
    } else {
        m_eof = true;
    }
}

void TaskList::prior()
{
    requireOpen();
    if (isEditing())
        post();
    if (m_current > 0) {
        --m_current;
        m_bof = m_eof = false;
        notifyCurrent();
    } else {
        m_bof = true;
    }
}

void TaskList::moveBy(int n)
{
    for (; n > 0 && !m_eof; --n)
        next();
    for (; n < 0 && !m_bof; ++n)
        prior();
}

void TaskList::setCurrentIndex(int index)
{
    requireOpen();
    if (m_rowids.empty())
        return;
    index = std::clamp(index, 0, count() - 1);
    if (index == m_current)
        return;
    if (isEditing())
        post();
    m_current = index;
    m_bof = m_eof = false;
    notifyCurrent();
}

qint64 TaskList::bookmark() const
{
    return rowidAt(m_current);
}

bool TaskList::gotoBookmark(qint64 rowid)
{
    const int index = indexOfRowid(rowid);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

qint64 TaskList::rowidAt(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return m_rowids[size_t(index)];
}

int TaskList::indexOfRowid(qint64 rowid) const
{
    if (rowid == 0)
        return -1;
    const auto it = std::find(m_rowids.begin(), m_rowids.end(), rowid);
    return it == m_rowids.end() ? -1 : int(it - m_rowids.begin());
}

void TaskList::setValue(TaskField field, const QVariant &value)
{
    requireEditing();
    m_buffer.setValue(field, value);
}

TaskRecord TaskList::recordAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    if (index == m_current && isEditing())
        return m_buffer;
    const qint64 rowid = m_rowids[size_t(index)];
    auto it = m_cache.constFind(rowid);
    if (it == m_cache.constEnd() && !m_unreadable.contains(rowid)) {
        fetchPageAround(index);
        it = m_cache.constFind(rowid);
        if (it == m_cache.constEnd())
            return {}; // deleted by a statement since the list was read, or unreadable
    }
    return it == m_cache.constEnd() ? TaskRecord() : *it;
}

std::optional<TaskRecord> TaskList::storedCurrent() const
{
    if (m_current < 0 || m_current >= count() || m_insertedUnposted)
        return std::nullopt;
    const qint64 rowid = m_rowids[size_t(m_current)];
    auto it = m_cache.constFind(rowid);
    if (it == m_cache.constEnd()) {
        if (m_unreadable.contains(rowid) || !fetchRows({rowid}, nullptr))
            return std::nullopt;
        it = m_cache.constFind(rowid);
        if (it == m_cache.constEnd())
            return std::nullopt;
    }
    return *it;
}

bool TaskList::isUnreadable(int index) const
{
    if (index < 0 || index >= count() || (index == m_current && isEditing()))
        return false;
    return m_unreadable.contains(m_rowids[size_t(index)]);
}

void TaskList::fetchPageAround(int index) const
{
    if (m_cache.size() > kCacheLimit)
        m_cache.clear();
    const int start = std::max(0, std::min(index - kPageLead, count() - kPageSize));
    const int end = std::min(count(), start + kPageSize);
    std::vector<qint64> page;
    for (int i = start; i < end; ++i) {
        const qint64 rowid = m_rowids[size_t(i)];
        if (rowid != 0 && !m_unreadable.contains(rowid))
            page.push_back(rowid);
    }
    QString error;
    if (fetchRows(page, &error))
        return;
    // Something on the page cannot be read. Each row not read yet is tried on its own, so
    // that only the rows that really sit on a damaged part of the file stay blank.
    for (const qint64 rowid : page) {
        if (!m_cache.contains(rowid) && !fetchRows({rowid}, nullptr))
            m_unreadable.insert(rowid);
    }
    emit readFailed(error);
}

bool TaskList::fetchRows(const std::vector<qint64> &rowids, QString *error) const
{
    QVariantList params;
    for (const qint64 rowid : rowids)
        params << rowid;
    while (params.size() < kPageSize)
        params << qint64(0);
    try {
        SqliteRows rows(sqliteHandleOf(m_db), m_pageSql, params);
        while (rows.next())
            m_cache.insert(rows.int64(0), RowIo::readRecord(rows, 1));
    } catch (const StoreError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

QString TaskList::displayValueOf(const TaskRecord &record, DisplayField field) const
{
    switch (field) {
    case DisplayField::TypeMark: return m_types ? m_types->mark(record.typeKey) : QString();
    case DisplayField::TypeName: return m_types ? m_types->name(record.typeKey) : QString();
    case DisplayField::PriorityName:
        return m_priorities ? m_priorities->name(record.priorKey) : QString();
    case DisplayField::StateName: return m_states ? m_states->name(record.stateKey) : QString();
    }
    return {};
}

void TaskList::insert()
{
    m_sortedValid = false;
    requireOpen();
    if (isEditing())
        post();
    const int index = std::max(m_current, 0);
    if (!controlsDisabled())
        emit rowAboutToBeInserted(index);
    m_rowids.insert(m_rowids.begin() + index, 0);
    m_current = index;
    m_bof = m_eof = false;
    m_buffer = {};
    m_state = State::Insert;
    m_insertedUnposted = true;
    if (!controlsDisabled()) {
        emit rowInserted(index);
        emit currentChanged(index);
    }
    if (afterInsert)
        afterInsert(*this);
}

void TaskList::edit()
{
    requireOpen();
    if (isEditing())
        return;
    if (m_rowids.empty()) {
        insert();
        return;
    }
    const TaskRecord record = recordAt(m_current);
    // A row that could not be read holds no values to edit, and writing the empty buffer
    // back would wipe it.
    if (isUnreadable(m_current))
        throw StoreError(QStringLiteral("This task cannot be read from the file, so it cannot be changed."));
    m_buffer = record;
    m_state = State::Edit;
}

void TaskList::post()
{
    m_sortedValid = false;
    requireEditing();
    if (beforePost)
        beforePost(*this);
    TaskRecord record = m_buffer;
    record.cutToWidths();
    const qint64 rowid = RowIo::writeRow(m_db, m_table,
                                         m_insertedUnposted ? 0 : m_rowids[size_t(m_current)], record);
    m_rowids[size_t(m_current)] = rowid;
    // A row typed into a filtered list stays in it, whatever it holds.
    if (m_insertedUnposted && m_filter)
        m_pinned.push_back(rowid);
    m_insertedUnposted = false;
    m_cache.insert(rowid, record);
    m_buffer = {};
    m_state = State::Browse;
    if (!controlsDisabled())
        emit rowChanged(m_current);
    if (afterPost)
        afterPost(*this);
}

void TaskList::cancel()
{
    if (!isEditing())
        return;
    const int index = m_current;
    if (m_insertedUnposted) {
        if (!controlsDisabled())
            emit rowAboutToBeRemoved(index);
        m_rowids.erase(m_rowids.begin() + index);
        m_insertedUnposted = false;
        m_state = State::Browse;
        m_buffer = {};
        m_current = std::min(index, count() - 1);
        m_eof = m_rowids.empty();
        if (!controlsDisabled()) {
            emit rowRemoved(index);
            emit currentChanged(m_current);
        }
        return;
    }
    m_state = State::Browse;
    m_buffer = {};
    if (!controlsDisabled())
        emit rowChanged(index);
}

void TaskList::remove()
{
    m_sortedValid = false;
    requireOpen();
    if (m_state == State::Insert && m_insertedUnposted) {
        cancel();
        return;
    }
    cancel();
    if (m_rowids.empty())
        throw StoreError(QStringLiteral("Cannot perform this operation on an empty list."));
    const int index = m_current;
    const qint64 rowid = m_rowids[size_t(index)];
    Statement::run(m_db, QStringLiteral("delete from %1 where rowid = ?").arg(m_table), {rowid});
    if (!controlsDisabled())
        emit rowAboutToBeRemoved(index);
    m_rowids.erase(m_rowids.begin() + index);
    std::erase(m_allRowids, rowid);
    m_cache.remove(rowid);
    m_unreadable.remove(rowid);
    m_current = std::min(index, count() - 1);
    m_eof = m_rowids.empty();
    if (!controlsDisabled()) {
        emit rowRemoved(index);
        emit currentChanged(m_current);
    }
}

void TaskList::takeStoredValue(qint64 rowid, TaskField field, const QVariant &value)
{
    auto cached = m_cache.find(rowid);
    if (cached != m_cache.end())
        cached->setValue(field, value);
    const int index = indexOfRowid(rowid);
    if (index < 0)
        return;
    if (index == m_current && m_state == State::Edit)
        m_buffer.setValue(field, value);
    if (!controlsDisabled())
        emit rowChanged(index);
}

void TaskList::refresh()
{
    requireOpen();
    if (isEditing())
        post();
    const qint64 mark = bookmark();
    const int oldIndex = m_current;
    notifyAboutToReset();
    try {
        readRowids();
    } catch (...) {
        notifyReset();
        throw;
    }
    const int index = indexOfRowid(mark);
    m_current = index >= 0 ? index : std::min(oldIndex, count() - 1);
    if (m_current < 0 && !m_rowids.empty())
        m_current = 0;
    m_eof = m_rowids.empty();
    m_bof = m_rowids.empty();
    notifyReset();
}

void TaskList::disableControls()
{
    ++m_disableCount;
}

void TaskList::enableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        notifyAboutToReset();
        notifyReset();
    }
}

void TaskList::notifyAboutToReset()
{
    m_sortedValid = false;
    if (!controlsDisabled())
        emit aboutToReset();
}

void TaskList::notifyReset()
{
    if (controlsDisabled())
        return;
    emit reset();
    emit currentChanged(m_current);
}

void TaskList::notifyCurrent()
{
    if (!controlsDisabled())
        emit currentChanged(m_current);
}
