#pragma once

#include <QDate>
#include <QString>

// The small side tools of "Service" and "Help": a folder per day, the two information files,
// the help in the interface language, the maker's addresses and the About text. Nothing here
// touches the task store; what is opened is opened by the caller through the Shell.

// The day folder of a day: the base as it stands, a separator, and the day as "dd-mm-yy".
QString dayFolderPath(const QString &base, const QDate &day);
// Creates the day folder (one level: the base must exist); an existing one is left as it is.
// Throws FileError "Cannot create <path>" when it neither exists nor can be made.
void createDayFolder(const QString &base, const QDate &day);
// Whether path exists and is a folder.
bool isFolder(const QString &path);

// The information files of the program folder: "persdata.txt" (private) and "useful.txt". The
// file is created empty when it is missing, so the editor opens it; throws FileError when it
// cannot be.
enum class InfoFile { Private, Useful };
QString prepareInfoFile(const QString &programFolder, InfoFile which);

// What "Vexilor Help" opens: Help/en.chm or Help/ru.chm (by the interface language) when
// present, otherwise the program's own HTML guide (helpGuidePage).
QString helpTarget(const QString &programFolder, int language);
// The index page of the program's own guide in the interface language: Help/<en|ru>/index.html;
// the English one when the language's guide is missing.
QString helpGuidePage(const QString &programFolder, int language);

// The maker's addresses: the home page and a new support e-mail (percent-encoded).
QString homepageAddress();
QString supportEmailTarget();
// The About box's text: name, version and build date; the years and the maker; the address.
QString aboutText();
// The program's version, as "major.minor".
QString programVersion();
