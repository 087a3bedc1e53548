#include "search/daylogindex.h"

#include "notes/daylog.h"
#include "search/hitcontext.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

// The day of a log's file name as dayLogFileName makes it ("150304.log": ddMMyy, a year
// below 70 in this century); invalid for any other name.
QDate dayOfFileName(QStringView name)
{
    if (name.size() != 10 || !name.endsWith(QLatin1String(".log")))
        return {};
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9'))
            return {};
        digits[i] = name[i].unicode() - '0';
    }
    const int yy = digits[4] * 10 + digits[5];
    return QDate(yy < 70 ? 2000 + yy : 1900 + yy, digits[2] * 10 + digits[3], digits[0] * 10 + digits[1]);
}

// More changed logs than this are indexed in one go rather than one by one.
constexpr std::size_t kRebuildFrom = 256;

struct LogFile
{
    QString name;
    qint64 size;
    qint64 modified; // in the file system's own ticks
};

// Whether a file name has the shape of a day log's ("150304.log"); its day is checked later.
bool logShaped(const char *name, std::size_t length)
{
    return length == 10 && std::memcmp(name + 6, ".log", 4) == 0;
}

// The day log files of folder, with their sizes and modification times when stamped. The
// times stay in the file system's ticks: QFileInfo would make a local QDateTime of each,
// which costs more than the look-up itself. On Linux each file is looked up by its name in
// the open folder, once for both.
std::vector<LogFile> logFiles(const QString &folder, bool stamped)
{
    std::vector<LogFile> files;
#ifdef Q_OS_LINUX
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return files;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!logShaped(entry->d_name, std::strlen(entry->d_name)))
            continue;
        LogFile file{QString::fromLatin1(entry->d_name, 10), 0, 0};
        if (stamped || entry->d_type != DT_REG) {
            struct stat status;
            if (::fstatat(fd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode))
                continue;
            file.size = qint64(status.st_size);
            file.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        }
        files.push_back(std::move(file));
    }
    ::closedir(dir);
#else
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder.toStdU16String()), error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string narrow;
        try {
            narrow = it->path().filename().string();
        } catch (const std::exception &) {
            continue; // a name the narrow encoding cannot hold is no day log's
        }
        if (!logShaped(narrow.data(), narrow.size()))
            continue;
        LogFile file{QString::fromLatin1(narrow.data(), 10), 0, 0};
        std::error_code fileError;
        if (!it->is_regular_file(fileError))
            continue;
        if (stamped) {
            file.size = qint64(it->file_size(fileError));
            file.modified = qint64(it->last_write_time(fileError).time_since_epoch().count());
            if (fileError)
                continue;
        }
        files.push_back(std::move(file));
    }
#endif
    return files;
}

} // namespace

QList<QDate> dayLogDays(const QString &logsFolder)
{
    QList<QDate> days;
    for (const LogFile &file : logFiles(logsFolder, false)) {
        const QDate day = dayOfFileName(file.name);
        if (day.isValid())
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

DayLogIndex::DayLogIndex(const QString &logsFolder) : m_folder(logsFolder)
{
}

bool DayLogIndex::read(Log &log) const
{
    QFile file(QDir(m_folder).filePath(log.fileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(kMaxLogBytes);
    if (file.error() != QFileDevice::NoError)
        return false;
    QTextDocument document;
    readDayLog(bytes, document);
    log.text = document.toPlainText();
    log.text.squeeze();
    return true;
}

void DayLogIndex::drop(TextIndex::Key key)
{
    m_index.remove(key);
    m_keys.remove(m_logs[key].fileName);
    m_logs[key] = Log();
    m_freeKeys.push_back(key);
}

int DayLogIndex::refresh()
{
    m_refreshed = true;
    std::vector<bool> present(m_logs.size(), false);
    std::vector<Log> changed;
    for (LogFile &file : logFiles(m_folder, true)) {
        const auto found = m_keys.constFind(file.name);
        if (found != m_keys.cend()) {
            present[*found] = true;
            const Log &known = m_logs[*found];
            if (known.size == file.size && known.modified == file.modified)
                continue;
        }
        const QDate day = dayOfFileName(file.name);
        if (day.isValid())
            changed.push_back({std::move(file.name), day, file.size, file.modified, {}});
    }
    QList<TextIndex::Key> gone;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (!present[it.value()])
            gone.append(it.value());
    }
    for (const TextIndex::Key key : gone)
        drop(key);

    int readCount = 0;
    for (Log &log : changed) {
        const auto found = m_keys.constFind(log.fileName);
        if (!read(log)) {
            // Left out, and read again by the next refresh.
            if (found != m_keys.cend())
                drop(*found);
            continue;
        }
        ++readCount;
        TextIndex::Key key;
        if (found != m_keys.cend()) {
            key = *found;
        } else if (!m_freeKeys.empty()) {
            key = m_freeKeys.back();
            m_freeKeys.pop_back();
        } else {
            key = TextIndex::Key(m_logs.size());
            m_logs.emplace_back();
        }
        // Many logs at once (the first refresh) are indexed together below.
        if (changed.size() < kRebuildFrom)
            m_index.insert(key, log.text);
        m_logs[key] = std::move(log);
        m_keys.insert(m_logs[key].fileName, key);
    }
    if (changed.size() >= kRebuildFrom) {
        std::vector<QString> texts(m_logs.size());
        for (std::size_t key = 0; key < m_logs.size(); ++key)
            texts[key] = m_logs[key].text;
        m_index.build(texts);
        // A free key has no log: its empty text is left out too.
        for (const TextIndex::Key key : m_freeKeys)
            m_index.remove(key);
    }
    return readCount;
}

QList<SearchHit> DayLogIndex::search(const QStringList &words, int maxHits, bool *truncated)
{
    if (truncated)
        *truncated = false;
    if (words.isEmpty() || maxHits <= 0)
        return {};
    if (!m_refreshed)
        refresh();
    std::vector<TextIndex::Key> keys = m_index.find(words);
    const auto newer = [this](TextIndex::Key a, TextIndex::Key b) {
        const Log &x = m_logs[a], &y = m_logs[b];
        return x.day != y.day ? x.day > y.day : x.fileName < y.fileName;
    };
    const auto kept = std::min<std::size_t>(keys.size(), std::size_t(maxHits));
    std::partial_sort(keys.begin(), keys.begin() + std::ptrdiff_t(kept), keys.end(), newer);
    if (truncated)
        *truncated = keys.size() > kept;

    QList<SearchHit> hits;
    hits.reserve(qsizetype(kept));
    for (std::size_t i = 0; i < kept; ++i) {
        const Log &log = m_logs[keys[i]];
        const QString folded = SearchText::fold(log.text);
        // Positions in the folded text are positions in the text only while folding kept its
        // length (it does for every letter but a few outside Latin and Cyrillic).
        const int at = folded.size() == log.text.size() ? HitContext::firstMatch(folded, words) : -1;
        SearchHit hit;
        hit.kind = SearchHit::Kind::DayLog;
        hit.day = log.day;
        hit.when = QDateTime(log.day, QTime(0, 0), Qt::UTC);
        hit.offset = std::max(at, 0);
        hit.context = HitContext::around(log.text, at, words, &hit.spans);
        hits.append(hit);
    }
    return hits;
}

QList<QDate> DayLogIndex::days() const
{
    QList<QDate> days;
    days.reserve(m_keys.size());
    for (const Log &log : m_logs) {
        if (!log.fileName.isEmpty())
            days.append(log.day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

std::size_t DayLogIndex::memoryBytes() const
{
    std::size_t bytes = m_index.memoryBytes() + m_logs.capacity() * sizeof(Log)
                        + m_freeKeys.capacity() * sizeof(TextIndex::Key);
    for (const Log &log : m_logs)
        bytes += std::size_t(log.text.capacity() + log.fileName.capacity()) * sizeof(QChar);
    return bytes + std::size_t(m_keys.capacity()) * 48;
}
