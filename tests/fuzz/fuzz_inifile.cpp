// Parses arbitrary bytes as an INI file, reads keys from it, writes one and reads the saved
// form back: no input may crash the reader, a written value must survive the round trip, and
// every line the write did not touch must come back with exactly the bytes it was read with.
#include "app/inifile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// The lines of a file as bytes, the way the reader cuts them: byte order marks before the
// first line dropped, one CR before each LF dropped, a final line break starts no line.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (bytes.sliced(start).startsWith("\xEF\xBB\xBF"))
        start += 3;
    QList<QByteArray> lines = bytes.sliced(start).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Writing one key changes one line in place, inserts one line, or appends a new section
// (with a blank line before it) at the end; nothing else of the file may differ.
bool onlyOneEdit(const QList<QByteArray> &before, const QList<QByteArray> &after)
{
    const qsizetype grown = after.size() - before.size();
    if ((grown == 2 || grown == 3) && after.first(before.size()) == before)
        return true;
    qsizetype p = 0;
    while (p < before.size() && p < after.size() && before[p] == after[p])
        ++p;
    if (grown == 0)
        return p == before.size() || before.sliced(p + 1) == after.sliced(p + 1);
    if (grown == 1)
        return before.sliced(p) == after.sliced(p + 1);
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini = IniFile::fromBytes(bytes);

    const QString general = QStringLiteral("General");
    (void)ini.readString(general, QStringLiteral("lastLaunchDate"), QStringLiteral("x"));
    (void)ini.readString(QStringLiteral("colors"), QStringLiteral("CLTASKSGRID"));
    (void)ini.hasKey(QStringLiteral("Sounds"), QStringLiteral("fTickSnd30"));
    (void)ini.keys(general);

    // A value taken from the input itself, line breaks and all.
    const QString value = QString::fromUtf8(bytes.left(64));
    if (!ini.writeString(general, QStringLiteral("OrderBy"), value))
        std::abort();
    // Line breaks become blanks; the blanks around a value are not part of it.
    QString expected = value;
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; };
    while (!expected.isEmpty() && isBlank(expected.front()))
        expected.remove(0, 1);
    while (!expected.isEmpty() && isBlank(expected.back()))
        expected.chop(1);
    if (ini.readString(general, QStringLiteral("OrderBy")) != expected)
        std::abort();
    const QByteArray saved = ini.toBytes();
    if (!onlyOneEdit(linesOf(bytes), linesOf(saved)))
        std::abort();
    const IniFile reread = IniFile::fromBytes(saved);
    if (reread.readString(general, QStringLiteral("orderby")) != expected)
        std::abort();
    // The written line is UTF-8 and the others are unchanged, so a save never adds a line
    // that is not UTF-8.
    if (reread.nonUtf8Lines() > ini.nonUtf8Lines())
        std::abort();
    return 0;
}
