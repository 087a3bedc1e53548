#include "app/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Whether a file can be made in folder: tried, not guessed from the permission bits.
bool canWriteIn(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral(".vexilor-probe-XXXXXX"));
    return probe.open();
}

} // namespace

QString programFolderFor(const QString &executableFolder, const QString &dataFolder)
{
    const QString beside = withSlash(executableFolder);
    if (!QFileInfo::exists(beside + QStringLiteral("vexilor.installed")) && canWriteIn(beside))
        return beside;
    const QString own = withSlash(dataFolder);
    QDir().mkpath(own);
    return own;
}
