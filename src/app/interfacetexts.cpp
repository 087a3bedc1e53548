/*
 * Holds the interface texts of the chosen language and serves them to Qt as its installed
 * translator. loadFor reads one section of a language file through IniFile, whose keys are source
 * texts and whose values are shown texts, both unescaped by decode. text and translate look a
 * source up exactly, then case-folded. uiText sends callers through Qt, so this one instance
 * answers them.
 */
#include "app/interfacetexts.h"

#include "app/inifile.h"

#include <QCoreApplication>

#include <cstring>

InterfaceTexts &InterfaceTexts::instance()
{
    // Made and installed on the first call only; from then on every QCoreApplication::translate
    // call consults it.
    static InterfaceTexts *texts = [] {
        auto *made = new InterfaceTexts; // lives as long as the program
        QCoreApplication::installTranslator(made);
        return made;
    }();
    return *texts;
}

QLocale InterfaceTexts::localeOf(int iLanguage)
{
    switch (iLanguage) {
    case 1:
        return QLocale(QStringLiteral("ru_RU"));
    case 2:
        return QLocale(QStringLiteral("mk_MK"));
    default:
        return QLocale(QStringLiteral("en_GB"));
    }
}

QString languageFilePath(const QString &programFolder, int iLanguage)
{
    QString folder = programFolder;
    // A folder without a trailing separator gets '/', so "C:/Vex" gives "C:/Vex/Lang/english.lng";
    // an empty folder leaves the path relative.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    switch (iLanguage) {
    case 1:
        return folder + QStringLiteral("Lang/russian.lng");
    case 2:
        return folder + QStringLiteral("Lang/macedonian.lng");
    default:
        return folder + QStringLiteral("Lang/english.lng");
    }
}

void InterfaceTexts::loadFor(const QString &programFolder, int iLanguage)
{
    const QString path = languageFilePath(programFolder, iLanguage);
    // Same path and language as the last load: the tables are already in place, and changed() is
    // not emitted again.
    if (path == m_path && iLanguage == m_language)
        return; // read at start-up already
    const IniFile file(path);
    // A file past IniFile's size limit yields no table, so every text shows as its source.
    if (file.tooLarge())
        clear();
    else
        load(file, iLanguage);
    m_path = path;
}

QString InterfaceTexts::decode(const QString &written)
{
    if (!written.contains(QLatin1Char('\\')))
        return written;
    QString text;
    text.reserve(written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QChar c = written[i];
        // A backslash at the end, or before any other character, is kept as written; "Line\nTwo"
        // becomes two lines.
        if (c == QLatin1Char('\\') && i + 1 < written.size()) {
            const QChar next = written[i + 1];
            if (next == QLatin1Char('n')) {
                text += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                text += QLatin1Char('\\');
                ++i;
                continue;
            }
            if (next == QLatin1Char('[')) { // a key may not begin with '[', the start of a section
                text += QLatin1Char('[');
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

QString InterfaceTexts::encode(const QString &text)
{
    QString written = text;
    // Backslashes are doubled before line breaks are replaced, or the backslash of each "\n" would
    // be doubled too.
    written.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    written.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    if (written.startsWith(QLatin1Char('[')))
        written.prepend(QLatin1Char('\\'));
    return written;
}

void InterfaceTexts::load(const IniFile &file, int iLanguage)
{
    // m_table and m_folded are rebuilt from nothing; m_path stays empty until loadFor sets it
    // after this returns.
    m_table.clear();
    m_folded.clear();
    m_path.clear();
    const QString section = QString::fromLatin1(kSection);
    for (const QString &key : file.keys(section)) {
        const QString shown = decode(file.readString(section, key));
        if (shown.isEmpty())
            continue; // an empty value would blank the text: keep the English one
        const QString source = decode(key);
        m_table.insert(source, shown);
        // Keys that differ only in case share one folded entry, and the later key in file order
        // wins it.
        m_folded.insert(source.toCaseFolded(), shown);
        if (shown != source)
            m_sources.insert(shown, source);
    }
    m_language = iLanguage;
    QLocale::setDefault(localeOf(iLanguage));
    emit changed();
}

void InterfaceTexts::clear()
{
    m_table.clear();
    m_folded.clear();
    m_path.clear();
    m_language = 0;
    QLocale::setDefault(localeOf(0));
    emit changed();
}

QString InterfaceTexts::find(const QString &source) const
{
    // One key of the file stands for the texts that differ from it only in case ("OK", "Ok").
    if (const auto it = m_table.constFind(source); it != m_table.constEnd())
        return *it;
    // A null string when neither lookup finds the source, which text() and translate() take as
    // untranslated.
    return m_folded.value(source.toCaseFolded());
}

QString InterfaceTexts::text(const QString &source) const
{
    const QString shown = find(source);
    return shown.isNull() ? source : shown;
}

QString InterfaceTexts::sourceOf(const QString &shown) const
{
    return m_sources.value(shown, shown);
}

QString InterfaceTexts::translate(const char *context, const char *sourceText, const char *disambiguation,
                                  int n) const
{
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    // An empty answer makes Qt keep the source text.
    if (!sourceText || m_table.isEmpty())
        return {};
    // Key names in shortcuts ("Ctrl", "Shift") stay as the keyboard has them: one of them is
    // also the caption of a menu item.
    if (context && std::strcmp(context, "QShortcut") == 0)
        return {};
    // An empty answer tells Qt to keep the source.
    return find(QString::fromUtf8(sourceText));
}

QString uiText(const char *source)
{
    // The context "Vexilor" passes the QShortcut check in translate().
    return QCoreApplication::translate("Vexilor", source);
}
