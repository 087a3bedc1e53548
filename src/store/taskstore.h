#pragma once

#include "store/activerange.h"
#include "store/referencetable.h"
#include "store/schema.h"
#include "store/tasklist.h"

#include <QObject>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>
#include <variant>
#include <vector>

class Clock;

// One row read by a one-off statement: its identity and contents.
struct StoredTask
{
    qint64 rowid = 0;
    TaskRecord record;
};

// The task store: the connection to Data/vexilor.db under the program folder, the live
// task list with its three record hooks, the clipboard list, the reference tables of the
// interface language, and the runner of one-off statements.
class TaskStore : public QObject
{
    Q_OBJECT

public:
    explicit TaskStore(const Clock &clock, QObject *parent = nullptr);
    ~TaskStore() override;

    // programFolder ends in a separator; the tables live in programFolder + "Data".
    void setProgramFolder(const QString &programFolder);
    QString databasePath() const;
    // 1 reads the ru_ reference tables; every other value the en_ ones.
    void setReferenceLanguage(int iLanguage) { m_language = iLanguage; }
    // The setting that lets the pre-save hook arm reminders of every priority.
    void setAutoRemind(bool on) { m_autoRemind = on; }
    // How many days the archive keeps the rows that leave the task list (0: none are kept).
    // Takes effect at once on an open store.
    void setArchiveDays(int days);
    int archiveDays() const { return m_archiveDays; }
    // Whether the file has its search index and archive (a SQLite without full-text search,
    // or a file that could not take them, has neither; the pad said why).
    bool hasSearchIndex() const { return m_searchIndex; }
    // Deletes the archived rows older than the keeping time; returns how many.
    int trimArchive();

    // Opens the connection and every query. A missing database file is created with its
    // tables and reference rows; an existing one is never recreated or overwritten, but
    // gets the tables and columns it lacks (each said in a notice). When the connection
    // cannot be made, every query stays closed and StoreError says why, naming the file.
    void openStore();
    // Posts a row being edited, then closes every query (the connection stays).
    void closeStore();
    void disconnect();
    bool isConnected() const { return m_connected; }

    // Points the state, type and event tables at the reference language and rereads them.
    void switchReferenceTables();

    TaskList &tasksQ() { return *m_tasks; }
    TaskList &clipboardQ() { return *m_clipboard; }
    const ReferenceTable &typeKeyQ() const { return m_types; }
    const ReferenceTable &stateKeyQ() const { return m_states; }
    const ReferenceTable &eventsKeyQ() const { return m_events; }
    const ReferenceTable &priorityKeyQ() const { return m_priorities; }
    ActiveRange &activeRange() { return m_range; }

    // The time handed to the next new task; cleared by every post.
    const QString &pendingTime() const { return m_pendingTime; }
    void setPendingTime(const QString &time) { m_pendingTime = time; }

    // The current wall-clock time as "hh:mm", and today's date.
    QString getTime() const;
    QDate today() const;
    QDateTime now() const;
    static bool isEditing(const TaskList &list) { return list.isEditing(); }

    // A one-off SELECT over one table ("select * from tasks where ..."): every row with its
    // rowid. Parameters bind by position (QDate or QString). Runs no hook. A row that
    // cannot be read throws StoreError: a partial answer is never taken for the whole.
    std::vector<StoredTask> selectRows(const QString &sql, const QVariantList &params = {});
    // A one-off UPDATE or DELETE; returns the number of rows it changed. Runs no hook; the
    // caller refreshes tasksQ afterwards.
    int runStatement(const QString &sql, const QVariantList &params = {});
    // Writes a row read by selectRows back to its table (all sixteen columns, no hook).
    void postRow(const QString &table, const StoredTask &row);

    QSqlDatabase database() const { return m_db; }
    // Counts the connections made: what was set up on the connection (temporary tables and
    // triggers) is gone once this changes.
    int connectionNumber() const { return m_connectionNumber; }

signals:
    // A line for the message pad: what opening the store changed in the file.
    void notice(const QString &line);
    // The task list met rows it cannot read; said once for each opening of the store.
    void readFailed(const QString &message);

private:
    void connectDatabase();
    void reportSchemaChanges(const Schema::SchemaChanges &changes, bool existed, qint64 size);
    void installHooks();
    void afterInsert(TaskList &list);
    void beforePost(TaskList &list);
    void afterPost(TaskList &list);

    const Clock &m_clock;
    QString m_programFolder;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_connected = false;
    int m_language = 0;
    bool m_autoRemind = true;
    int m_archiveDays = 365;
    bool m_searchIndex = false;
    int m_openAttempts = 0;
    int m_connectionNumber = 0;
    bool m_readFailureShown = false;
    QString m_pendingTime;
    QHash<QString, QSqlQuery> m_preparedSelects; // by statement; of the current connection
    ActiveRange m_range;
    ReferenceTable m_types, m_states, m_events, m_priorities;
    std::unique_ptr<TaskList> m_tasks;
    std::unique_ptr<TaskList> m_clipboard;
};
