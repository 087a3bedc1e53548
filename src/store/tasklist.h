#pragma once

#include "store/rowidprefetch.h"
#include "store/sqliterows.h"
#include "store/taskrecord.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class ReferenceTable;

// The four read-only fields the list adds to each row, looked up in the reference tables.
enum class DisplayField { TypeMark, TypeName, PriorityName, StateName };

// The live, editable task list over table `tasks`: the rows of one SELECT in its order, a
// current row, and browse / edit / insert states with an edit buffer.
//
// Only the rowids of the result are kept; row contents are read in pages when they are
// first needed and cached. A row that is posted keeps its place until the list is
// refreshed or reopened, even when the new values would sort or filter it elsewhere.
//
// Every post writes one row in its own transaction and is on disk when post() returns.
// Engine errors of commands throw StoreError. Reading never throws: a row whose contents
// cannot be read (a damaged page of the file) reads as empty, is marked unreadable and can
// never be edited or written back, and readFailed() says why.
class TaskList : public QObject
{
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Hook = std::function<void(TaskList &)>;

    // table: "tasks", or "clipbrd" (whose extra KEY column the list leaves empty).
    explicit TaskList(const QString &table = QStringLiteral("tasks"), QObject *parent = nullptr);
    ~TaskList() override;

    void setDatabase(const QSqlDatabase &db);
    void setLookups(const ReferenceTable *types, const ReferenceTable *states,
                    const ReferenceTable *priorities);

    // The statement: a SELECT over the table ("select <columns> from tasks ..."), with
    // parameters bound by position in order of appearance (dates or texts).
    void setStatement(const QString &sql, const QVariantList &params = {});
    const QString &statement() const { return m_sql; }
    // The statement the list runs for setStatement(sql): its rowids, in its order.
    static QByteArray rowidStatementFor(const QString &sql);
    // Rowids read ahead on another connection. The next read of the rows takes them instead
    // of running the statement, if they are of the same statement (one without parameters)
    // and the file has not been written since; otherwise it drops them and reads the file.
    void offerRowids(PrefetchedRowids rows) { m_offer = std::move(rows); }

    // A filter over the rows: the rowids, ascending, of the rows it lets through. While one
    // is set the list holds only the rows of its statement that the filter names, in the
    // statement's order, and asks the filter again at every read of the rows (a refresh after
    // a command, a new statement), so a changed row is shown or left out at once. Rows
    // inserted through the list while it is filtered stay in it until the filter is set
    // again. Setting or clearing a filter reads nothing of the file; the cursor stays on its
    // row when the row is in the new list, and otherwise goes to the nearest row that is.
    using RowFilter = std::function<std::vector<qint64>()>;
    void setRowFilter(RowFilter filter);
    void clearRowFilter();
    bool isFiltered() const { return bool(m_filter); }
    // The rows of the statement, whether the filter lets them through or not.
    int unfilteredCount() const { return m_filter ? int(m_allRowids.size()) : count(); }
    bool inUnfiltered(qint64 rowid) const;

    void open();  // runs the statement; the cursor goes to the first row
    void close(); // posts nothing: call post() first when editing
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    int count() const { return int(m_rowids.size()); }
    bool isEmpty() const { return m_rowids.empty(); }
    int currentIndex() const { return m_current; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int n);
    void setCurrentIndex(int index);

    // Row identity: the rowid of the current row (0 when there is none). A bookmark of a
    // row that is no longer in the list leaves the cursor where it is and returns false.
    qint64 bookmark() const;
    bool gotoBookmark(qint64 rowid);
    qint64 rowidAt(int index) const;
    int indexOfRowid(qint64 rowid) const;

    // Field values of the current row (the edit buffer while editing).
    TaskRecord current() const { return recordAt(m_current); }
    QVariant value(TaskField field) const { return current().value(field); }
    QString text(TaskField field) const { return value(field).toString(); }
    QString displayValue(DisplayField field) const { return displayValueOf(current(), field); }
    void setValue(TaskField field, const QVariant &value); // only while editing
    void setText(TaskField field, const QString &value) { setValue(field, value); }

    // A row by list index, as the grid paints it (the edit buffer for the current row).
    // Never throws; a row that cannot be read comes back empty.
    TaskRecord recordAt(int index) const;
    // The current row as it is stored, before the edit in progress; nullopt for a row not
    // yet written, or one that cannot be read.
    std::optional<TaskRecord> storedCurrent() const;
    // Whether the row's contents could not be read from the file.
    bool isUnreadable(int index) const;
    QString displayValueOf(const TaskRecord &record, DisplayField field) const;

    void insert(); // a new row before the current one; runs the after-insert hook
    void edit();   // on an empty list this inserts instead; refuses an unreadable row
    void post();   // before-post hook, write, after-post hook
    void cancel();
    void remove(); // deletes the current row
    void refresh(); // rereads the rows; the cursor stays on the same row when it still exists
    // A column of a row was written to the table by a statement of its own (the reminder
    // check's flags): the list shows the new value without a refresh, and a row in edit
    // takes it into its edit buffer, keeping every other value the user changed.
    void takeStoredValue(qint64 rowid, TaskField field, const QVariant &value);

    // Nestable suspension of change notifications; the last enableControls() announces a
    // full reset. While suspended no signal is emitted.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    Hook afterInsert;
    Hook beforePost;
    Hook afterPost;

signals:
    // Each change is announced before and after it happens, as item models need.
    void aboutToReset();
    void reset();              // rows, order or count changed wholesale
    void rowAboutToBeInserted(int index);
    void rowInserted(int index);
    void rowAboutToBeRemoved(int index);
    void rowRemoved(int index);
    void rowChanged(int index);
    void currentChanged(int index);
    // Reading rows met an engine error (the statement's rows or a page of contents). The
    // rows read up to then are kept; the others are left out or marked unreadable.
    void readFailed(const QString &engineText) const;

private:
    void requireOpen() const;
    void requireEditing() const;
    void fetchPageAround(int index) const;
    bool fetchRows(const std::vector<qint64> &rowids, QString *error) const;
    void readRowids();
    // Puts the offered rows in place of a read, if they are what the read would give.
    bool takeOffer(std::optional<PrefetchedRowids> offer, sqlite3 *handle,
                   const std::optional<ChangeStamp> &stamp);
    bool rowsAreCurrent() const;
    // Puts the rows the filter lets through from m_allRowids into m_rowids.
    void applyFilter();
    // Moves the cursor to rowid, or to the row nearest its old place (by unfiltered order).
    void placeCursorNear(qint64 rowid, int oldIndex);
    void closeRows();
    void notifyAboutToReset();
    void notifyReset();
    void notifyCurrent();

    QSqlDatabase m_db;
    QString m_table;
    QByteArray m_pageSql;
    QString m_sql;
    QByteArray m_rowidSql;
    QVariantList m_params;
    const ReferenceTable *m_types = nullptr;
    const ReferenceTable *m_states = nullptr;
    const ReferenceTable *m_priorities = nullptr;

    State m_state = State::Inactive;
    std::vector<qint64> m_rowids;
    // While filtered: every row of the statement (m_rowids holds those let through).
    std::vector<qint64> m_allRowids;
    RowFilter m_filter;
    std::vector<qint64> m_pinned; // inserted while filtered
    mutable std::vector<qint64> m_sortedAll; // the rows of the statement by rowid, made when asked
    mutable bool m_sortedValid = false;
    std::optional<ChangeStamp> m_readStamp; // the file as the rows were read
    std::optional<PrefetchedRowids> m_offer;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    TaskRecord m_buffer;
    bool m_insertedUnposted = false; // insert state with a row not yet in the table
    int m_disableCount = 0;

    mutable QHash<qint64, TaskRecord> m_cache;
    mutable QSet<qint64> m_unreadable;
};

// Keeps change notifications suspended for its lifetime, like a mutex locker holds its lock.
class ControlsSuspender
{
public:
    explicit ControlsSuspender(TaskList &list) : m_list(list) { m_list.disableControls(); }
    ~ControlsSuspender() { m_list.enableControls(); }
    ControlsSuspender(const ControlsSuspender &) = delete;
    ControlsSuspender &operator=(const ControlsSuspender &) = delete;

private:
    TaskList &m_list;
};
