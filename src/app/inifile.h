#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// An INI file with the semantics of Windows profile files: sections and keys are found
// case-insensitively, values come back as written (only the blanks around key and value are
// dropped), and writing a key changes only its own line, so comments, blank lines, unknown
// keys and odd lines of a hand-edited file survive a save.
//
// Reading decodes the bytes as UTF-8 when they are valid UTF-8 and as Windows-1251
// otherwise; saving writes UTF-8 with CRLF line ends through QSaveFile.
class IniFile
{
public:
    // Loads path; a missing file reads as empty. A file that exists but cannot be read also
    // reads as empty, and then save() refuses to overwrite it (see loadError()).
    explicit IniFile(QString path);

    // Parses bytes as file content; save() goes to path (none when empty).
    static IniFile fromBytes(const QByteArray &bytes, QString path = {});

    const QString &path() const { return m_path; }
    // Why the file could not be read; empty when it was read or is missing.
    const QString &loadError() const { return m_loadError; }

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

    // Writes the file atomically. Fails (with a message in *error) when the file could not
    // be read at load time, so that an unreadable file is never replaced by a stub.
    bool save(QString *error = nullptr) const;

private:
    IniFile() = default;
    void parse(const QByteArray &bytes);
    void rebuildIndex();
    int sectionEnd(int headerLine) const;

    struct SectionEntry
    {
        int header = -1;              // line of "[name]"
        QHash<QString, int> keys;     // folded key name -> its first line
    };

    QString m_path;
    QString m_loadError;
    QStringList m_lines;
    QHash<QString, SectionEntry> m_sections; // folded section name -> its first occurrence
};
