#pragma once

#include "notes/rtfreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QDate;
class QTextDocument;

// The day logs: the textboard of each day, kept in the program folder's Logs/ as
// Rich Text Format.

// The name of the day's log file: the date as "ddmmyy" and ".log" (15 March 2004: "150304.log").
QString dayLogFileName(const QDate &date);

// Reads a day log's bytes into document, replacing its content: Rich Text Format when they
// begin with an RTF header, plain text otherwise (UTF-8, or else Windows-1251). Damaged RTF
// gives what could be read of it (see readRtf). Leaves nothing in the document's undo stack.
RtfReadResult readDayLog(const QByteArray &bytes, QTextDocument &document);

// The day log a textboard holds: the file it was loaded from, what that file held, and
// whether it was read completely. Saving writes the board only when it changed since it was
// loaded, and never over text the board does not hold: a file that was not read completely,
// that changed on disk since, or that is another day's log the board was not loaded from
// (the clock went back, or the program ran over midnight) is first copied to
// "<name>.orig", or the first free "<name>.orig.N"; a kept copy is never replaced.
class DayLog
{
public:
    // Loads the log at path into document and remembers it. A missing file is no error: the
    // document stays as it is. A file that does not begin with an RTF header is plain text
    // (UTF-8, or else Windows-1251). Damaged RTF, or RTF holding more than the textboard
    // keeps, gives what could be read of it. Returns the lines for the message pad: one when
    // the file could not be read completely. Throws FileError naming the file when it exists
    // but cannot be read.
    QStringList load(QTextDocument &document, const QString &path);

    // Saves document into path, the log of the day of this moment, as RTF in one step, when
    // it differs from what load() put into it (from an empty board when nothing was loaded);
    // an unchanged one writes nothing. Returns the lines for the message pad: one for a file
    // kept before it was replaced. Throws FileError naming the file when it cannot be read,
    // kept or written; the file is then as it was.
    QStringList save(const QTextDocument &document, const QString &path);

private:
    bool m_loaded = false;
    QString m_path;                   // the file loaded, or looked for and not found
    std::optional<QByteArray> m_bytes; // what that file held; none: there was no file
    bool m_complete = true;
    QByteArray m_asLoaded;            // the board as loaded, as the writer writes it
};
