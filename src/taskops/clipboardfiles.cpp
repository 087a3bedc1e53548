/*
 * Moves tasks between the live task list (store.tasksQ()), the clipboard table clipbrd
 * (store.clipboardQ()) and INI-like task files. Copy empties clipbrd and fills it from the
 * context's rows. Paste turns every clipboard row into a new task on the context's range, so clone
 * is a copy followed by a paste, and it replaces whatever the clipboard held before. A file is
 * written by taskFileBytes, located by taskFilePath, parsed by readTaskFile into TaskFileEntry
 * values and inserted by loadTasks; the TaskFileContents and TaskLoadReport they produce feed
 * taskLoadMessage. Each command returns a SelectionAfter with an empty selection and the row the
 * cursor should end on.
 */
#include "taskops/clipboardfiles.h"

#include "common/textdecode.h"
#include "store/refkey.h"
#include "store/taskstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <algorithm>

namespace {

// A RefKey from a task file's value: right-aligned in ten characters, or empty.
QString keyFromFile(const QString &value)
{
    // Pads on the left to RefKey::Width, so with a width of ten the value "3" becomes nine spaces
    // followed by "3", the form the key tables hold. A blank value stays empty instead of becoming
    // all spaces.
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QString() : trimmed.rightJustified(RefKey::Width, QLatin1Char(' '));
}

} // namespace

SelectionAfter copyTasks(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    TaskList &clipboard = store.clipboardQ();
    // The table is emptied and the list refreshed before anything is added, so the clipboard holds
    // only this copy.
    store.runStatement(QStringLiteral("delete from clipbrd"));
    clipboard.refresh();
    for (const qint64 rowid : context.rows()) {
        const int index = list.indexOfRowid(rowid);
        // A rowid no longer in the list, or a row the list cannot read, is skipped, and the
        // remaining rows are still copied.
        if (index < 0 || list.isUnreadable(index))
            continue;
        const TaskRecord record = list.recordAt(index);
        clipboard.insert();
        // Every TaskField is carried here, whereas paste picks only some fields.
        for (int f = 0; f < TaskFieldCount; ++f)
            clipboard.setValue(TaskField(f), record.value(TaskField(f)));
        clipboard.post();
    }
    // Refreshed again so the clipboard list shows the rows just posted.
    clipboard.refresh();
    return {{}, list.bookmark()};
}

SelectionAfter pasteTasks(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    TaskList &clipboard = store.clipboardQ();
    // Refreshed first so that rows written to clipbrd since the last read are seen, such as those
    // copyTasks writes just before this inside cloneTasks.
    clipboard.refresh();
    // Stays on the list's current row when the clipboard is empty, so an empty paste leaves the
    // cursor where it was.
    qint64 last = list.bookmark();
    for (int i = 0; i < clipboard.count(); ++i) {
        const TaskRecord source = clipboard.recordAt(i);
        // The clock is read for each row, so in a long paste every blank-time row gets the moment
        // it was inserted.
        const QString now = store.getTime();
        list.insert();
        for (const TaskField field : {TaskField::Task, TaskField::PriorKey, TaskField::TypeKey, TaskField::StateKey,
                                      TaskField::DoerKey, TaskField::Comment, TaskField::Project,
                                      TaskField::RemindFlag, TaskField::DoFlag, TaskField::Duration,
                                      TaskField::Procent, TaskField::Cost, TaskField::Time2})
            list.setValue(field, source.value(field));
        // A time made only of spaces counts as none.
        list.setText(TaskField::Time, source.time.trimmed().isEmpty() ? now : source.time);
        // The dates come from the range, never from the clipboard row: a copied task pasted onto
        // the range 3..5 is dated from 3 to 5.
        list.setValue(TaskField::Date, context.rangeStart);
        list.setValue(TaskField::Date2, context.rangeEnd);
        list.post();
        last = list.bookmark();
    }
    return {{}, last};
}

SelectionAfter cloneTasks(TaskStore &store, const TaskContext &context)
{
    // This overwrites the clipboard's earlier contents, and the copy's returned selection is
    // dropped in favour of the paste's.
    copyTasks(store, context);
    return pasteTasks(store, context);
}

SelectionAfter insertFromClipboard(TaskStore &store, const TaskContext &, const QString &text)
{
    TaskList &list = store.tasksQ();
    list.insert();
    if (!text.isEmpty())
        list.setText(TaskField::Task, text.left(columnDef(TaskField::Task).width));
    list.post();
    return {{}, list.bookmark()};
}

QByteArray taskFileBytes(const std::vector<TaskRecord> &tasks)
{
    // A lone carriage return is the separator line; every line ends in CR LF.
    static const QByteArray separator("\r\r\n");
    // For two tasks the head is "[Head]\r\nNum=2\r\n" followed by the separator; each task then
    // adds "[TaskN]\r\n", five key lines and another separator.
    QByteArray bytes = "[Head]\r\nNum=" + QByteArray::number(qsizetype(tasks.size())) + "\r\n" + separator;
    int number = 0;
    for (const TaskRecord &task : tasks) {
        const auto line = [&bytes](const char *key, const QString &value) {
            bytes += key;
            bytes += value.toUtf8();
            bytes += "\r\n";
        };
        bytes += "[Task" + QByteArray::number(++number) + "]\r\n";
        // A line break in the text would end the value: only its first line travels.
        line("Task=", task.task.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')));
        line("Time=", task.time);
        // Keys are written trimmed ("3", not the padded form), and keyFromFile pads them back when
        // the file is read.
        line("Statekey=", task.stateKey.trimmed());
        line("Typekey=", task.typeKey.trimmed());
        line("Prior_key=", task.priorKey.trimmed());
        bytes += separator;
    }
    return bytes;
}

QString taskFilePath(const QString &tasksFolder, const QString &chosen, bool load)
{
    // Only the last path component counts: "sub/notes" and "notes" both give "notes", and a path
    // ending in a slash gives an empty name.
    QString name = QFileInfo(chosen).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // tasksFolder is joined as it is, so it must already end with a separator.
    const QString exact = tasksFolder + name;
    // For Load, an existing file with exactly the chosen name wins, so a file called "notes" is
    // taken before the fallback "notes.ini".
    if (load && QFileInfo(exact).isFile())
        return exact;
    // A trailing dot gets the suffix alone ("notes." gives "notes.ini"), while a name that already
    // has an extension, such as "notes.txt", is kept.
    if (name.endsWith(QLatin1Char('.')))
        name += QLatin1String(TaskFileSuffix);
    else if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QLatin1String(TaskFileSuffix);
    return tasksFolder + name;
}

TaskFileContents readTaskFile(const QString &path)
{
    TaskFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.refusal = QCoreApplication::translate("TaskFiles", "The task file \"%1\" cannot be read: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString());
        return contents;
    }
    const auto notATaskFile = [&] {
        contents.refusal = QCoreApplication::translate("TaskFiles", "\"%1\" is not a task file: nothing was loaded.")
                               .arg(QDir::toNativeSeparators(path));
        return contents;
    };
    // peek does not move the read position, so the line loop below still starts at the file's
    // first byte.
    if (file.peek(64 * 1024).contains('\0'))
        return notATaskFile();

    // Sections and keys by lower-case name; the first value of a key counts. A line is read
    // up to its first 64 KiB: a value that long is cut in any case.
    constexpr qint64 maxLine = 64 * 1024;
    QHash<QString, QHash<QString, QString>> sections;
    QHash<QString, QString> *section = nullptr;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine(maxLine + 1);
        // A chunk this long with no newline is the start of an over-long line; the inner loop
        // drains the rest of it so that the next read begins on a new line.
        if (bytes.size() > maxLine && !bytes.endsWith('\n')) {
            // The rest of the line is passed over (its value is longer than any field).
            while (!file.atEnd() && !file.readLine(maxLine + 1).endsWith('\n')) {
            }
        }
        // Each line is decoded on its own, as UTF-8 or Windows-1251, and trimmed, so indented
        // lines and CR LF endings read alike.
        const QString line = decodeUtf8OrCp1251(bytes).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A section opened twice under any case continues the same hash, so "[TASK1]" and
            // "[task1]" merge.
            section = &sections[line.mid(1, line.size() - 2).trimmed().toLower()];
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines before the first section, and lines with no '=' or with an empty key, are ignored.
        if (!section || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        // The first value of a key stays; later duplicates in the same section are dropped.
        if (!section->contains(key))
            section->insert(key, line.mid(equals + 1).trimmed());
    }
    const bool hasHead = sections.contains(QStringLiteral("head"));
    if (!hasHead && !sections.contains(QStringLiteral("task1")))
        return notATaskFile();

    bool ok = false;
    const int num = sections.value(QStringLiteral("head")).value(QStringLiteral("num")).toInt(&ok);
    const int count = ok ? num : 1;
    const int taskWidth = columnDef(TaskField::Task).width;
    const auto entry = [&](const QHash<QString, QString> &values) {
        QString task = values.value(QStringLiteral("task"));
        if (task.size() > taskWidth) {
            task.truncate(taskWidth);
            ++contents.cutTexts;
        }
        return TaskFileEntry{task, values.value(QStringLiteral("time")),
                             keyFromFile(values.value(QStringLiteral("statekey"))),
                             keyFromFile(values.value(QStringLiteral("typekey"))),
                             keyFromFile(values.value(QStringLiteral("prior_key")))};
    };
    // With a count below 2, only section Task1 is read.
    if (count < 2) {
        contents.entries.push_back(entry(sections.value(QStringLiteral("task1"))));
        return contents;
    }
    // The sections "Task1" .. "Task<Num>" that the file has, in their order.
    std::vector<int> present;
    // QHash keeps no order, so the numbers are gathered first and sorted afterwards.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("task")))
            continue;
        bool isNumber = false;
        const int i = it.key().mid(4).toInt(&isNumber);
        // Comparing against the re-formatted name rejects spellings such as "task01" that parse to
        // a number already taken. Numbers above Num are ignored, so with Num=3 a section Task7 is
        // skipped.
        if (isNumber && i >= 1 && i <= count && it.key() == QStringLiteral("task%1").arg(i))
            present.push_back(i);
    }
    std::sort(present.begin(), present.end());
    // When there are more sections than MaxTasksPerFile, the lowest-numbered ones are kept and the
    // rest are counted in notRead.
    if (present.size() > size_t(MaxTasksPerFile)) {
        contents.notRead = int(present.size()) - MaxTasksPerFile;
        present.resize(size_t(MaxTasksPerFile));
    }
    contents.entries.reserve(present.size());
    for (const int i : present)
        contents.entries.push_back(entry(sections.value(QStringLiteral("task%1").arg(i))));
    return contents;
}

std::vector<TaskRecord> tasksToStore(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    std::vector<TaskRecord> tasks;
    for (const qint64 rowid : context.rows()) {
        const int index = list.indexOfRowid(rowid);
        // Rowids no longer in the list are skipped.
        if (index >= 0)
            tasks.push_back(list.recordAt(index));
    }
    return tasks;
}

SelectionAfter loadTasks(TaskStore &store, const TaskContext &, const std::vector<TaskFileEntry> &entries,
                         TaskLoadReport *report, const std::function<bool(int loaded)> &progress)
{
    TaskLoadReport done;
    // A key its table does not have, or that is not a number at all, is stored empty, as a
    // missing one is.
    const auto checkedKey = [&done](const QString &key, const ReferenceTable &table) {
        // A key passes unchecked when its table is not open.
        if (key.isEmpty() || !table.isOpen() || table.contains(key))
            return key;
        ++done.invalidValues;
        return QString();
    };
    const auto checkedTime = [&done](const QString &time) {
        // "09:30" passes, while "9:30" (too short) and "25:00" are stored empty.
        if (time.isEmpty() || (time.size() == 5 && QTime::fromString(time, QStringLiteral("hh:mm")).isValid()))
            return time;
        ++done.invalidValues;
        return QString();
    };
    TaskList &list = store.tasksQ();
    for (const TaskFileEntry &entry : entries) {
        // Asked before the next insert whenever the count is a positive multiple of 250: with 600
        // entries, at 250 and at 500. A false answer at 500 keeps those 500 rows.
        if (progress && done.loaded % 250 == 0 && done.loaded > 0 && !progress(done.loaded)) {
            done.cancelled = true;
            break;
        }
        list.insert();
        list.setText(TaskField::Task, entry.task);
        list.setText(TaskField::Time, checkedTime(entry.time));
        list.setText(TaskField::StateKey, checkedKey(entry.stateKey, store.stateKeyQ()));
        list.setText(TaskField::PriorKey, checkedKey(entry.priorKey, store.priorityKeyQ()));
        list.setText(TaskField::TypeKey, checkedKey(entry.typeKey, store.typeKeyQ()));
        list.post();
        ++done.loaded;
    }
    // report is optional and is filled whether or not the load was cancelled.
    if (report)
        *report = done;
    return {{}, list.bookmark()};
}

QString taskLoadMessage(const QString &path, const TaskFileContents &file, const TaskLoadReport &report)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("TaskFiles", text); };
    QStringList parts;
    // Each problem adds one line, in this order, under a heading that names the file; a load with
    // no problems gives an empty message.
    if (report.cancelled)
        parts << tr("The load was stopped: %1 of %2 tasks were loaded.").arg(report.loaded).arg(file.entries.size());
    if (file.notRead > 0)
        parts << tr("%1 tasks beyond the first %2 were not read.").arg(file.notRead).arg(MaxTasksPerFile);
    if (file.cutTexts > 0)
        parts << tr("%1 texts longer than their field were cut.").arg(file.cutTexts);
    if (report.invalidValues > 0)
        parts << tr("%1 keys or times that are not valid were stored empty.").arg(report.invalidValues);
    if (parts.isEmpty())
        return {};
    return tr("Task file \"%1\":").arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') + parts.join(QLatin1Char('\n'));
}
