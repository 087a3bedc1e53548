#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QTranslator>

class IniFile;

// The interface texts of the chosen language beyond what the sections Form1 and taskForm of
// a language file set: section [Texts] maps the program's English texts, as the code writes
// them, to the language's ("Textboard=Доска"). In a key or a value "\n" stands for a line
// break and "\\" for a backslash; a key that begins with "[" (the start of a section) is
// written "\[". A text the section lacks stays English. Key names in shortcuts ("Ctrl",
// "Shift") are never translated.
//
// Installed on the application, it answers every tr() and QCoreApplication::translate()
// of the program (and Qt's own texts, such as the buttons of a message box, when the section
// holds them), whatever the context: one English text has one translation.
class InterfaceTexts : public QTranslator
{
    Q_OBJECT

public:
    static constexpr auto kSection = "Texts";

    // The one table of the running program, installed on the application the first time it
    // is asked for (there must be a QCoreApplication then).
    static InterfaceTexts &instance();

    // Takes section [Texts] of file as the table of iLanguage (0 English, 1 Russian,
    // 2 Macedonian) and makes that language's QLocale the default one (month and weekday
    // names, number formats). An empty or missing section leaves every text English.
    void load(const IniFile &file, int iLanguage);

    // Loads the language file of iLanguage under programFolder (languageFilePath), unless it
    // is the file loaded last; a file too large to be read leaves every text English.
    void loadFor(const QString &programFolder, int iLanguage);

    // Empties the table: English texts, the English locale.
    void clear();

    int language() const { return m_language; }
    // Whether no table was loaded during this run: every text is still the English one.
    bool untouched() const { return m_table.isEmpty() && m_sources.isEmpty(); }
    // The language's locale: ru_RU, mk_MK or en_GB (dates written day first).
    static QLocale localeOf(int iLanguage);

    // The translation of an English text; source itself when the table has none.
    QString text(const QString &source) const;

    // The name of a state, type or priority row as the interface shows it. The task file holds
    // English and Russian names; an interface in any other language shows the English ones in
    // its own words, through its table.
    QString referenceName(const QString &name) const { return m_language > 1 ? text(name) : name; }

    // The English text a text shown on the screen came from, as far as any table loaded
    // during this run knows it (source itself when none does). Lets a window that was
    // translated into one language be translated into another.
    QString sourceOf(const QString &shown) const;

    // Each key of section [Texts], decoded; for tools and tests.
    static QString decode(const QString &written);
    static QString encode(const QString &text);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return m_table.isEmpty(); }

signals:
    // A table was loaded or cleared: texts a window puts together from pieces are made anew.
    void changed();

private:
    InterfaceTexts() = default;
    QString find(const QString &source) const;

    QHash<QString, QString> m_table;  // English -> shown
    QHash<QString, QString> m_folded; // English, case-folded -> shown: the file's keys ignore case
    QHash<QString, QString> m_sources; // shown -> English, for every table loaded
    QString m_path; // the file loadFor() read last
    int m_language = 0;
};

// The language file of iLanguage: Lang/russian.lng for 1, Lang/macedonian.lng for 2,
// Lang/english.lng otherwise.
QString languageFilePath(const QString &programFolder, int iLanguage);

// tr() for code that is not a QObject.
QString uiText(const char *source);
