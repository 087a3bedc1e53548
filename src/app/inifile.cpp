#include "app/inifile.h"

#include "common/atomicfile.h"
#include "common/textdecode.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

// The blanks around a key or value are not part of it, as in Windows profile files.
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString fold(const QString &name)
{
    return trimBlanks(name).toCaseFolded();
}

bool isBlankLine(const QString &line)
{
    for (const QChar c : line) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    QString name; // section or key name as written, trimmed
};

// Lines starting with ";" are comments; "[name]" heads a section (up to the last "]");
// "key=value" with a non-empty key is a key; everything else is kept but never matched.
ParsedLine parseLine(const QString &line)
{
    qsizetype start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    if (start == line.size() || line[start] == u';')
        return {};
    if (line[start] == u'[') {
        const qsizetype close = line.lastIndexOf(u']');
        if (close > start)
            return {LineKind::Section, trimBlanks(QStringView(line).sliced(start + 1, close - start - 1))};
        return {};
    }
    const qsizetype eq = line.indexOf(u'=', start);
    if (eq < 0)
        return {};
    QString key = trimBlanks(QStringView(line).sliced(start, eq - start));
    if (key.isEmpty())
        return {};
    return {LineKind::Key, key};
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// NUL and the other C0 control bytes never occur in a text file; tab, the line and page
// breaks and the DOS end-of-file mark (0x1A) do.
bool looksLikeText(const QByteArray &bytes)
{
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r' && b != 0x1A)
            return false;
    }
    return true;
}

// The line as UTF-8 when it is valid UTF-8, else empty with *valid false.
QString decodeUtf8Line(const QByteArray &bytes, bool *valid)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    *valid = !utf8.hasError();
    return *valid ? text : QString();
}

} // namespace

IniFile::IniFile(QString path, qint64 maxBytes)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = file.errorString();
        return;
    }
    m_fileSize = file.size();
    if (m_fileSize > maxBytes) {
        m_tooLarge = true;
        m_loadError = QStringLiteral("the file is %1 MB, more than the %2 MB it may be")
                          .arg(double(m_fileSize) / (1024 * 1024), 0, 'f', 1)
                          .arg(double(maxBytes) / (1024 * 1024), 0, 'g', 3);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_loadError = file.errorString();
        return;
    }
    parse(bytes);
}

IniFile IniFile::fromBytes(const QByteArray &bytes, QString path)
{
    IniFile ini;
    ini.m_path = std::move(path);
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray &bytes)
{
    m_isText = looksLikeText(bytes);
    // Byte order marks before the first line are no part of it (editors may add several).
    static const QByteArray kMark("\xEF\xBB\xBF");
    qsizetype start = 0;
    while (bytes.sliced(start).startsWith(kMark))
        start += kMark.size();
    m_lines.clear();
    m_added.clear();
    m_sections.clear();
    m_lines.reserve(bytes.count('\n') + 1);
    m_nonUtf8Lines = 0;
    QString current;       // folded name of the section the lines belong to
    bool indexing = false; // false before the first section and inside a repeated one
    // Line breaks are found in the bytes: 0x0A is never part of a longer character in
    // UTF-8 or in Windows-1251, so each line can be decoded on its own. A final line break
    // ends the last line; it does not start an empty one.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        QByteArray raw = bytes.sliced(start, end - start);
        start = next;

        bool utf8 = false;
        QString text = decodeUtf8Line(raw, &utf8);
        if (!utf8) {
            text = decodeCp1251(raw);
            ++m_nonUtf8Lines;
        }
        const int i = int(m_lines.size());
        const ParsedLine parsed = parseLine(text);
        if (parsed.kind == LineKind::Section) {
            current = parsed.name.toCaseFolded();
            // NOTE: a repeated section is kept in the file but never searched, as with
            // Windows profile files, which stop at the first section of a name.
            indexing = !m_sections.contains(current);
            if (indexing)
                m_sections[current].header = i;
        } else if (parsed.kind == LineKind::Key && indexing) {
            // The first key of a name counts.
            QHash<QString, int> &keys = m_sections[current].keys;
            const QString key = parsed.name.toCaseFolded();
            if (!keys.contains(key))
                keys.insert(key, i);
        }
        m_lines.append(Line{std::move(text), std::move(raw), false,
                            parsed.kind == LineKind::Section, {}});
    }
    if (backupNeeded())
        m_original = bytes;
}

int IniFile::sectionEnd(int headerLine) const
{
    for (int i = headerLine + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection)
            return i;
    }
    return int(m_lines.size());
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.cend())
        return defaultValue;
    const auto k = s->keys.constFind(fold(key));
    if (k == s->keys.cend())
        return defaultValue;
    const QString &line = lineAt(*k).text;
    return trimBlanks(QStringView(line).sliced(line.indexOf(u'=') + 1));
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const auto s = m_sections.constFind(fold(section));
    return s != m_sections.cend() && s->keys.contains(fold(key));
}

bool IniFile::hasSection(const QString &section) const
{
    return m_sections.contains(fold(section));
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.cend())
        return names;
    const auto addName = [&](int ref) {
        const ParsedLine parsed = parseLine(lineAt(ref).text);
        if (parsed.kind == LineKind::Key && s->keys.value(parsed.name.toCaseFolded()) == ref)
            names << parsed.name;
    };
    const int end = sectionEnd(s->header);
    for (int i = s->header; i < end; ++i) {
        if (i > s->header)
            addName(i);
        for (const int ref : m_lines[i].added)
            addName(ref);
    }
    return names;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(sectionName)
        || hasLineBreak(keyName) || sectionName.contains(u']') || keyName.contains(u'=')
        || keyName.startsWith(u';') || keyName.startsWith(u'[')) {
        return false;
    }
    QString cleanValue = value;
    cleanValue.replace(u'\r', u' ').replace(u'\n', u' ');

    const auto s = m_sections.constFind(sectionName.toCaseFolded());
    if (s != m_sections.cend()) {
        const auto k = s->keys.constFind(keyName.toCaseFolded());
        if (k != s->keys.cend()) {
            // Keep the line's own spelling of the key and its spacing around "=".
            Line &line = lineAt(*k);
            qsizetype valueStart = line.text.indexOf(u'=') + 1;
            while (valueStart < line.text.size() && isBlank(line.text[valueStart]))
                ++valueStart;
            line.text = line.text.left(valueStart) + cleanValue;
            line.rewritten = true;
            return true;
        }
        // After the section's last non-blank line, so the blank line that parts it from the
        // next section stays in place.
        // Keys added before follow that line already; the new one goes after them.
        int at = sectionEnd(s->header);
        while (at - 1 > s->header && m_lines[at - 1].added.isEmpty()
               && isBlankLine(m_lines[at - 1].text))
            --at;
        m_added.append(Line{keyName + u'=' + cleanValue, {}, true, false, {}});
        const int ref = -int(m_added.size());
        m_lines[at - 1].added.append(ref);
        m_sections[sectionName.toCaseFolded()].keys.insert(keyName.toCaseFolded(), ref);
    } else {
        // Lines are only ever appended here, so every reference held stays valid.
        if (!m_lines.isEmpty() && (!m_lines.last().added.isEmpty() || !isBlankLine(m_lines.last().text)))
            m_lines.append(Line{QString(), {}, true, false, {}});
        SectionEntry &entry = m_sections[sectionName.toCaseFolded()];
        entry.header = int(m_lines.size());
        m_lines.append(Line{u'[' + sectionName + u']', {}, true, true, {}});
        entry.keys.insert(keyName.toCaseFolded(), int(m_lines.size()));
        m_lines.append(Line{keyName + u'=' + cleanValue, {}, true, false, {}});
    }
    return true;
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    const auto add = [&bytes](const Line &line) {
        bytes += line.rewritten ? line.text.toUtf8() : line.bytes;
        bytes += "\r\n";
    };
    for (const Line &line : m_lines) {
        add(line);
        for (const int ref : line.added)
            add(lineAt(ref));
    }
    return bytes;
}

void IniFile::keepOriginal() const
{
    const QString backup = backupPath();
    // NOTE: whatever is at the backup path already is left alone; see the class comment.
    if (!backupNeeded() || QFileInfo::exists(backup))
        return;
    try {
        writeFileAtomically(backup, m_original);
    } catch (const AtomicWriteError &e) {
        throw FileError(QStringLiteral("Cannot keep the original of %1 as %2 (%3); it was left unchanged")
                            .arg(m_path, backup, e.reason()));
    }
}

void IniFile::save() const
{
    if (m_path.isEmpty())
        throw FileError(QStringLiteral("No file name to save the settings to"));
    if (!m_loadError.isEmpty())
        throw FileError(QStringLiteral("Cannot read %1 (%2); it was left unchanged").arg(m_path, m_loadError));
    keepOriginal();
    try {
        writeFileAtomically(m_path, toBytes());
    } catch (const AtomicWriteError &e) {
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(m_path, e.reason()));
    }
}
