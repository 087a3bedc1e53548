#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file with the semantics of Windows profile files: sections and keys are found
// case-insensitively, values come back as written (only the blanks around key and value are
// dropped), and writing a key changes only its own line, so comments, blank lines, unknown
// keys and odd lines of a hand-edited file survive a save.
//
// Reading decides the encoding per line: a line that is valid UTF-8 is UTF-8, any other line
// is Windows-1251, so one stray byte cannot turn a whole UTF-8 file into mojibake. Saving
// replaces the file atomically and writes CRLF line ends; the lines written through
// writeString() are UTF-8, every other line goes back with exactly the bytes it was read
// with (a hand-written Windows-1251 comment stays Windows-1251).
//
// A file that held lines that are not UTF-8, or bytes no text file holds, is copied to
// backupPath() before the first save replaces it. An existing backup is never replaced:
// it holds the file as it was before the program first rewrote it, and a later run would
// only find an already rewritten file to copy.
//
// Reading, looking up and writing a key cost time in proportion to the file's size at most,
// once each; a file past the size limit is not read at all.
class IniFile
{
public:
    // The largest file the constructor reads by default. Settings and language files are a
    // few kilobytes; a file past this is not what the program wrote.
    static constexpr qint64 kDefaultMaxBytes = 2 * 1024 * 1024;

    // Loads path; a missing file reads as empty. A file that exists but cannot be read also
    // reads as empty, and then save() refuses to overwrite it (see loadError()). So does a
    // file larger than maxBytes, which is not read at all (see tooLarge()).
    explicit IniFile(QString path, qint64 maxBytes = kDefaultMaxBytes);

    // Parses bytes as file content; save() goes to path (none when empty).
    static IniFile fromBytes(const QByteArray &bytes, QString path = {});

    const QString &path() const { return m_path; }
    // Why the file could not be read; empty when it was read or is missing.
    const QString &loadError() const { return m_loadError; }
    // The file was larger than the limit it was opened with and was left unread (loadError()
    // says so); fileSize() is its size.
    bool tooLarge() const { return m_tooLarge; }
    qint64 fileSize() const { return m_fileSize; }
    // Lines that were not valid UTF-8 and were read as Windows-1251.
    int nonUtf8Lines() const { return m_nonUtf8Lines; }
    // False when the bytes held NUL or other control bytes that no text file holds.
    bool isText() const { return m_isText; }
    // path() + ".bak", where save() keeps the original bytes when backupNeeded().
    QString backupPath() const { return m_path + QLatin1String(".bak"); }
    // Whether the first save keeps a copy of the original bytes: some line was not UTF-8 or
    // the file was not text.
    bool backupNeeded() const { return m_nonUtf8Lines > 0 || !m_isText; }

    // The value of key in section, or defaultValue when there is no such key. Only the first
    // section of a name counts, and the first key of a name within it.
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = {}) const;
    bool hasKey(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    // Key names of section as written, in file order.
    QStringList keys(const QString &section) const;

    // Sets key in section: an existing key's line is rewritten in place, a new key goes to
    // the end of its section, a new section to the end of the file. Line breaks in value
    // become blanks (a value cannot start new keys). Returns false, changing nothing, for a
    // section or key name that cannot be written (empty, or holding a line break, "=" in a
    // key, "]" in a section).
    bool writeString(const QString &section, const QString &key, const QString &value);

    // The file content as it would be saved.
    QByteArray toBytes() const;

    // Writes the file atomically, first keeping the original at backupPath() when
    // backupNeeded() and no backup exists there. Throws FileError, leaving the file as it
    // was, when it could not be written, when it could not be read at load time (so that an
    // unreadable file is never replaced by a stub) and when the backup could not be written
    // (so that no original is lost).
    void save() const;

private:
    IniFile() = default;
    void parse(const QByteArray &bytes);
    int sectionEnd(int headerLine) const;
    void keepOriginal() const;

    struct Line
    {
        qsizetype begin = 0;  // in m_data, without the line end
        qsizetype size = 0;
        int written = -1;     // once written: its UTF-8 bytes are m_written[written]
        bool utf8 = true;     // false: the bytes read are Windows-1251
        bool isSection = false;
    };

    // A line is found by a reference: n >= 0 is m_lines[n], n < 0 is m_added[-n - 1].
    const Line &lineAt(int ref) const { return ref >= 0 ? m_lines[ref] : m_added[-ref - 1]; }
    Line &lineAt(int ref) { return ref >= 0 ? m_lines[ref] : m_added[-ref - 1]; }
    QByteArrayView bytesOf(const Line &line) const;
    // The bytes that hold the line's text (see withoutMark in the source).
    QByteArrayView bodyOf(const Line &line) const;
    QString textOf(const Line &line) const;
    // The keys of the section headed at header: folded name -> the reference of its first
    // line. Indexed on first use, so that the sections never looked into cost nothing more.
    QHash<QString, int> &sectionKeys(int header) const;
    void setWritten(Line &line, const QString &text);

    QString m_path;
    QString m_loadError;
    int m_nonUtf8Lines = 0;
    bool m_isText = true;
    bool m_tooLarge = false;
    qint64 m_fileSize = 0;
    // The bytes read; the lines point into them until they are written.
    QByteArray m_data;
    QList<QByteArray> m_written;
    // The file's lines in order, and the keys added to a section that existed: these hang
    // after the section's last line (m_addedAfter), so that no write moves a line and no
    // reference goes stale; each write costs no more than a look through its own section.
    QList<Line> m_lines;
    QList<Line> m_added;
    QHash<int, QList<int>> m_addedAfter;       // line of m_lines -> added keys after it
    QHash<QString, int> m_sections;            // folded section name -> its first header
    mutable QHash<int, QHash<QString, int>> m_keys; // header -> see sectionKeys()
};
