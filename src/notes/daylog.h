#pragma once

#include <QString>

class QDate;
class QTextDocument;

// The day logs: the textboard of each day, kept in the program folder's Logs/ as
// Rich Text Format.

// The name of the day's log file: the date as "ddmmyy" and ".log" (15 March 2004: "150304.log").
QString dayLogFileName(const QDate &date);

// Reads the day log at path into document. A missing file is no error: the document stays as
// it is. A file that does not begin with an RTF header is plain text (UTF-8, or else
// Windows-1251). Damaged RTF gives what could be read of it. Throws FileError naming the file
// when it exists but cannot be read.
void loadDayLog(QTextDocument &document, const QString &path);

// Writes document to path as RTF, replacing the file in one step. Throws FileError naming the
// file when it cannot be written (for example when its folder is missing or read-only).
void saveDayLog(const QTextDocument &document, const QString &path);
