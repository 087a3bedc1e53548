/*
 * Checks how the task list's select statement is built. A fixed head is followed by one exclusion
 * clause per set hide flag, in the order of HideFlagTable, and then the order text of the chosen
 * order mode. Further checks cover the two view presets, how order modes are numbered and fall
 * back, the order menu's layout, and which flags have settings keys. RowIo::withColumns, which
 * swaps a statement's column list, is tested on its own. Finally the built texts run on an
 * in-memory SQLite table to show they are valid SQL and drop the expected rows.
 */
#include "store/refkey.h"
#include "store/rowio.h"
#include "store/storeerror.h"
#include "tasklist/taskquery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Every built statement starts with exactly this text, including the double blank after "where".
// The type exclusion in it applies whatever flags are set, which is why the "hidden" row never
// appears below.
const QString Head = QStringLiteral(
    "select Date, Date2, Task, Time, Time2, Duration, Procent, Cost, Remindflag, Doflag, "
    "Project, DoerKey, StateKey, TypeKey, Prior_key, Comment from tasks where  TypeKey <> '         7'");

} // namespace

class TestTaskQuery : public QObject
{
    Q_OBJECT

private slots:
    void viewStatements_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("text");
        // The easy view adds four clauses, two on StateKey and two on Typekey, before the order
        // text of mode 1.
        QTest::newRow("easy") << int(ViewMode::Easy)
                              << Head + QStringLiteral(
                                     " and StateKey <> '         1' and StateKey <> '         3'"
                                     " and Typekey <> '         6' and Typekey <> '         1'"
                                     " order by Date, Time");
        // The detail view sets no flag, so only the head and the order follow.
        QTest::newRow("detail") << int(ViewMode::Detail) << Head + QStringLiteral(" order by Date, Time");
    }
    void viewStatements()
    {
        QFETCH(int, view);
        QFETCH(QString, text);
        QCOMPARE(buildTaskQueryText(viewPreset(ViewMode(view)), orderModeInfo(1).orderText), text);
    }

    // The list's statements get their column list replaced up to the first "from" that
    // stands alone as a word.
    void withColumns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("result"); // empty: refused
        // The text between "select" and the first stand-alone "from" is replaced by the given
        // columns, and everything from "from" on stays unchanged.
        QTest::newRow("plain") << "select Task, Date from tasks where Date > 1 order by Date"
                               << "select rowid from tasks where Date > 1 order by Date";
        // The keyword is found case-insensitively, but the result always starts with a lowercase
        // "select", and the tab after FROM is kept.
        QTest::newRow("case and tabs") << "SELECT a\tFROM\ttasks" << "select rowid\tFROM\ttasks";
        // "afrom" and "fromb" contain "from" only as part of a word, so the cut happens at the
        // later stand-alone "from".
        QTest::newRow("word containing from") << "select afrom, fromb from tasks"
                                              << "select rowid from tasks";
        // Rows with an empty expected result must throw StoreError; a "from" with nothing after
        // it, a statement without select, and an empty text are each refused.
        QTest::newRow("from at the end") << "select a from" << "";
        QTest::newRow("no select") << "update tasks set a = 1 from x" << "";
        QTest::newRow("empty") << "" << "";
    }
    void withColumns()
    {
        QFETCH(QString, sql);
        QFETCH(QString, result);
        if (result.isEmpty()) {
            // A refused statement must throw rather than return some text, so the empty result
            // column here stands for an exception.
            QVERIFY_THROWS_EXCEPTION(StoreError, RowIo::withColumns(sql, QStringLiteral("rowid")));
            return;
        }
        QCOMPARE(RowIo::withColumns(sql, QStringLiteral("rowid")), result);
    }

    void presets()
    {
        HideFlags easy;
        // The easy view hides exactly these four: done, undone, time marks and reminders.
        easy.fHideDone = easy.fHideUndone = easy.fHideTimeMarks = easy.fHideReminders = true;
        QCOMPARE(viewPreset(ViewMode::Easy), easy);
        // A default HideFlags has every flag false, which is what the detail view returns.
        QCOMPARE(viewPreset(ViewMode::Detail), HideFlags());
    }

    // Each flag alone adds exactly its clause; an empty key leaves nothing between the quotes.
    void singleFlags_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("clause");
        // Entry i here is the clause for HideFlagTable entry i. Positions 3 and 5 compare their
        // column with the empty text rather than a padded key.
        const char *clauses[] = {
            " and StateKey <> '         1'", " and StateKey <> '         3'",
            " and StateKey <> '         2'", " and StateKey <> ''",
            " and Prior_key <> '         2'", " and Prior_key <> ''",
            " and Prior_key <> '         1'", " and Prior_key <> '         3'",
            " and Typekey <> '         6'", " and Typekey <> '        15'",
            " and Typekey <> '         1'", " and Typekey <> '        18'",
        };
        for (int i = 0; i < 12; ++i)
            QTest::newRow(HideFlagTable[std::size_t(i)].name) << i << QString::fromLatin1(clauses[i]);
    }
    void singleFlags()
    {
        QFETCH(int, position);
        QFETCH(QString, clause);
        HideFlags flags;
        // Sets the one flag through the table's pointer to member, so the test follows whatever
        // field each table entry points at.
        flags.*HideFlagTable[std::size_t(position)].flag = true;
        QCOMPARE(buildTaskQueryText(flags, QStringLiteral("Date, Time")),
                 Head + clause + QStringLiteral(" order by Date, Time"));
    }

    // All flags set: the clauses follow the table's order, whatever order the struct has.
    void allFlagsInTableOrder()
    {
        HideFlags flags;
        // Setting every flag must give all twelve clauses in table order. The order text here also
        // shows that any order string is passed through as given.
        for (const HideFlagInfo &info : HideFlagTable)
            flags.*info.flag = true;
        QCOMPARE(buildTaskQueryText(flags, QStringLiteral("Date, TypeKey, Time")),
                 Head + QStringLiteral(
                     " and StateKey <> '         1' and StateKey <> '         3'"
                     " and StateKey <> '         2' and StateKey <> ''"
                     " and Prior_key <> '         2' and Prior_key <> ''"
                     " and Prior_key <> '         1' and Prior_key <> '         3'"
                     " and Typekey <> '         6' and Typekey <> '        15'"
                     " and Typekey <> '         1' and Typekey <> '        18'"
                     " order by Date, TypeKey, Time"));
    }

    void settingsKeys()
    {
        QStringList withKey;
        for (const HideFlagInfo &info : HideFlagTable) {
            // Only entries marked with a settings key are listed, in table order; eight of the
            // table's names qualify, and the remaining ones, such as the time-mark and
            // reminder-type flags, have none.
            if (info.hasSettingsKey)
                withKey << QString::fromLatin1(info.name);
        }
        QCOMPARE(withKey, QStringList({"fHideDone", "fHideUndone", "fHideMute", "fHideNormalState",
                                       "fHideLow", "fHideJokes", "fHideReminders", "fHideTips"}));
    }

    void orderModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("orderText");
        // Each row gives the menu caption and the order text for a mode. Every order text ends in
        // Time except where Time is already present.
        QTest::newRow("1") << 1 << "Date, Time" << "Date, Time";
        QTest::newRow("2") << 2 << "Date, Project" << "Date, Project, Time";
        QTest::newRow("3") << 3 << "Project, Date" << "Project, Date, Time";
        QTest::newRow("4") << 4 << "Date, State and Time" << "Date, StateKey, Project, Prior_Key, TypeKey, Time";
        QTest::newRow("5") << 5 << "Date, Priority and Time" << "Date, Prior_Key, Project, TypeKey, Time";
        QTest::newRow("6") << 6 << "Date And Doer" << "Date, DoerKey, Time";
        QTest::newRow("7") << 7 << "Date, TaskType" << "Date, TypeKey, Time";
        // Modes outside 1 to 7 fall back to mode 1: for example, 8 normalizes to 1, and
        // orderModeInfo(8) gives the "Date, Time" caption and order.
        QTest::newRow("0 falls back to 1") << 0 << "Date, Time" << "Date, Time";
        QTest::newRow("8 falls back to 1") << 8 << "Date, Time" << "Date, Time";
        QTest::newRow("negative falls back to 1") << -5 << "Date, Time" << "Date, Time";
    }
    void orderModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, orderText);
        const OrderModeInfo &info = orderModeInfo(mode);
        QCOMPARE(QString::fromLatin1(info.caption), caption);
        QCOMPARE(QString::fromLatin1(info.orderText), orderText);
        // The info's number must be the normalized mode, so a fallback lookup reports 1, not the
        // number asked for.
        QCOMPARE(info.number, normalizedOrderMode(mode));
        QCOMPARE(normalizedOrderMode(mode), (mode >= 1 && mode <= 7) ? mode : 1);
    }

    void menuLayout()
    {
        QStringList items;
        // OrderMenuSeparator marks a separator among the mode numbers; the menu shows mode 7
        // before mode 6 and places mode 3 alone after the separator.
        for (int mode : OrderMenuLayout)
            items << (mode == OrderMenuSeparator ? QStringLiteral("-") : QString::fromLatin1(orderModeInfo(mode).caption));
        QCOMPARE(items, QStringList({"Date, Time", "Date, Project", "Date, State and Time",
                                     "Date, Priority and Time", "Date, TaskType", "Date And Doer", "-",
                                     "Project, Date"}));
    }

    // The built statements run on SQLite over a table with the task columns, so the texts
    // are valid SQL and exclude exactly the rows each view means to.
    void statementsRunOnSqlite()
    {
        {
            // The named connection lives in this inner block so that db and the queries are gone
            // before removeDatabase runs; Qt warns when a connection is removed while still in
            // use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tq"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The key columns use COLLATE RTRIM, so trailing blanks are ignored in comparisons,
            // and a key of ten blanks equals the empty text.
            QVERIFY2(q.exec(QStringLiteral(
                         "create table tasks (DATE TEXT, TIME TEXT COLLATE RTRIM, DATE2 TEXT, TIME2 TEXT COLLATE RTRIM,"
                         " DURATION REAL, TASK TEXT COLLATE RTRIM, PROCENT REAL, REMINDFLAG TEXT COLLATE RTRIM,"
                         " DOFLAG TEXT COLLATE RTRIM, PROJECT TEXT COLLATE RTRIM, COMMENT TEXT COLLATE RTRIM,"
                         " COST REAL, DOERKEY TEXT COLLATE RTRIM, STATEKEY TEXT COLLATE RTRIM,"
                         " PRIOR_KEY TEXT COLLATE RTRIM, TYPEKEY TEXT COLLATE RTRIM)")),
                     qPrintable(q.lastError().text()));
            struct Row { const char *task; const char *date; const char *time; QString state; QString type; };
            // Ten rows: one per state and per hidden type, an older date, one row of the
            // never-listed type, and one whose state is ten blanks.
            const Row rows[] = {
                {"old", "2021-03-01", "08:00", StateKey::None, TypeKey::None},
                {"done", "2026-03-10", "09:00", StateKey::Done, TypeKey::None},
                {"undone", "2026-03-10", "09:30", StateKey::Undone, TypeKey::None},
                {"mute", "2026-03-10", "10:00", StateKey::Mute, TypeKey::None},
                {"reminder", "2026-03-10", "11:00", StateKey::None, TypeKey::Reminder},
                {"timemark", "2026-03-10", "12:00", StateKey::None, TypeKey::TimeMark},
                {"joke", "2026-03-10", "13:00", StateKey::None, TypeKey::Joke},
                {"tip", "2026-03-10", "14:00", StateKey::None, TypeKey::Tip},
                {"hidden", "2026-03-11", "23:00", StateKey::None, TypeKey::NeverListed},
                {"latest", "2026-03-11", "15:00", QString(10, QLatin1Char(' ')), TypeKey::None},
            };
            // The store keeps "no key" as the empty text, never NULL (NULL <> '...' is not true).
            const auto text = [](const QString &key) { return key.isNull() ? QStringLiteral("") : key; };
            // PRIOR_KEY is stored as the empty text so that the priority clauses compare against a
            // value rather than NULL.
            QVERIFY(q.prepare(QStringLiteral("insert into tasks (TASK, DATE, TIME, STATEKEY, TYPEKEY, PRIOR_KEY)"
                                             " values (?, ?, ?, ?, ?, '')")));
            for (const Row &row : rows) {
                q.addBindValue(QString::fromLatin1(row.task));
                q.addBindValue(QString::fromLatin1(row.date));
                q.addBindValue(QString::fromLatin1(row.time));
                q.addBindValue(text(row.state));
                q.addBindValue(text(row.type));
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }

            // A failed statement returns its error text as a one-item list, so the mismatch shows
            // up in the QCOMPARE output instead of stopping the test.
            const auto tasks = [&](const QString &statement) {
                QStringList out;
                QSqlQuery select(db);
                if (!select.exec(statement))
                    return QStringList{select.lastError().text()};
                while (select.next())
                    out << select.value(QStringLiteral("Task")).toString();
                return out;
            };
            // Detail keeps every row except "hidden", ordered by Date and then Time, so "old" from
            // 2021 comes first and "latest" from 2026-03-11 comes last.
            QCOMPARE(tasks(buildTaskQueryText(viewPreset(ViewMode::Detail), orderModeInfo(1).orderText)),
                     QStringList({"old", "done", "undone", "mute", "reminder", "timemark", "joke", "tip", "latest"}));
            // Easy drops "done", "undone", "reminder" and "timemark", keeping "old", "mute",
            // "joke", "tip" and "latest" in date and time order.
            QCOMPARE(tasks(buildTaskQueryText(viewPreset(ViewMode::Easy), orderModeInfo(1).orderText)),
                     QStringList({"old", "mute", "joke", "tip", "latest"}));
            // Every order text is valid SQL over the task columns.
            for (const OrderModeInfo &mode : OrderModes)
                QCOMPARE(tasks(buildTaskQueryText(HideFlags(), QString::fromLatin1(mode.orderText))).size(), 9);
            // Ten blanks compare equal to the empty key, so "hide normal state" hides both.
            HideFlags normal;
            normal.fHideNormalState = true;
            // With only this flag set, both the empty state and the ten-blank state are hidden,
            // leaving the three rows with a real state in time order.
            QCOMPARE(tasks(buildTaskQueryText(normal, orderModeInfo(1).orderText)),
                     QStringList({"done", "undone", "mute"}));
        }
        // Called outside the block, after every object that used the connection has been
        // destroyed.
        QSqlDatabase::removeDatabase(QStringLiteral("tq"));
    }
};

// No widget is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestTaskQuery)
#include "tst_taskquery.moc"
