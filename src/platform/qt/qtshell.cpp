#include "platform/qt/qtshell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A scheme is a letter followed by letters, digits, '+', '-' or '.', then ':'. A single
// letter is not taken as one, so "C:/notes.txt" stays a path.
bool hasScheme(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

QUrl targetUrl(const QString &target)
{
    // NOTE: task texts name web addresses as "www.host", which desktop openers take as a web
    // address. Looked at first: "www.host:8080" would otherwise read as a scheme.
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + target);
    if (hasScheme(target))
        return QUrl(target);
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

bool QtShell::open(const QString &target)
{
    if (target.trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(targetUrl(target));
}

bool QtShell::startProgram(const QString &program, const QStringList &arguments,
                           const QString &workingDirectory)
{
    if (program.isEmpty())
        return false;
    const QString directory = workingDirectory.isEmpty()
                                  ? QCoreApplication::applicationDirPath()
                                  : workingDirectory;
    // The arguments reach the program as they are: no command interpreter sees them.
    return QProcess::startDetached(program, arguments, directory);
}
