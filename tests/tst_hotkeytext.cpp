/*
 * Tests the conversion between hotkey text and QKeyCombination. ParseHotKey turns text into an
 * optional combination; it ignores case and blanks around parts and accepts modifiers in any
 * order, including several layouts' names for Ctrl and Shift. HotKeyName prints the canonical
 * form, with modifiers in the order Ctrl, Shift, Alt, Win before the key. Data-driven tests cover
 * accepted texts, rejected texts and combinations that have no name. Loops check that every name
 * from HotKeyKeyNames, and every letter and digit, parses and prints back to itself.
 */
#include "platform/hotkeytext.h"

#include <QSet>
#include <QTest>

class TestHotkeyText : public QObject
{
    Q_OBJECT

private slots:
    void validTextsParseToTheirCanonicalText_data();
    void validTextsParseToTheirCanonicalText();
    void invalidTextsGiveNothing_data();
    void invalidTextsGiveNothing();
    void everyKeyNameRoundTrips();
    void lettersAndDigitsRoundTrip();
    void combinationsWithoutANameHaveNoText_data();
    void combinationsWithoutANameHaveNoText();
};

void TestHotkeyText::validTextsParseToTheirCanonicalText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeyCombination>("combination");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("canonical") << "Ctrl+Alt+W" << (Qt::CTRL | Qt::ALT | Qt::Key_W)
                               << "Ctrl+Alt+W";
    QTest::newRow("lower case, other order")
        << "alt+ctrl+w" << (Qt::CTRL | Qt::ALT | Qt::Key_W) << "Ctrl+Alt+W";
    QTest::newRow("blanks around the parts")
        << "Ctrl + Alt + W" << (Qt::CTRL | Qt::ALT | Qt::Key_W) << "Ctrl+Alt+W";
    QTest::newRow("a key alone") << "F9" << QKeyCombination(Qt::Key_F9) << "F9";
    QTest::newRow("a lower-case letter alone") << "q" << QKeyCombination(Qt::Key_Q) << "Q";
    // Win maps to the Meta modifier and the "Num" prefix adds the keypad modifier; the output puts
    // the modifiers in canonical order whatever order they came in.
    QTest::newRow("all four modifiers reversed")
        << "WIN+alt+SHIFT+ctrl+num 7"
        << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier
                               | Qt::MetaModifier | Qt::KeypadModifier,
                           Qt::Key_7)
        << "Ctrl+Shift+Alt+Win+Num 7";
    // Leading blanks are dropped, while the blank inside a two-word key name belongs to the name.
    QTest::newRow("a name of two words") << "  shift+win+page down"
                                         << (Qt::SHIFT | Qt::META | Qt::Key_PageDown)
                                         << "Shift+Win+Page Down";
    QTest::newRow("a digit is the main block's digit")
        << "Ctrl+5" << (Qt::CTRL | Qt::Key_5) << "Ctrl+5";
    // "++" and a trailing "+" only leave empty parts, which are skipped.
    QTest::newRow("empty parts are dropped")
        << "Ctrl++Alt+x+" << (Qt::CTRL | Qt::ALT | Qt::Key_X) << "Ctrl+Alt+X";
    QTest::newRow("a modifier twice") << "Ctrl+ctrl+Q" << (Qt::CTRL | Qt::Key_Q) << "Ctrl+Q";
    QTest::newRow("a punctuation key") << "Alt+\\" << (Qt::ALT | Qt::Key_Backslash)
                                       << "Alt+\\";
    // Here the "+" after "Num " is the key, not a separator, so the text must not be split at that
    // plus.
    QTest::newRow("the keypad's plus")
        << "Ctrl+Num +"
        << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)
        << "Ctrl+Num +";
    QTest::newRow("the keypad's plus, spaced")
        << "ctrl + num + "
        << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)
        << "Ctrl+Num +";
    QTest::newRow("the keypad's plus alone")
        << "Num +" << QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus) << "Num +";
    // A layout's names for Ctrl and Shift are accepted on input but always printed in English.
    QTest::newRow("German layout's Ctrl") << "Strg+Alt+W" << (Qt::CTRL | Qt::ALT | Qt::Key_W) << "Ctrl+Alt+W";
    QTest::newRow("German layout's Shift, lower case")
        << "umschalt+strg+F5" << (Qt::CTRL | Qt::SHIFT | Qt::Key_F5) << "Ctrl+Shift+F5";
    QTest::newRow("French layout's Shift") << "Maj+Win+E" << (Qt::SHIFT | Qt::META | Qt::Key_E) << "Shift+Win+E";
    QTest::newRow("Spanish layout's Shift")
        << QStringLiteral("MAY\u00daS+1") << (Qt::SHIFT | Qt::Key_1) << "Shift+1";
    QTest::newRow("Nordic layouts' Shift") << "Skift+Tab" << (Qt::SHIFT | Qt::Key_Tab) << "Shift+Tab";
    QTest::newRow("Num Lock") << "Ctrl+Alt+Num Lock"
                              << (Qt::CTRL | Qt::ALT | Qt::Key_NumLock) << "Ctrl+Alt+Num Lock";
    QTest::newRow("Caps Lock, lower case") << "shift+caps lock"
                                           << (Qt::SHIFT | Qt::Key_CapsLock) << "Shift+Caps Lock";
    QTest::newRow("Scroll Lock alone") << "Scroll Lock" << QKeyCombination(Qt::Key_ScrollLock)
                                       << "Scroll Lock";
    // Break maps to Key_Cancel, a key distinct from Pause.
    QTest::newRow("Break is not Pause") << "Ctrl+Break" << (Qt::CTRL | Qt::Key_Cancel) << "Ctrl+Break";
    // "Num -" gives the keypad modifier with Key_Minus, so it differs from the plain minus key.
    QTest::newRow("keypad minus is not the main minus")
        << "Shift+Num -" << QKeyCombination(Qt::ShiftModifier | Qt::KeypadModifier, Qt::Key_Minus)
        << "Shift+Num -";
}

void TestHotkeyText::validTextsParseToTheirCanonicalText()
{
    QFETCH(QString, text);
    QFETCH(QKeyCombination, combination);
    QFETCH(QString, canonical);

    // Both directions are checked: the text parses to the expected combination, and that
    // combination prints as the canonical text.
    const std::optional<QKeyCombination> parsed = ParseHotKey(text);
    QVERIFY(parsed);
    QCOMPARE(*parsed, combination);
    QCOMPARE(HotKeyName(*parsed), canonical);
}

void TestHotkeyText::invalidTextsGiveNothing_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("separators only") << " + + ";
    // Modifiers with no key are rejected, even though every part is a known name.
    QTest::newRow("modifiers only") << "Ctrl+Shift";
    QTest::newRow("a modifier alone") << "Win";
    QTest::newRow("modifier as the key, other case") << "Ctrl+alt";
    QTest::newRow("unknown modifier") << "Hyper+K";
    QTest::newRow("unknown key") << "Ctrl+Alt+Foo";
    QTest::newRow("no such F key") << "Ctrl+F25";
    QTest::newRow("two keys") << "Ctrl+W+X";
    // The key must come last; a modifier after the key is no modifier.
    QTest::newRow("a key before a modifier") << "W+Ctrl";
    QTest::newRow("two letters in one part") << "Ctrl+WX";
    QTest::newRow("modifiers without separators") << "Ctrl Alt W";
    QTest::newRow("a letter of another alphabet") << "Ctrl+\u0416";
    QTest::newRow("Num without a key") << "Ctrl+Num";
    // Multi-word names must have their blank; the run-together spellings are unknown keys.
    QTest::newRow("a name without its blank") << "Ctrl+PageUp";
    // A layout's modifier names count only as modifiers, never as the key.
    QTest::newRow("a layout's modifier name as the key") << "Alt+Strg";
    QTest::newRow("a layout's Shift name as the key") << "Ctrl+Umschalt";
    QTest::newRow("Num Lock without its blank") << "Ctrl+NumLock";
}

void TestHotkeyText::invalidTextsGiveNothing()
{
    QFETCH(QString, text);
    const std::optional<QKeyCombination> parsed = ParseHotKey(text);
    // If a text parses by mistake, the failure message shows what it parsed to.
    QVERIFY2(!parsed, qPrintable(parsed ? HotKeyName(*parsed) : QString()));
}

void TestHotkeyText::everyKeyNameRoundTrips()
{
    const QStringList names = HotKeyKeyNames();
    // Guards against a short or empty name list, which would let the loop below pass without
    // checking anything.
    QVERIFY(names.size() > 60);
    QSet<int> combinations;
    for (const QString &name : names) {
        // Each name is tried alone and behind Ctrl+Shift+, in lower case, and must print back in
        // the spelling the list gives.
        for (const QString &prefix : {QString(), QStringLiteral("Ctrl+Shift+")}) {
            const std::optional<QKeyCombination> parsed = ParseHotKey(prefix + name.toLower());
            QVERIFY2(parsed, qPrintable(name));
            QCOMPARE(HotKeyName(*parsed), prefix + name);
        }
        // Collects each name's combined value; the final size check fails if two names parse to
        // the same combination.
        combinations.insert(ParseHotKey(name)->toCombined());
    }
    QCOMPARE(combinations.size(), names.size()); // no two names for one key
}

void TestHotkeyText::lettersAndDigitsRoundTrip()
{
    // The u"" array ends with a zero character, and the loop stops on it rather than parsing it.
    for (char16_t c : u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") {
        if (!c)
            break;
        const std::optional<QKeyCombination> parsed =
            ParseHotKey(QStringLiteral("alt+") + QChar(c).toLower());
        QVERIFY(parsed);
        // For capital letters and digits, Qt's key code equals the character's code (Key_A is
        // 0x41, Key_0 is 0x30), so the character itself can be cast to the expected key.
        QCOMPARE(parsed->key(), Qt::Key(c));
        QCOMPARE(HotKeyName(*parsed), QStringLiteral("Alt+") + QChar(c));
    }
}

void TestHotkeyText::combinationsWithoutANameHaveNoText_data()
{
    QTest::addColumn<QKeyCombination>("combination");

    // A modifier key pressed as the main key has no printable name.
    QTest::newRow("a modifier key") << (Qt::CTRL | Qt::Key_Shift);
    // A key outside the name table prints as an empty string.
    QTest::newRow("a key the table lacks") << (Qt::CTRL | Qt::Key_VolumeUp);
    QTest::newRow("a letter on the keypad")
        << QKeyCombination(Qt::KeypadModifier, Qt::Key_A);
    // The group-switch modifier has no word in the text form, so the whole combination goes
    // unnamed.
    QTest::newRow("a modifier no text says")
        << QKeyCombination(Qt::GroupSwitchModifier, Qt::Key_A);
    QTest::newRow("no key") << QKeyCombination(Qt::ControlModifier, Qt::Key_unknown);
}

void TestHotkeyText::combinationsWithoutANameHaveNoText()
{
    QFETCH(QKeyCombination, combination);
    QCOMPARE(HotKeyName(combination), QString());
}

QTEST_APPLESS_MAIN(TestHotkeyText)
#include "tst_hotkeytext.moc"
