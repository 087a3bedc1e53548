#include "app/inifile.h"

#include "common/atomicfile.h"
#include "common/textdecode.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

bool isBlank(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

// The blanks around a key or value are not part of it, as in Windows profile files.
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString fold(const QString &name)
{
    return trimBlanks(name).toCaseFolded();
}

// The structure of a line lies in its ASCII characters ("[", "]", "=", ";", blanks), which
// are the same bytes in UTF-8 and in Windows-1251 and never part of a longer character:
// lines can be told apart in their bytes, and only names need decoding.
bool isBlankLine(QByteArrayView line)
{
    for (const char c : line) {
        if (!isBlank(char16_t(static_cast<unsigned char>(c))))
            return false;
    }
    return true;
}

enum class LineKind { Other, Section, Key };

// Lines starting with ";" are comments; "[name]" heads a section (up to the last "]");
// "key=value" with a non-empty key is a key; everything else is kept but never matched.
// name is where the name lies in line, blanks around it included.
LineKind lineKind(QByteArrayView line, QByteArrayView *name)
{
    qsizetype start = 0;
    while (start < line.size() && isBlank(char16_t(static_cast<unsigned char>(line[start]))))
        ++start;
    if (start == line.size() || line[start] == ';')
        return LineKind::Other;
    if (line[start] == '[') {
        const qsizetype close = line.lastIndexOf(']');
        if (close <= start)
            return LineKind::Other;
        *name = line.sliced(start + 1, close - start - 1);
        return LineKind::Section;
    }
    const qsizetype eq = line.indexOf('=', start);
    if (eq < 0 || isBlankLine(line.sliced(start, eq - start)))
        return LineKind::Other;
    *name = line.sliced(start, eq - start);
    return LineKind::Key;
}

// A UTF-8 line read from the file does not start with a byte order mark: one there is
// dropped, as decoding the line on its own drops it.
QByteArrayView withoutMark(QByteArrayView line, bool utf8)
{
    return utf8 && line.startsWith("\xEF\xBB\xBF") ? line.sliced(3) : line;
}

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Bytes of a line, or a name in it, as text; a byte order mark inside a line is a character.
QString decode(QByteArrayView bytes, bool utf8)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (!utf8)
        return decodeCp1251(bytes.toByteArray());
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(char16_t(static_cast<unsigned char>(bytes[begin]))))
        ++begin;
    while (end > begin && isBlank(char16_t(static_cast<unsigned char>(bytes[end - 1]))))
        --end;
    return bytes.sliced(begin, end - begin);
}

// A section or key name in a line as the index holds it: without the blanks around it,
// case-folded. The blanks are ASCII, so they can go before decoding.
QString foldedName(QByteArrayView name, bool utf8)
{
    return decode(trimmedBytes(name), utf8).toCaseFolded();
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

bool isUtf8(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8.decode(bytes);
    return !utf8.hasError();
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
    m_data = bytes;
    m_isText = looksLikeText(bytes);
    m_lines.clear();
    m_added.clear();
    m_written.clear();
    m_addedAfter.clear();
    m_sections.clear();
    m_keys.clear();
    m_nonUtf8Lines = 0;
    // Byte order marks before the first line are no part of it (editors may add several).
    static const QByteArray kMark("\xEF\xBB\xBF");
    qsizetype start = 0;
    while (QByteArrayView(bytes).sliced(start).startsWith(kMark))
        start += kMark.size();
    const qsizetype lineCount = bytes.count('\n') + 1;
    m_lines.reserve(lineCount);
    m_sections.reserve(std::min(lineCount, bytes.count('[')));
    // Line breaks are found in the bytes: 0x0A is never part of a longer character in
    // UTF-8 or in Windows-1251. A final line break ends the last line; it does not start an
    // empty one. Only the sections are indexed here; see sectionKeys().
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        Line line{start, end - start, -1, true, false};
        start = next;
        const QByteArrayView raw = QByteArrayView(bytes).sliced(line.begin, line.size);
        line.utf8 = isUtf8(raw);
        if (!line.utf8)
            ++m_nonUtf8Lines;
        QByteArrayView name;
        if (lineKind(withoutMark(raw, line.utf8), &name) == LineKind::Section) {
            line.isSection = true;
            // NOTE: a repeated section is kept in the file but never searched, as with
            // Windows profile files, which stop at the first section of a name.
            QString folded = foldedName(name, line.utf8);
            if (!m_sections.contains(folded))
                m_sections.insert(std::move(folded), int(m_lines.size()));
        }
        m_lines.append(line);
    }
}

QByteArrayView IniFile::bytesOf(const Line &line) const
{
    if (line.written >= 0)
        return m_written[line.written];
    return QByteArrayView(m_data).sliced(line.begin, line.size);
}

QByteArrayView IniFile::bodyOf(const Line &line) const
{
    return line.written >= 0 ? bytesOf(line) : withoutMark(bytesOf(line), line.utf8);
}

QString IniFile::textOf(const Line &line) const
{
    return decode(bodyOf(line), line.utf8);
}

void IniFile::setWritten(Line &line, const QString &text)
{
    if (line.written < 0) {
        line.written = int(m_written.size());
        m_written.append(text.toUtf8());
    } else {
        m_written[line.written] = text.toUtf8();
    }
    line.utf8 = true;
}

int IniFile::sectionEnd(int headerLine) const
{
    for (int i = headerLine + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection)
            return i;
    }
    return int(m_lines.size());
}

QHash<QString, int> &IniFile::sectionKeys(int header) const
{
    const auto found = m_keys.find(header);
    if (found != m_keys.end())
        return *found;
    QHash<QString, int> &keys = m_keys[header];
    const auto add = [&](int ref) {
        const Line &line = lineAt(ref);
        QByteArrayView name;
        if (lineKind(bodyOf(line), &name) != LineKind::Key)
            return;
        QString folded = foldedName(name, line.utf8);
        // The first key of a name counts.
        if (!keys.contains(folded))
            keys.insert(std::move(folded), ref);
    };
    const int end = sectionEnd(header);
    for (int i = header; i < end; ++i) {
        if (i > header)
            add(i);
        if (!m_addedAfter.isEmpty()) {
            for (const int ref : m_addedAfter.value(i))
                add(ref);
        }
    }
    return keys;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const int header = m_sections.value(fold(section), -1);
    if (header < 0)
        return defaultValue;
    const QHash<QString, int> &keys = sectionKeys(header);
    const auto k = keys.constFind(fold(key));
    if (k == keys.cend())
        return defaultValue;
    const QString line = textOf(lineAt(*k));
    return trimBlanks(QStringView(line).sliced(line.indexOf(u'=') + 1));
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const int header = m_sections.value(fold(section), -1);
    return header >= 0 && sectionKeys(header).contains(fold(key));
}

bool IniFile::hasSection(const QString &section) const
{
    return m_sections.contains(fold(section));
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const int header = m_sections.value(fold(section), -1);
    if (header < 0)
        return names;
    const QHash<QString, int> &index = sectionKeys(header);
    const auto addName = [&](int ref) {
        const Line &line = lineAt(ref);
        QByteArrayView name;
        if (lineKind(bodyOf(line), &name) != LineKind::Key)
            return;
        const QString written = trimBlanks(decode(name, line.utf8));
        if (index.value(written.toCaseFolded()) == ref)
            names << written;
    };
    const int end = sectionEnd(header);
    for (int i = header; i < end; ++i) {
        if (i > header)
            addName(i);
        for (const int ref : m_addedAfter.value(i))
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
    const QString newLine = keyName + u'=' + cleanValue;

    const int header = m_sections.value(sectionName.toCaseFolded(), -1);
    if (header >= 0) {
        QHash<QString, int> &keys = sectionKeys(header);
        const auto k = keys.constFind(keyName.toCaseFolded());
        if (k != keys.cend()) {
            // Keep the line's own spelling of the key and its spacing around "=".
            Line &line = lineAt(*k);
            const QString text = textOf(line);
            qsizetype valueStart = text.indexOf(u'=') + 1;
            while (valueStart < text.size() && isBlank(text[valueStart].unicode()))
                ++valueStart;
            setWritten(line, text.left(valueStart) + cleanValue);
            return true;
        }
        // After the section's last non-blank line, so the blank line that parts it from the
        // next section stays in place. Keys added before follow that line already; the new
        // one goes after them.
        int at = sectionEnd(header);
        while (at - 1 > header && !m_addedAfter.contains(at - 1) && isBlankLine(bodyOf(m_lines[at - 1])))
            --at;
        Line added;
        setWritten(added, newLine);
        m_added.append(added);
        const int ref = -int(m_added.size());
        m_addedAfter[at - 1].append(ref);
        keys.insert(keyName.toCaseFolded(), ref);
        return true;
    }
    // A new section goes to the end; lines are only ever appended there, so every reference
    // held stays valid.
    const auto append = [this](const QString &text, bool isSection) {
        Line line;
        line.isSection = isSection;
        setWritten(line, text);
        m_lines.append(line);
        return int(m_lines.size()) - 1;
    };
    if (!m_lines.isEmpty()
        && (m_addedAfter.contains(int(m_lines.size()) - 1) || !isBlankLine(bodyOf(m_lines.last()))))
        append(QString(), false);
    const int newHeader = append(u'[' + sectionName + u']', true);
    m_sections.insert(sectionName.toCaseFolded(), newHeader);
    m_keys[newHeader].insert(keyName.toCaseFolded(), append(newLine, false));
    return true;
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(m_data.size() + 2 * m_lines.size() + 1024);
    const auto add = [&bytes, this](const Line &line) {
        bytes.append(bytesOf(line));
        bytes.append("\r\n");
    };
    for (int i = 0; i < m_lines.size(); ++i) {
        add(m_lines[i]);
        if (!m_addedAfter.isEmpty()) {
            for (const int ref : m_addedAfter.value(i))
                add(lineAt(ref));
        }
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
        writeFileAtomically(backup, m_data);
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
