/*
 * Writes a SQLite task database by deleting any old file, creating the schema, and inserting every
 * row through one prepared statement inside one transaction. One seeded generator makes all the
 * choices, so the order of the pick calls fixes the result. Days are written oldest first, and the
 * counts of days and inserted rows are returned.
 */
#include "datagen.h"

#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/schema.h"
#include "store/taskrecord.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <random>
#include <stdexcept>

namespace {

const QStringList kLatin = {
    "Call the bank about the mortgage", "Buy milk, bread and apples", "Prepare the quarterly report",
    "Meeting with Anna at the office", "Fix the kitchen tap", "Send the invoice to the client",
    "Read chapter 4 of the handbook", "Book train tickets to Berlin", "Renew the car insurance",
    "Backup the laptop", "Pay the electricity bill", "Reply to Peter's e-mail",
    "Check the tyre pressure", "Download the new firmware", "Install the printer driver",
    "Think over the garden plan", "Walk in the park", "Dentist appointment"};
const QStringList kCyrillic = {
    "Позвонить в банк насчёт кредита", "Купить молоко и хлеб", "Подготовить квартальный отчёт",
    "Встреча с Анной в офисе", "Починить кран на кухне", "Отправить счёт клиенту",
    "Прочитать четвёртую главу", "Заказать билеты на поезд", "Продлить страховку машины",
    "Сделать резервную копию", "Оплатить электричество", "Ответить Петру на письмо",
    "Проверить давление в шинах", "Обдумать план сада", "Прогулка в парке", "Запись к стоматологу"};
const QStringList kProjects = {"", "Home", "Office", "Дача", "Garden", "Finance", "Здоровье", "Travel"};
const QStringList kDoers = {"", "me", "Anna", "Пётр", "Support", "Ivan Petrov"};
const char *const kWeekdays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};

// Formats minutes since midnight as zero-padded hours and minutes; for example, 545 gives "09:05".
QString hhmm(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

DataSetInfo generateTwentyYears(const QString &programFolder, const QDate &lastDay, int days)
{
    const QString dataDir = programFolder + QStringLiteral("Data");
    QDir().mkpath(dataDir);
    const QString path = dataDir + QStringLiteral("/vexilor.db");
    // Removes the database together with its write-ahead log and shared-memory files, so no
    // leftover log from an earlier database is picked up.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);

    DataSetInfo info;
    const QString connection = QStringLiteral("vexilor-datagen");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        Schema::createMissingTables(db);
        // One transaction for all inserts; in SQLite each insert would otherwise be committed on
        // its own, which is far slower.
        db.transaction();
        QSqlQuery q(db);
        // Takes the columns and one placeholder per column from taskColumns(), so the bound values
        // below must follow that same column order.
        QStringList cols, marks;
        for (const ColumnDef &c : taskColumns()) {
            cols << QString::fromLatin1(c.name);
            marks << QStringLiteral("?");
        }
        q.prepare(QStringLiteral("insert into tasks (%1) values (%2)").arg(cols.join(','), marks.join(',')));

        std::mt19937 rng(20061);
        // pick(n) gives 0 to n-1 and needs n > 0. Each call uses one draw, so adding or reordering
        // picks changes every row after it.
        const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        const auto add = [&](const QDate &date, const QString &time, const QString &task,
                             const QString &remind, const QString &state, const QString &prior,
                             const QString &type, double procent, const QString &project,
                             const QString &doer, const QString &comment) {
            // Values are given by position in taskColumns() order. The task text is cut to 180
            // characters.
            const QVariant values[TaskFieldCount] = {
                DmyDate::toIso(date), time, DmyDate::toIso(date), time, QVariant(),
                task.left(180), procent, remind, QString::fromLatin1(""), project, comment,
                QVariant(), doer, state, prior, type};
            for (int i = 0; i < TaskFieldCount; ++i)
                q.bindValue(i, values[i]);
            if (!q.exec())
                throw std::runtime_error(q.lastError().text().toStdString());
            ++info.rows;
        };

        const QString none = QString::fromLatin1("");
        // d runs from days - 1 down to 0, so the dates go from the oldest day up to lastDay; days
        // = 0 writes nothing. Each day adds 14 to 20 rows (1 + 11 + 0..2 + 2..6).
        for (int d = days - 1; d >= 0; --d) {
            const QDate date = lastDay.addDays(-d);
            ++info.days;
            // QDate::dayOfWeek() is 1 for Monday through 7 for Sunday; % 7 turns Sunday into 0,
            // which matches the table's first entry.
            add(date, QStringLiteral("00:00"),
                QString::fromLatin1(kWeekdays[date.dayOfWeek() % 7]) + QLatin1Char(' ') + DmyDate::toText(date),
                QStringLiteral("!"), none, none, TypeKey::DateMark, 0, none, none, none);
            for (int h = 8; h <= 18; ++h)
                add(date, hhmm(h * 60), QStringLiteral("-- %1:00 --").arg(h, 2, 10, QLatin1Char('0')),
                    QStringLiteral("!"), none, none, TypeKey::TimeMark, 0, none, none, none);
            for (int r = pick(3); r > 0; --r)
                add(date, hhmm(9 * 60 + pick(10) * 60), kCyrillic[pick(int(kCyrillic.size()))] + QStringLiteral(" - День Рождения"),
                    QStringLiteral("!"), none, none, TypeKey::Reminder, 0, none, none, none);
            for (int t = 2 + pick(5); t > 0; --t) {
                const bool cyr = pick(2) == 0;
                const QString text = cyr ? kCyrillic[pick(int(kCyrillic.size()))] : kLatin[pick(int(kLatin.size()))];
                const int state = pick(8); // 0 = none, 1..7
                const int prior = pick(6); // 0 = none, 1..5
                const int type = 1 + pick(46);
                // pick(168) × 5 minutes added to 07:00 gives times from 07:00 to 20:55. Only the
                // last day's rows (d = 0) get "+"; all others get "!".
                add(date, hhmm(7 * 60 + pick(14 * 12) * 5), text, d == 0 ? QStringLiteral("+") : QStringLiteral("!"),
                    state ? RefKey::fromNumber(state) : none, prior ? RefKey::fromNumber(prior) : none,
                    type == 7 ? TypeKey::Memory : RefKey::fromNumber(type),
                    state == 1 || state == 3 ? 100.0 : double(pick(11) * 10),
                    kProjects[pick(int(kProjects.size()))], kDoers[pick(int(kDoers.size()))],
                    pick(4) == 0 ? QStringLiteral("see the notes of %1").arg(DmyDate::toText(date)) : none);
            }
        }
        // A failed commit throws, so callers never get counts for a database that was not written.
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
        db.close();
    }
    // Dropping the named connection lets a later call add it again under the same name.
    QSqlDatabase::removeDatabase(connection);
    return info;
}
