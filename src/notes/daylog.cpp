/*
 * Loads and saves the day's textboard as a log file. readDayLog turns RTF or plain-text bytes into
 * the document. DayLog remembers the loaded file's path and bytes, whether it was read completely,
 * and the board re-encoded by writeRtf. save compares the board against that snapshot to skip
 * unchanged writes. Before replacing a file whose content the board may not hold, save copies it
 * to a free ".orig" path; without a prior load, save writes only a board that is not empty.
 */
#include "notes/daylog.h"

#include "common/atomicfile.h"
#include "common/textdecode.h"
#include "common/vexerror.h"
#include "notes/rtfreader.h"
#include "notes/rtfwriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DayLog", text);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The file's bytes; none when there is no file.
std::optional<QByteArray> readBytes(const QString &path)
{
    QFile file(path);
    // Checking existence first lets a missing file mean that there is no log yet; any other
    // failure to open throws.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(tr("Cannot read file \"%1\". %2").arg(shown(path), file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll reports no error itself, so a failed read is seen only in the device's error state.
    if (file.error() != QFileDevice::NoError)
        throw FileError(tr("Cannot read file \"%1\". %2").arg(shown(path), file.errorString()));
    return bytes;
}

// Whether a log's bytes hold something a user put there: text, or what the reader leaves
// out. A log of an empty board holds nothing.
bool holdsSomething(const QByteArray &bytes)
{
    QTextDocument document;
    const RtfReadResult result = readDayLog(bytes, document);
    // An incomplete read counts as holding something even without visible text, since overwriting
    // would lose what was left out.
    return !result.complete || !document.toPlainText().trimmed().isEmpty();
}

// "<name>.orig", or the first free "<name>.orig.N" when an earlier run already kept one: no
// kept file is ever replaced.
QString freeKeptPath(const QString &path)
{
    const QString base = path + QStringLiteral(".orig");
    if (!QFileInfo::exists(base))
        return base;
    // Counts up from 1 until a name is free: with "x.orig" and "x.orig.1" present it returns
    // "x.orig.2".
    for (int n = 1;; ++n) {
        const QString candidate = base + u'.' + QString::number(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool samePath(const QString &a, const QString &b)
{
    // Compares absolute paths, so a relative and an absolute spelling of one file match.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

RtfReadResult readDayLog(const QByteArray &bytes, QTextDocument &document)
{
    if (bytes.startsWith("{\\rtf"))
        return readRtf(bytes, document);
    QByteArray text = bytes;
    // The UTF-8 byte order mark is removed so it does not become a character of the text.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QString plain = decodeUtf8OrCp1251(text);
    // CRLF is replaced before a lone CR, so a CRLF pair becomes one line break, not two.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(plain);
    document.setUndoRedoEnabled(undoRedo);
    return {};
}

QString dayLogFileName(const QDate &date)
{
    return date.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".log");
}

QStringList DayLog::load(QTextDocument &document, const QString &path)
{
    // m_loaded stays false when reading throws, so save then compares against an empty board
    // instead of stale data.
    m_loaded = false;
    const std::optional<QByteArray> bytes = readBytes(path);
    const RtfReadResult result = bytes ? readDayLog(*bytes, document) : RtfReadResult();
    m_loaded = true;
    m_path = path;
    m_bytes = bytes;
    m_complete = result.complete;
    // The board is re-encoded right after loading, so save compares writer output with writer
    // output; an unchanged board writes nothing even when the file's own RTF differs.
    m_asLoaded = writeRtf(document);
    if (result.complete)
        return {};
    return {tr("The day log \"%1\" was not read completely. %2 The file stays as it is unless the textboard is "
               "changed; then it is first kept as a copy beside it.")
                .arg(shown(path), result.problem)};
}

QStringList DayLog::save(const QTextDocument &document, const QString &path)
{
    const QByteArray board = writeRtf(document);
    if (m_loaded ? board == m_asLoaded : document.isEmpty())
        return {};

    QStringList lines;
    const std::optional<QByteArray> current = readBytes(path);
    if (current) {
        // The file the board was loaded from, as it was then.
        const bool asLoaded = m_loaded && samePath(path, m_path) && m_bytes == current;
        if (asLoaded ? !m_complete : holdsSomething(*current)) {
            const QString kept = freeKeptPath(path);
            try {
                writeFileAtomically(kept, *current);
            } catch (const AtomicWriteError &error) {
                throw FileError(tr("The day log \"%1\" holds what the textboard does not, and could not be kept as "
                                   "\"%2\" (%3); the textboard was not saved, so that the file stays as it is.")
                                    .arg(shown(path), shown(kept), error.reason()));
            }
            lines << (asLoaded
                          ? tr("The day log \"%1\" had not been read completely; it is kept as \"%2\", and the "
                               "textboard is saved in its place.")
                          : tr("The day log \"%1\" held text the textboard had not loaded; it is kept as \"%2\", and "
                               "the textboard is saved in its place."))
                         .arg(shown(path), shown(kept));
        }
    }
    writeFileAtomically(path, board);
    // The snapshot now matches the file just written, so the next save compares against it.
    m_loaded = true;
    m_path = path;
    m_bytes = board;
    m_complete = true;
    m_asLoaded = board;
    return lines;
}
