#include "notebooks/linklaunch.h"

#include "notebooks/linknode.h"
#include "notebooks/nodetree.h"
#include "platform/shell.h"
#include "platform/shellrequests.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

enum LinkType { None = 0, Internet = 1, Folder = 2, File = 3, Application = 4, Group = 5, Search = 6 };

bool hasScheme(const QString &text)
{
    // A drive letter ("C:\Work") is a path, not a scheme.
    const QUrl url(text);
    return url.isValid() && url.scheme().size() > 1;
}

// The folder a launch works in: the link's Dir, or the program folder when Dir is empty
// (the folder the program itself works in).
QString launchFolder(const LinkNode &link, const QString &programFolder)
{
    return link.dir.trimmed().isEmpty() ? programFolder : link.dir;
}

// A relative path in URL names what lies under the launch folder, when something does; any
// other text goes on as it is (a web address, an absolute path, a program's bare name).
QString resolvedTarget(const QString &url, const QString &folder)
{
    if (hasScheme(url) || url.startsWith(QLatin1String("www."), Qt::CaseInsensitive) || QDir::isAbsolutePath(url))
        return url;
    if (!folder.isEmpty()) {
        const QFileInfo under(QDir(folder), url);
        if (under.exists())
            return under.absoluteFilePath();
    }
    return url;
}

// Hands target to the desktop's opener; the message for the user when it was not taken.
QString opened(Shell &shell, const QString &target)
{
    return shell.open(target) ? QString() : msgCannotOpen(target);
}

} // namespace

QString msgNoNodeSelected()
{
    return QCoreApplication::translate("Notebooks", "There was no node selected.");
}

QString msgUrlEmpty()
{
    return QCoreApplication::translate("Notebooks", "Sorry! URL is empty.");
}

QString msgSearchEmpty()
{
    return QCoreApplication::translate("Notebooks", "Sorry! Search expression is empty.");
}

QString openLink(Shell &shell, const LinkNode &link, const QString &searchPrefix, const QString &programFolder)
{
    switch (link.type) {
    case Internet:
    case Group:
        if (link.url.isEmpty())
            return msgUrlEmpty();
        // A web address: one without a scheme ("example.com", "www.example.com") is https.
        return opened(shell, hasScheme(link.url) ? link.url : QStringLiteral("https://") + link.url.trimmed());
    case Folder:
        if (link.url.isEmpty())
            return msgUrlEmpty();
        return opened(shell, resolvedTarget(link.url, launchFolder(link, programFolder)));
    case Search:
        if (link.params.isEmpty())
            return msgSearchEmpty();
        // The expression is a query value: a blank, '&' or '#' in it stays part of it.
        return opened(shell, searchPrefix + QString::fromLatin1(QUrl::toPercentEncoding(link.params)));
    case -1:
    case None:
    case File:
    case Application: {
        if (link.url.isEmpty())
            return msgUrlEmpty();
        const QString folder = launchFolder(link, programFolder);
        const QString target = resolvedTarget(link.url, folder);
        if (!openOrStart(shell, target, QProcess::splitCommand(link.params), folder))
            return msgCannotOpen(target);
        return {};
    }
    default:
        return {};
    }
}

QString openFirstSelectedLink(const NodeTree &tree, Shell &shell, const QString &searchPrefix,
                              const QString &programFolder)
{
    const TreeNode *node = tree.firstSelected();
    const LinkNode *link = node ? node->payloadAs<LinkNode>() : nullptr;
    if (!link)
        return msgNoNodeSelected();
    return openLink(shell, *link, searchPrefix, programFolder);
}
