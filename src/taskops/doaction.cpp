#include "taskops/doaction.h"

#include "platform/shell.h"
#include "platform/shellrequests.h"
#include "store/refkey.h"
#include "store/taskstore.h"

#include <QProcess>
#include <QUrl>

#include <algorithm>

namespace {

QString encoded(const QString &text, const QByteArray &keep = {})
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// A program is started only when the text names an executable file; anything else is a
// document for the desktop's opener.
bool runProgram(Shell &shell, const QString &target, const QString &comment, DoMode mode)
{
    openOrStart(shell, target, mode == DoMode::Command ? QProcess::splitCommand(comment) : QStringList());
    return true;
}

} // namespace

bool doTask(Shell &shell, const TaskRecord &task, const QString &searchPrefix, DoMode mode)
{
    const QString target = task.task.trimmed();
    if (target.isEmpty())
        return false;
    const QString type = task.typeKey.trimmed();
    if (type == TypeKey::WebSearch.trimmed()) {
        shell.open(searchPrefix + encoded(target));
        return true;
    }
    if (type == TypeKey::WebAddress.trimmed()) {
        shell.open(target);
        return true;
    }
    if (type == TypeKey::Email.trimmed()
        || (type == TypeKey::OutgoingEmail.trimmed() && mode == DoMode::Command)) {
        shell.open(mailtoTarget(target));
        return true;
    }
    if (type == TypeKey::RunProgram.trimmed())
        return runProgram(shell, target, task.comment, mode);
    return false;
}

void doSelectedTasks(TaskStore &store, const TaskContext &context, Shell &shell, const QString &searchPrefix)
{
    TaskList &list = store.tasksQ();
    std::vector<int> indexes;
    auto add = [&](qint64 rowid) {
        const int index = rowid != 0 ? list.indexOfRowid(rowid) : -1;
        if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            indexes.push_back(index);
    };
    for (const qint64 rowid : context.selected)
        add(rowid);
    add(context.current);
    std::sort(indexes.begin(), indexes.end());
    for (const int index : indexes) {
        if (!list.isUnreadable(index))
            doTask(shell, list.recordAt(index), searchPrefix, DoMode::Command);
    }
}
