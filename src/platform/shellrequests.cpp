/*
 * Turns the program's requests into calls on a Shell or into text for them. openOrStart decides
 * between starting a program and handing the target to the desktop's opener; the other functions
 * classify a target or build the strings sent or shown with it. No state is kept: each result
 * comes from the arguments and, for paths, the file system.
 */
#include "platform/shellrequests.h"

#include "platform/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

bool openOrStart(Shell &shell, const QString &target, const QStringList &arguments,
                 const QString &workingDirectory)
{
    // A bare program name ("gedit") is found where the system finds programs.
    QFileInfo program(target);
    // A target with a slash or backslash counts as a path and is never searched for, and a file of
    // that name in the current directory wins over the search path; "gedit" with no such file
    // becomes the full path findExecutable reports, if any.
    if (!program.exists() && !target.contains(QLatin1Char('/')) && !target.contains(QLatin1Char('\\'))) {
        const QString found = QStandardPaths::findExecutable(target);
        if (!found.isEmpty())
            program.setFile(found);
    }
    // Folders, URLs, non-executable files and names the search did not find all go to the opener
    // unchanged, and the arguments are dropped.
    if (target.isEmpty() || !program.isFile() || !program.isExecutable())
        return shell.open(target);
    return shell.startProgram(program.absoluteFilePath(), arguments,
                              workingDirectory.isEmpty() ? program.absolutePath() : workingDirectory);
}

bool isWebAddress(const QString &target)
{
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return true;
    const QString scheme = QUrl(target).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool namesProgram(const QString &target)
{
    const QUrl url(target);
    // Only a "file:" URL is turned into a local path; any other text, even with another scheme, is
    // checked as a path as it stands.
    const QString path = url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 ? url.toLocalFile() : target;
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    return file.isFile() && file.isExecutable();
}

QString msgCannotOpen(const QString &target)
{
    // A drive letter ("C:/notes.txt") is not a scheme: such a target is a path.
    const bool address = QUrl(target).scheme().size() > 1;
    return QCoreApplication::translate("Shell", "The desktop could not open \"%1\".")
        .arg(address ? target : QDir::toNativeSeparators(target));
}

QString mailtoTarget(const QString &address)
{
    // Everything but unreserved characters and '@' is encoded: "a b@c" becomes "mailto:a%20b@c".
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, QByteArrayLiteral("@")));
}
