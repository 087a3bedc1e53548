#include "platform/shellrequests.h"

#include "platform/shell.h"

#include <QFileInfo>
#include <QUrl>

void openOrStart(Shell &shell, const QString &target, const QStringList &arguments,
                 const QString &workingDirectory)
{
    const QFileInfo program(target);
    if (target.isEmpty() || !program.isFile() || !program.isExecutable()) {
        shell.open(target);
        return;
    }
    shell.startProgram(program.absoluteFilePath(), arguments,
                       workingDirectory.isEmpty() ? program.absolutePath() : workingDirectory);
}

QString mailtoTarget(const QString &address)
{
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, QByteArrayLiteral("@")));
}
