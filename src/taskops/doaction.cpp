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

// What may be opened with no one watching: a web page or a new e-mail. Any other text is a
// local file, or an address of another kind, for the user's own Do.
bool openedUnattended(const QString &target)
{
    return isWebAddress(target) || target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

DoOutcome openTarget(Shell &shell, const QString &target, DoMode mode)
{
    if (mode == DoMode::Automatic && !openedUnattended(target))
        return DoOutcome::Held;
    shell.open(target);
    return DoOutcome::Asked;
}

} // namespace

DoOutcome doTask(Shell &shell, const TaskRecord &task, const QString &searchPrefix, DoMode mode)
{
    const QString target = task.task.trimmed();
    if (target.isEmpty())
        return DoOutcome::Nothing;
    const QString type = task.typeKey.trimmed();
    if (type == TypeKey::WebSearch.trimmed())
        return openTarget(shell, searchPrefix + encoded(target), mode);
    if (type == TypeKey::WebAddress.trimmed())
        return openTarget(shell, target, mode);
    if (type == TypeKey::Email.trimmed()
        || (type == TypeKey::OutgoingEmail.trimmed() && mode == DoMode::Command)) {
        shell.open(mailtoTarget(target));
        return DoOutcome::Asked;
    }
    if (type == TypeKey::RunProgram.trimmed()) {
        // A program is started only when the text names an executable file; anything else
        // is a document for the desktop's opener. Neither happens unattended.
        if (mode == DoMode::Automatic)
            return DoOutcome::Held;
        openOrStart(shell, target, QProcess::splitCommand(task.comment));
        return DoOutcome::Asked;
    }
    return DoOutcome::Nothing;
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
