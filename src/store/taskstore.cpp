#include "store/taskstore.h"

#include "store/archive.h"

#include "platform/clock.h"
#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/rowio.h"
#include "store/schema.h"
#include "store/statement.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

// The initial statement of the task list; start-up replaces it with the list statement
// a moment later. With nothing bound to its parameters it holds no rows.
const QString kInitialTaskStatement = QStringLiteral(
    "select * from tasks where Date >= :d2 and Date <= :d1 order by Date, Time");

// Texts of fixed-width columns compare without their trailing blanks.
QString trimmedRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}


} // namespace

TaskStore::TaskStore(const Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock),
      m_connectionName(QStringLiteral("vexilor-store-%1").arg(quintptr(this), 0, 16)),
      m_tasks(std::make_unique<TaskList>(QStringLiteral("tasks"))),
      m_clipboard(std::make_unique<TaskList>(QStringLiteral("clipbrd")))
{
    m_tasks->setLookups(&m_types, &m_states, &m_priorities);
    m_tasks->afterInsert = [this](TaskList &list) { afterInsert(list); };
    m_tasks->beforePost = [this](TaskList &list) { beforePost(list); };
    m_tasks->afterPost = [this](TaskList &list) { afterPost(list); };
    for (const TaskList *list : {m_tasks.get(), m_clipboard.get()}) {
        connect(list, &TaskList::readFailed, this, [this](const QString &engineText) {
            if (m_readFailureShown)
                return;
            m_readFailureShown = true;
            emit readFailed(QStringLiteral("Some tasks cannot be read from %1:\n%2\n"
                                           "They are shown empty and are left as they are in the file.")
                                .arg(QDir::toNativeSeparators(databasePath()), engineText));
        });
    }
    const QDate today = m_clock.today();
    m_range.set(today, addDays(1, today));
}

TaskStore::~TaskStore()
{
    try {
        closeStore();
    } catch (const StoreError &) {
        // Nothing can be shown any more; the row being edited stays as it was last posted.
    }
    disconnect();
}

void TaskStore::setProgramFolder(const QString &programFolder)
{
    m_programFolder = programFolder;
}

QString TaskStore::databasePath() const
{
    return m_programFolder + QStringLiteral("Data/vexilor.db");
}

QDate TaskStore::today() const
{
    return m_clock.today();
}

QDateTime TaskStore::now() const
{
    return m_clock.now();
}

void TaskStore::setArchiveDays(int days)
{
    m_archiveDays = std::max(days, 0);
    if (m_connected && m_searchIndex)
        Archive::install(m_db, m_archiveDays > 0);
}

int TaskStore::trimArchive()
{
    if (!m_connected || !m_searchIndex)
        return 0;
    return Archive::trim(m_db, m_clock.now().addDays(-m_archiveDays));
}

QString TaskStore::getTime() const
{
    return m_clock.now().time().toString(QStringLiteral("hh:mm"));
}

void TaskStore::connectDatabase()
{
    const QString path = databasePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw StoreError(QStringLiteral("Cannot create the folder %1").arg(QFileInfo(path).absolutePath()));
    const QFileInfo info(path);
    const bool exists = info.exists();
    const qint64 size = info.size();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    ++m_connectionNumber;
    if (exists) {
        // An existing file is opened for reading and writing only, never created anew.
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        m_db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    } else {
        m_db.setDatabaseName(path);
    }
    if (!m_db.open())
        throw StoreError(m_db.lastError().text());
    // WAL with full synchronisation: every commit is on disk when it returns. A file that is
    // not a database fails here, before anything is written to it.
    Statement::run(m_db, QStringLiteral("PRAGMA busy_timeout = 3000"));
    Statement::run(m_db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Statement::run(m_db, QStringLiteral("PRAGMA synchronous = FULL"));
    // A small page cache: the list's statements walk the whole table either way, so a
    // larger cache only holds pages the kernel holds too (2 MB of the program's memory at
    // the default size, with no rebuild any faster).
    Statement::run(m_db, QStringLiteral("PRAGMA cache_size = -512"));
    reportSchemaChanges(Schema::createMissingTables(m_db), exists, size);
    // Search and the archive are additions: a file that cannot take them still opens.
    m_searchIndex = false;
    try {
        const Schema::IndexChanges added = Schema::createIndexAndArchive(m_db);
        if (added.indexBuilt && exists && size > 0)
            emit notice(tr("The search index of the task file \"%1\" was built.")
                            .arg(QDir::toNativeSeparators(path)));
        Archive::install(m_db, m_archiveDays > 0);
        m_searchIndex = true;
    } catch (const StoreError &e) {
        emit notice(tr("The task file \"%1\" cannot keep a search index and an archive: %2")
                        .arg(QDir::toNativeSeparators(path), e.message()));
    }
    m_tasks->setDatabase(m_db);
    m_clipboard->setDatabase(m_db);
}

void TaskStore::reportSchemaChanges(const Schema::SchemaChanges &changes, bool existed, qint64 size)
{
    const QString file = QDir::toNativeSeparators(databasePath());
    if (!existed) {
        emit notice(tr("Task database \"%1\" not found: a new one was created.").arg(file));
        return;
    }
    if (changes.createdTables.size() == Schema::tableNames().size()) {
        emit notice(size == 0 ? tr("Task database \"%1\" was an empty file: its tables were created.").arg(file)
                              : tr("Task database \"%1\" held no task tables: they were created.").arg(file));
        return;
    }
    if (!changes.createdTables.isEmpty())
        emit notice(tr("Task database \"%1\" lacked the tables %2: they were created.")
                        .arg(file, changes.createdTables.join(QStringLiteral(", "))));
    if (!changes.addedColumns.isEmpty())
        emit notice(tr("Task database \"%1\" lacked the columns %2: they were added, empty in every row.")
                        .arg(file, changes.addedColumns.join(QStringLiteral(", "))));
}

void TaskStore::openStore()
{
    m_readFailureShown = false;
    closeStore();
    disconnect();
    QString failure;
    try {
        connectDatabase();
        m_connected = true;
    } catch (const StoreError &e) {
        failure = e.message();
        disconnect();
    }

    if (!m_connected) {
        // Every query stays closed and the program runs on without tasks. What the user can
        // do about it is said with the error, once.
        QString advice;
        if (QFileInfo::exists(databasePath()))
            advice = tr("\nThe file was left untouched. The task list and the reminders are off until it "
                        "opens: to start with a new, empty task file, move this one out of the Data folder "
                        "(or rename it) and start VexilorPro again.");
        throw StoreError(QStringLiteral("Can not open Database on ") + QString::number(++m_openAttempts)
                         + QStringLiteral(" time ") + QStringLiteral("\n") + databasePath()
                         + QStringLiteral("\n") + failure + advice);
    }

    switchReferenceTables(); // types, states, events
    m_priorities.load(m_db, QStringLiteral("priority"));
    m_clipboard->setStatement(QStringLiteral("select * from clipbrd order by date"));
    m_clipboard->open();
    m_tasks->setStatement(kInitialTaskStatement, {QVariant(), QVariant()});
    m_tasks->open();
}

void TaskStore::switchReferenceTables()
{
    if (!m_connected)
        return;
    const QString prefix = m_language == 1 ? QStringLiteral("ru_") : QStringLiteral("en_");
    m_states.load(m_db, prefix + QStringLiteral("state"));
    m_types.load(m_db, prefix + QStringLiteral("type"));
    m_events.load(m_db, prefix + QStringLiteral("event"));
}

void TaskStore::closeStore()
{
    // A row still being edited is saved, never dropped.
    for (TaskList *list : {m_clipboard.get(), m_tasks.get()}) {
        if (list->isEditing())
            list->post();
    }
    m_clipboard->close();
    m_priorities.clear();
    m_states.clear();
    m_types.clear();
    m_events.clear();
    m_tasks->close();
}

void TaskStore::disconnect()
{
    m_preparedSelects.clear();
    m_tasks->close();
    m_clipboard->close();
    m_tasks->setDatabase(QSqlDatabase());
    m_clipboard->setDatabase(QSqlDatabase());
    m_connected = false;
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
    }
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

std::vector<StoredTask> TaskStore::selectRows(const QString &sql, const QVariantList &params)
{
    if (!m_connected)
        throw StoreError(QStringLiteral("The task store is not open."));
    // The statements asked for again and again (the reminder check's, every two seconds)
    // are prepared once per connection.
    auto prepared = m_preparedSelects.find(sql);
    if (prepared == m_preparedSelects.end()) {
        if (m_preparedSelects.size() >= 16)
            m_preparedSelects.clear();
        const QString rowsSql = RowIo::withColumns(sql, QStringLiteral("rowid, ") + RowIo::columnList());
        prepared = m_preparedSelects.insert(sql, Statement::run(m_db, rowsSql, params));
    } else {
        Statement::rerun(*prepared, params);
    }
    QSqlQuery &q = *prepared;
    std::vector<StoredTask> rows;
    try {
        while (Statement::next(q))
            rows.push_back({q.value(0).toLongLong(), RowIo::readRecord(q, 1)});
    } catch (const StoreError &e) {
        q.finish();
        throw StoreError(QStringLiteral("Cannot read the tasks from %1:\n%2")
                             .arg(QDir::toNativeSeparators(databasePath()), e.message()));
    }
    q.finish(); // no read stays open between two checks
    return rows;
}

int TaskStore::runStatement(const QString &sql, const QVariantList &params)
{
    if (!m_connected)
        throw StoreError(QStringLiteral("The task store is not open."));
    return Statement::run(m_db, sql, params).numRowsAffected();
}

void TaskStore::postRow(const QString &table, const StoredTask &row)
{
    if (!m_connected)
        throw StoreError(QStringLiteral("The task store is not open."));
    TaskRecord record = row.record;
    record.cutToWidths();
    RowIo::writeRow(m_db, table, row.rowid, record);
}

void TaskStore::afterInsert(TaskList &list)
{
    if (!list.value(TaskField::Date).toDate().isValid())
        list.setValue(TaskField::Date, m_range.start());
    if (!list.value(TaskField::Date2).toDate().isValid())
        list.setValue(TaskField::Date2, m_range.end());
    if (!m_pendingTime.isEmpty()) {
        list.setText(TaskField::Time, m_pendingTime);
        list.setText(TaskField::Time2, m_pendingTime);
    } else {
        list.setText(TaskField::Time, getTime());
        list.setText(TaskField::Time2, getTime());
    }
    // Every new task is written at once; the inserting command then edits it further.
    list.post();
    list.edit();
}

void TaskStore::beforePost(TaskList &list)
{
    // A finish never lies before the start: it moves with the start, keeping the duration.
    TaskRecord record = list.current();
    const std::optional<TaskRecord> before = list.storedCurrent();
    if (record.keepFinishAfterStart(before ? &*before : nullptr)) {
        list.setValue(TaskField::Date2, record.date2);
        list.setText(TaskField::Time2, record.time2);
    }
    const QString now = getTime();
    const bool otherMinute = trimmedRight(list.text(TaskField::Time)) != now;
    const QString prior = list.text(TaskField::PriorKey);
    if ((prior == PriorKey::Highest || prior == PriorKey::Hi) && otherMinute)
        list.setText(TaskField::RemindFlag, QStringLiteral("+"));
    if (m_autoRemind && otherMinute
        && trimmedRight(list.text(TaskField::RemindFlag)) != QLatin1String("!"))
        list.setText(TaskField::RemindFlag, QStringLiteral("+"));
}

void TaskStore::afterPost(TaskList &)
{
    const QDate today = m_clock.today();
    m_range.set(today, addDays(1, today));
    m_pendingTime.clear();
}
