/*
 * Small helpers behind the Service and Help commands that build paths and texts, and create a
 * missing day folder or information file, throwing FileError when the disk refuses. Day folders
 * and information files are plain path arithmetic on a given base or program folder. Help is
 * resolved in two steps: helpTarget prefers the compiled help file of the language, else
 * helpGuidePage, which in turn falls back to the English guide. The About text takes the version
 * from VEX_VERSION and the build date from the compiler.
 */
#include "notes/sidetools.h"

#include "common/builtintexts.h"
#include "common/vexerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QUrl>

#ifndef VEX_VERSION
// A build that defines no version gets this fallback, which programVersion() and the About text
// then show.
#define VEX_VERSION "0.0"
#endif

namespace {

const char *const kHomepage = "https://vexilorpro.example.org/";
const char *const kSupportAddress = "support@vexilorpro.example.org";

} // namespace

QString dayFolderPath(const QString &base, const QDate &day)
{
    // QDir::separator() gives the native separator. The two-digit year in "dd-MM-yy" makes days
    // exactly a century apart share one folder name.
    return base + QDir::separator() + day.toString(QStringLiteral("dd-MM-yy"));
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

void createDayFolder(const QString &base, const QDate &day)
{
    const QString path = dayFolderPath(base, day);
    // An existing folder counts as success, so calling this twice is harmless.
    if (isFolder(path))
        return;
    // One level only: a base that is missing is not made on the way.
    if (!isFolder(base) || !QDir(base).mkdir(QFileInfo(path).fileName()))
        throw FileError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(path));
}

QString prepareInfoFile(const QString &programFolder, InfoFile which)
{
    // The file name is appended directly, so programFolder must already end in a separator.
    const QString path = programFolder + (which == InfoFile::Private ? QStringLiteral("persdata.txt")
                                                                      : QStringLiteral("useful.txt"));
    // An existing file is never opened, so its contents are kept. A missing one is created empty
    // by opening it for writing, and it is closed when file goes out of scope.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw FileError(QStringLiteral("Cannot create %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return path;
}

namespace {

// The help file of a language ("en.chm", "ru.chm"). A language without built-in texts has no
// help file of its own: the English one.
QString helpFileName(int language)
{
    // An empty text means the language has no help file of its own, and language 0 supplies the
    // name instead.
    const QString file = builtinText(BuiltinText::HelpFile, language);
    return file.isEmpty() ? builtinText(BuiltinText::HelpFile, 0) : file;
}

QString guidePage(const QString &programFolder, const QString &helpFile)
{
    // completeBaseName() drops only the last suffix, so a help file "en.chm" leads to
    // Help/en/index.html under the program folder.
    return programFolder + QStringLiteral("Help/") + QFileInfo(helpFile).completeBaseName() + QStringLiteral("/index.html");
}

} // namespace

QString helpTarget(const QString &programFolder, int language)
{
    // A compiled help file wins whenever it exists, even when the language's HTML guide exists
    // too.
    const QString chm = programFolder + QStringLiteral("Help/") + helpFileName(language);
    if (QFileInfo::exists(chm))
        return chm;
    return helpGuidePage(programFolder, language);
}

QString helpGuidePage(const QString &programFolder, int language)
{
    const QString page = guidePage(programFolder, helpFileName(language));
    const QString english = guidePage(programFolder, helpFileName(0));
    // The language's page is returned when it exists, and also when neither page exists, so the
    // result is always a path.
    return !QFileInfo::exists(page) && QFileInfo::exists(english) ? english : page;
}

QString homepageAddress()
{
    return QString::fromLatin1(kHomepage);
}

QString supportEmailTarget()
{
    // Only the subject is percent-encoded; the address goes in as stored.
    return QStringLiteral("mailto:") + QString::fromLatin1(kSupportAddress) + QStringLiteral("?subject=")
           + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Support request")));
}

QString aboutText()
{
    // __DATE__ is "Mmm dd yyyy" in English; the box shows the date in the interface language.
    const QDate built = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // Going through translate lets a translation reorder the text. %1 is the version, %2 the build
    // date in the current locale's long format, and %3 the home page.
    return QCoreApplication::translate("Vexilor", "Vexilor %1, built %2\n\n2026 VexilorPro developers\n\n%3")
        .arg(programVersion(), QLocale().toString(built, QLocale::LongFormat), homepageAddress());
}

QString programVersion()
{
    return QStringLiteral(VEX_VERSION);
}
