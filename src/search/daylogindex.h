#pragma once

#include "search/searchhit.h"
#include "search/textindex.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The days of the day logs in logsFolder (files named as dayLogFileName names them,
// "ddMMyy.log"), oldest first; reads no log.
QList<QDate> dayLogDays(const QString &logsFolder);

// The search over the day logs of a folder (the program folder's Logs/). Each log is read
// once, as the textboard reads it (Rich Text Format or plain text), and its plain text kept
// and indexed; refresh() then reads only the logs that are new or whose size or modification
// time changed, and forgets the logs that are gone. A log that cannot be read completely is
// searched by what could be read of it; one that cannot be read at all is left out until a
// later refresh can read it.
class DayLogIndex
{
public:
    // A log larger than this is searched in its first kMaxLogBytes bytes.
    static constexpr qint64 kMaxLogBytes = 8 * 1024 * 1024;

    explicit DayLogIndex(const QString &logsFolder);

    // Brings the index up to date with the folder. Returns how many logs were read.
    int refresh();
    // Whether refresh() ran at least once.
    bool isRefreshed() const { return m_refreshed; }

    // The logs holding every word (SearchText::words), newest day first; at most maxHits, and
    // truncated (may be null) says whether there were more. Each hit: Kind::DayLog, the day,
    // when (that day), the offset of the first match in the log's plain text (as
    // QTextDocument::toPlainText gives it after readDayLog), and a context line whose first
    // span is that match.
    QList<SearchHit> search(const QStringList &words, int maxHits, bool *truncated);

    // The days with a log, oldest first, as of the last refresh.
    QList<QDate> days() const;
    int count() const { return int(m_keys.size()); }
    std::size_t memoryBytes() const;

private:
    struct Log
    {
        QString fileName; // empty: a free key
        QDate day;
        qint64 size = -1;
        qint64 modified = 0; // in the file system's ticks
        QString text;
    };

    // Reads the log into log.text; false when it cannot be read.
    bool read(Log &log) const;
    void drop(TextIndex::Key key);

    QString m_folder;
    bool m_refreshed = false;
    TextIndex m_index;
    std::vector<Log> m_logs; // by key
    std::vector<TextIndex::Key> m_freeKeys;
    QHash<QString, TextIndex::Key> m_keys; // by file name
};
