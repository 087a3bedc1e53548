/*
 * Converts between hotkey texts and Qt key combinations through three tables: modifier words in
 * canonical order, named keys with a keypad flag, and extra layout names for Ctrl and Shift that
 * are only read. ParseHotKey splits and trims the text, maps every part but the last through
 * modifierOf and the last through keyOf, and merges the keypad flag that keyOf returns into the
 * modifiers. HotKeyName runs the other way and writes only canonical words, so a text parsed and
 * then named again comes back in canonical spelling. HotKeyKeyNames lists the key table's names.
 */
#include "platform/hotkeytext.h"

#include <array>

namespace {

// Pairs one word of a hotkey text with the single Qt modifier it sets.
struct ModifierWord
{
    QLatin1StringView word;
    Qt::KeyboardModifier modifier;
};

// In the order of the canonical text.
constexpr std::array<ModifierWord, 4> ModifierWords{{
    {QLatin1StringView("Ctrl"), Qt::ControlModifier},
    {QLatin1StringView("Shift"), Qt::ShiftModifier},
    {QLatin1StringView("Alt"), Qt::AltModifier},
    {QLatin1StringView("Win"), Qt::MetaModifier},
}};

// One named key. keypad marks an entry whose combination also carries Qt::KeypadModifier, so one
// Qt::Key can have two names, as Key_Minus has "-" and "Num -".
struct KeyName
{
    QLatin1StringView name;
    Qt::Key key;
    // Defaults to false, so entries of the main block need not say it.
    bool keypad = false;
};

// The keys other than letters and digits, named as a Windows keyboard with the US layout names
// them: the extended names for the cursor block, "Num ..." for the keypad.
const std::array KeyNames{
    KeyName{QLatin1StringView("Esc"), Qt::Key_Escape},
    KeyName{QLatin1StringView("Backspace"), Qt::Key_Backspace},
    KeyName{QLatin1StringView("Tab"), Qt::Key_Tab},
    KeyName{QLatin1StringView("Enter"), Qt::Key_Return},
    KeyName{QLatin1StringView("Space"), Qt::Key_Space},
    KeyName{QLatin1StringView("Pause"), Qt::Key_Pause},
    KeyName{QLatin1StringView("Break"), Qt::Key_Cancel}, // Ctrl+Pause on most keyboards
    KeyName{QLatin1StringView("Caps Lock"), Qt::Key_CapsLock},
    KeyName{QLatin1StringView("Num Lock"), Qt::Key_NumLock},
    KeyName{QLatin1StringView("Scroll Lock"), Qt::Key_ScrollLock},
    KeyName{QLatin1StringView("Prnt Scrn"), Qt::Key_Print},
    KeyName{QLatin1StringView("Application"), Qt::Key_Menu},
    KeyName{QLatin1StringView("F1"), Qt::Key_F1},
    KeyName{QLatin1StringView("F2"), Qt::Key_F2},
    KeyName{QLatin1StringView("F3"), Qt::Key_F3},
    KeyName{QLatin1StringView("F4"), Qt::Key_F4},
    KeyName{QLatin1StringView("F5"), Qt::Key_F5},
    KeyName{QLatin1StringView("F6"), Qt::Key_F6},
    KeyName{QLatin1StringView("F7"), Qt::Key_F7},
    KeyName{QLatin1StringView("F8"), Qt::Key_F8},
    KeyName{QLatin1StringView("F9"), Qt::Key_F9},
    KeyName{QLatin1StringView("F10"), Qt::Key_F10},
    KeyName{QLatin1StringView("F11"), Qt::Key_F11},
    KeyName{QLatin1StringView("F12"), Qt::Key_F12},
    KeyName{QLatin1StringView("F13"), Qt::Key_F13},
    KeyName{QLatin1StringView("F14"), Qt::Key_F14},
    KeyName{QLatin1StringView("F15"), Qt::Key_F15},
    KeyName{QLatin1StringView("F16"), Qt::Key_F16},
    KeyName{QLatin1StringView("F17"), Qt::Key_F17},
    KeyName{QLatin1StringView("F18"), Qt::Key_F18},
    KeyName{QLatin1StringView("F19"), Qt::Key_F19},
    KeyName{QLatin1StringView("F20"), Qt::Key_F20},
    KeyName{QLatin1StringView("F21"), Qt::Key_F21},
    KeyName{QLatin1StringView("F22"), Qt::Key_F22},
    KeyName{QLatin1StringView("F23"), Qt::Key_F23},
    KeyName{QLatin1StringView("F24"), Qt::Key_F24},
    KeyName{QLatin1StringView("Home"), Qt::Key_Home},
    KeyName{QLatin1StringView("End"), Qt::Key_End},
    KeyName{QLatin1StringView("Page Up"), Qt::Key_PageUp},
    KeyName{QLatin1StringView("Page Down"), Qt::Key_PageDown},
    KeyName{QLatin1StringView("Insert"), Qt::Key_Insert},
    KeyName{QLatin1StringView("Delete"), Qt::Key_Delete},
    KeyName{QLatin1StringView("Left"), Qt::Key_Left},
    KeyName{QLatin1StringView("Up"), Qt::Key_Up},
    KeyName{QLatin1StringView("Right"), Qt::Key_Right},
    KeyName{QLatin1StringView("Down"), Qt::Key_Down},
    KeyName{QLatin1StringView("Num 0"), Qt::Key_0, true},
    KeyName{QLatin1StringView("Num 1"), Qt::Key_1, true},
    KeyName{QLatin1StringView("Num 2"), Qt::Key_2, true},
    KeyName{QLatin1StringView("Num 3"), Qt::Key_3, true},
    KeyName{QLatin1StringView("Num 4"), Qt::Key_4, true},
    KeyName{QLatin1StringView("Num 5"), Qt::Key_5, true},
    KeyName{QLatin1StringView("Num 6"), Qt::Key_6, true},
    KeyName{QLatin1StringView("Num 7"), Qt::Key_7, true},
    KeyName{QLatin1StringView("Num 8"), Qt::Key_8, true},
    KeyName{QLatin1StringView("Num 9"), Qt::Key_9, true},
    KeyName{QLatin1StringView("Num *"), Qt::Key_Asterisk, true},
    KeyName{QLatin1StringView("Num +"), Qt::Key_Plus, true},
    KeyName{QLatin1StringView("Num -"), Qt::Key_Minus, true},
    KeyName{QLatin1StringView("Num /"), Qt::Key_Slash, true},
    KeyName{QLatin1StringView("Num Del"), Qt::Key_Period, true},
    KeyName{QLatin1StringView("Num Enter"), Qt::Key_Enter, true},
    KeyName{QLatin1StringView("-"), Qt::Key_Minus},
    KeyName{QLatin1StringView("="), Qt::Key_Equal},
    KeyName{QLatin1StringView("["), Qt::Key_BracketLeft},
    KeyName{QLatin1StringView("]"), Qt::Key_BracketRight},
    KeyName{QLatin1StringView(";"), Qt::Key_Semicolon},
    KeyName{QLatin1StringView("'"), Qt::Key_Apostrophe},
    KeyName{QLatin1StringView("`"), Qt::Key_QuoteLeft},
    KeyName{QLatin1StringView("\\"), Qt::Key_Backslash},
    KeyName{QLatin1StringView(","), Qt::Key_Comma},
    KeyName{QLatin1StringView("."), Qt::Key_Period},
    KeyName{QLatin1StringView("/"), Qt::Key_Slash},
};

// The names that keyboard layouts other than the US one give the Ctrl and Shift keys (Alt
// is "Alt" on all of them), so that a text typed with such a layout's names parses. They
// are read, never written: the canonical text keeps the words above.
constexpr std::array<ModifierWord, 7> LayoutModifierWords{{
    {QLatin1StringView("Strg"), Qt::ControlModifier},     // German
    {QLatin1StringView("Umschalt"), Qt::ShiftModifier},   // German
    {QLatin1StringView("Maj"), Qt::ShiftModifier},        // French
    {QLatin1StringView("May\xfas"), Qt::ShiftModifier},   // Spanish (a Latin-1 text)
    {QLatin1StringView("Maiusc"), Qt::ShiftModifier},     // Italian
    {QLatin1StringView("Skift"), Qt::ShiftModifier},      // Danish, Norwegian, Swedish
    {QLatin1StringView("Vaihto"), Qt::ShiftModifier},     // Finnish
}};

// The modifiers a hotkey text can spell; apart from the keypad flag, HotKeyName refuses any other.
constexpr Qt::KeyboardModifiers WordModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

bool isLetterOrDigitKey(Qt::Key key)
{
    // Relies on Key_A..Key_Z and Key_0..Key_9 having the values of the ASCII upper-case letters
    // and digits, which keyOf and HotKeyName also use to convert between a character and a key.
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

std::optional<Qt::KeyboardModifier> modifierOf(const QString &word)
{
    // Canonical words are tried first. The two lists share no word even ignoring case, so the
    // order changes only the speed.
    for (const ModifierWord &m : ModifierWords)
        if (word.compare(m.word, Qt::CaseInsensitive) == 0)
            return m.modifier;
    for (const ModifierWord &m : LayoutModifierWords)
        if (word.compare(m.word, Qt::CaseInsensitive) == 0)
            return m.modifier;
    // In ParseHotKey, an unknown word makes the whole text invalid.
    return std::nullopt;
}

std::optional<QKeyCombination> keyOf(const QString &part)
{
    // A single letter or digit is taken directly after toUpper(), so "w" and "W" both give
    // Qt::Key_W. Any other single character, such as "-", goes on to the table.
    if (part.size() == 1) {
        const char16_t c = part.front().toUpper().unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return QKeyCombination(Qt::Key(c));
    }
    // Names match in any letter case. The keypad flag comes back as the combination's modifier:
    // "num 5" gives KeypadModifier with Key_5.
    for (const KeyName &k : KeyNames)
        if (part.compare(k.name, Qt::CaseInsensitive) == 0)
            return QKeyCombination(k.keypad ? Qt::KeypadModifier : Qt::NoModifier, k.key);
    return std::nullopt;
}

} // namespace

std::optional<QKeyCombination> ParseHotKey(const QString &text)
{
    QStringList parts = text.split(u'+');
    // "...Num +": the separator is the last character of the key's name.
    if (parts.size() >= 2 && parts.last().trimmed().isEmpty()
        && parts.at(parts.size() - 2).trimmed().compare(u"Num", Qt::CaseInsensitive) == 0) {
        // Example: "Ctrl+Num +" splits into "Ctrl", "Num " and an empty part. Dropping the empty
        // part and renaming "Num " leaves "Ctrl" and "Num +".
        parts.removeLast();
        parts.last() = QStringLiteral("Num +");
    }
    for (QString &part : parts)
        part = part.trimmed();
    // Blank parts vanish here, so "Ctrl++" leaves only "Ctrl", which then fails as a key name. A
    // text made only of separators or spaces ends with no parts.
    parts.removeAll(QString());
    if (parts.isEmpty())
        return std::nullopt;

    Qt::KeyboardModifiers modifiers;
    // Every part before the last must be a modifier. A repeated word ORs into the same flag, so
    // "Ctrl+Ctrl+A" parses like "Ctrl+A", while "A+B" fails because "A" is no modifier.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const std::optional<Qt::KeyboardModifier> modifier = modifierOf(parts.at(i));
        if (!modifier)
            return std::nullopt;
        modifiers |= *modifier;
    }
    // The last part must name a key, so "Ctrl+Shift" fails because "Shift" is no key.
    const std::optional<QKeyCombination> key = keyOf(parts.last());
    if (!key)
        return std::nullopt;
    // Merges the written modifiers with the keypad flag keyOf put on the key: "Shift+Num 5" gives
    // ShiftModifier|KeypadModifier with Key_5.
    return QKeyCombination(modifiers | key->keyboardModifiers(), key->key());
}

QString HotKeyName(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Any flag beyond the four words and the keypad flag, such as Qt::GroupSwitchModifier, leaves
    // the combination without a text.
    if (modifiers & ~(WordModifiers | Qt::KeypadModifier))
        return {};

    QString keyName;
    // Main-block letters and digits are written as their character. A keypad digit must come from
    // the table instead, as "Num n".
    if (!keypad && isLetterOrDigitKey(combination.key())) {
        keyName = QChar(char16_t(combination.key()));
    } else {
        // Each pair of key and keypad flag occurs at most once in the table, so the first match is
        // the only one.
        for (const KeyName &k : KeyNames)
            if (k.key == combination.key() && k.keypad == keypad) {
                keyName = k.name;
                break;
            }
    }
    // A key with no name yields an empty text; so does a keypad letter, which has no entry.
    if (keyName.isEmpty())
        return {};

    QString text;
    // Walking ModifierWords rather than the parsed order fixes the order Ctrl, Shift, Alt, Win,
    // whatever order the text used.
    for (const ModifierWord &m : ModifierWords)
        if (modifiers.testFlag(m.modifier)) {
            text += m.word;
            text += u'+';
        }
    return text + keyName;
}

// Holds only the table's names: letters, digits and the layout words are absent, while "-" and
// "Num -" both appear.
QStringList HotKeyKeyNames()
{
    QStringList names;
    names.reserve(qsizetype(KeyNames.size()));
    for (const KeyName &k : KeyNames)
        names << QString(k.name);
    return names;
}
