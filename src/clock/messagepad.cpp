/*
 * Loads only the newest part of the pad's file and, on each save, writes the pad's lines followed
 * by the unloaded older part, copied byte for byte from the same file. load() records where that
 * older part begins and how big the file was. save() reads those values and, after its commit,
 * moves them past the lines it just wrote. clear() drops them, so the next save writes the pad
 * alone. Lines are decoded one by one and always written as UTF-8 with CR LF.
 */
#include "clock/messagepad.h"

#include "common/atomicfile.h"
#include "common/textdecode.h"
#include "common/vexerror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// One line: UTF-8 when it is valid UTF-8, else Windows-1251, so that lines the program
// wrote and older lines of another code page can share a file.
QString decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence sends the whole line to Windows-1251, not just the bad bytes.
    return utf8.hasError() ? decodeCp1251(bytes.toByteArray()) : text;
}

// The lines of bytes, which end with a line end or at the end of the file.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line without '\n' runs to the end of the bytes. A final line end gives no empty
        // trailing line, so "a\r\nb" and "a\r\nb\r\n" both give "a", "b".
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines << decodeLine(QByteArrayView(bytes).sliced(start, end - start));
        start = next;
    }
    return lines;
}

QString sizeText(qint64 bytes)
{
    // KB is rounded up, e.g. 1500 bytes gives (1500 + 1023) / 1024 = 2 KB. From 1 MB on, one
    // decimal is shown, e.g. 3145728 bytes gives "3.0 MB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

QByteArray bytesOf(const QStringList &lines)
{
    QString text = lines.join(QLatin1String("\r\n"));
    // Every line, the last included, ends with CR LF, so linesOf() reads back the same list. No
    // lines give an empty file.
    if (!lines.isEmpty())
        text += QLatin1String("\r\n");
    return text.toUtf8();
}

} // namespace

void MessagePad::addLine(const QString &line)
{
    QString one = line;
    // CR LF is replaced first, so it becomes one blank rather than two.
    one.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_lines.prepend(one);
    emit lineAdded(one);
}

void MessagePad::setLines(const QStringList &lines)
{
    m_lines = lines;
    emit linesReset();
}

void MessagePad::clear()
{
    // Forgetting the older part means the next save no longer copies it back.
    m_olderFrom = -1;
    m_olderPath.clear();
    setLines({});
}

void MessagePad::takeText(const QString &text)
{
    // Splits on '\n' only, and emits no signal. Empty text gives no lines rather than one empty
    // line.
    m_lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString MessagePad::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("The message pad file \"%1\" cannot be read: %2")
                            .arg(path, file.errorString()));
    const qint64 size = file.size();
    const QByteArray head = file.read(kMaxLoadedBytes);
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("The message pad file \"%1\" cannot be read: %2")
                            .arg(path, file.errorString()));
    // True when what was read reaches the file's size, i.e. the file fits within kMaxLoadedBytes.
    const bool wholeFile = head.size() >= size;

    // Whole lines from the top, as far as the limits allow.
    qsizetype end = 0;
    int count = 0;
    bool longLine = false;
    // end advances only past complete lines, so head.left(end) never cuts a line.
    while (end < head.size() && count < kMaxLoadedLines) {
        qsizetype lineEnd = head.indexOf('\n', end);
        if (lineEnd < 0 && !wholeFile) {
            // The line goes on past what was read: too long, or past the byte limit.
            longLine = head.size() - end > kMaxLineBytes;
            break;
        }
        const qsizetype next = lineEnd < 0 ? head.size() : lineEnd + 1;
        if (lineEnd < 0)
            lineEnd = head.size();
        qsizetype length = lineEnd - end;
        if (length > 0 && head[lineEnd - 1] == '\r')
            --length;
        if (length > kMaxLineBytes) {
            longLine = true;
            break;
        }
        end = next;
        ++count;
    }
    setLines(linesOf(head.left(end)));

    // Also reached short of the limits when every line fit.
    if (end >= size) {
        m_olderFrom = -1;
        m_olderPath.clear();
        return {};
    }
    m_olderPath = path;
    m_olderFrom = end;
    // Kept so that save() can tell whether the file's size changed since loading.
    m_olderFileSize = size;
    const QString name = QFileInfo(path).fileName();
    const QString older = sizeText(size - end);
    if (longLine) {
        return QStringLiteral("%1: a line longer than %2 ends what the pad shows; it and the older "
                              "lines (%3) stay in the file, unshown, until the pad is cleared")
            .arg(name, sizeText(kMaxLineBytes), older);
    }
    return QStringLiteral("%1: the pad shows the newest %2 lines; the older ones (%3) stay in "
                          "the file, unshown, until the pad is cleared")
        .arg(name)
        .arg(count)
        .arg(older);
}

void MessagePad::save(const QString &path)
{
    const QByteArray text = bytesOf(m_lines);
    AtomicFileWriter out(path);
    out.write(text);
    qint64 kept = 0;
    // The older part is copied only into the file it came from.
    const bool keepOlder = m_olderFrom >= 0 && path == m_olderPath;
    if (keepOlder) {
        QFile old(path);
        const auto failed = [&] {
            // Thrown before the commit: the file stays as it was, older lines and all.
            return FileError(QStringLiteral("The message pad file \"%1\" cannot be saved: its "
                                            "older lines cannot be read (%2); it was left unchanged")
                                 .arg(path, old.errorString()));
        };
        if (!old.open(QIODevice::ReadOnly))
            throw failed();
        // A file changed by someone else since it was loaded is kept whole below the pad.
        const qint64 from = old.size() == m_olderFileSize ? m_olderFrom : 0;
        if (!old.seek(from))
            throw failed();
        // Copied in 1 MB pieces, so the older part never has to fit in memory at once.
        QByteArray piece(1024 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 n = old.read(piece.data(), piece.size());
            if (n < 0)
                throw failed();
            if (n == 0)
                break;
            out.write(QByteArrayView(piece.constData(), n));
            kept += n;
        }
    }
    out.commit();
    if (keepOlder) {
        // The older part now follows the lines just written.
        m_olderFrom = text.size();
        // For example, 100 bytes of lines plus 5000 kept bytes leave the older part at 100 in a
        // 5100-byte file.
        m_olderFileSize = text.size() + kept;
    }
}

QStringList MessagePad::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("The message pad file \"%1\" cannot be read: %2")
                            .arg(path, file.errorString()));
    // Reads the whole file with none of load()'s limits.
    return linesOf(file.readAll());
}

void MessagePad::writeFile(const QString &path, const QStringList &lines)
{
    writeFileAtomically(path, bytesOf(lines));
}
