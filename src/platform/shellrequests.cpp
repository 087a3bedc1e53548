#include "platform/shellrequests.h"

#include "platform/shell.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

void openOrStart(Shell &shell, const QString &target, const QStringList &arguments,
                 const QString &workingDirectory)
{
    // A bare program name ("gedit") is found where the system finds programs.
    QFileInfo program(target);
    if (!program.exists() && !target.contains(QLatin1Char('/')) && !target.contains(QLatin1Char('\\'))) {
        const QString found = QStandardPaths::findExecutable(target);
        if (!found.isEmpty())
            program.setFile(found);
    }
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
