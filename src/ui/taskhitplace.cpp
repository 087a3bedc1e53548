/*
 * Brings one stored task back into the grid's list. If the row is missing even from the unfiltered
 * list, it is read from the store, and each hide flag in force whose key matches the row's state,
 * priority or type key is cleared. After that, a row that is in the unfiltered list but not in the
 * filtered one clears the search.
 */
#include "ui/taskhitplace.h"

#include "app/frame.h"
#include "store/refkey.h"
#include "store/taskstore.h"
#include "ui/gridsearchfield.h"

#include <QCoreApplication>

QStringList revealTask(Frame &frame, GridSearchField &field,
                       const std::function<QString(bool HideFlags::*)> &captionOf, qint64 rowid)
{
    QStringList turnedOff;
    TaskList &list = frame.store().tasksQ();
    if (!list.isOpen())
        return turnedOff;
    if (!list.inUnfiltered(rowid)) {
        const std::vector<StoredTask> rows =
            frame.store().selectRows(QStringLiteral("select * from tasks where rowid = ?"), {rowid});
        // A rowid no longer in the file reports that nothing was turned off.
        if (rows.empty())
            return turnedOff;
        const TaskRecord &row = rows.front().record;
        for (const HideFlagInfo &info : HideFlagTable) {
            if (!(frame.hideFlags().*info.flag))
                continue;
            // Each flag leaves out the rows with one key of one column.
            const QString clause = QString::fromLatin1(info.clause).toLower();
            // The flag's lowercased clause names the column it tests; a clause naming neither the
            // state nor the priority key is taken as a type key test.
            const QString &key = clause.contains(QLatin1String("statekey")) ? row.stateKey
                : clause.contains(QLatin1String("prior_key"))              ? row.priorKey
                                                                           : row.typeKey;
            if (RefKey::toNumber(key) != info.keyNumber)
                continue;
            frame.setHideFlag(info.flag, false);
            turnedOff << captionOf(info.flag);
        }
    }
    // This runs after the flags are cleared, so a row they let back in is then checked against the
    // search as well.
    if (list.isFiltered() && list.inUnfiltered(rowid) && list.indexOfRowid(rowid) < 0) {
        field.clearSearch();
        turnedOff << QCoreApplication::translate("MainWindow", "the search field");
    }
    return turnedOff;
}
