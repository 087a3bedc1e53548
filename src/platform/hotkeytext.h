#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <optional>

// Hotkey texts of links, contacts and phrases ("Ctrl+Alt+W", "F9", "Shift+Num 5") and the
// key combinations they stand for.
//
// A text is split at "+"; parts that are empty or blank are dropped and the rest trimmed.
// Every part but the last is a modifier word - Ctrl, Shift, Alt, Win, or the name a
// keyboard layout gives Ctrl or Shift (Strg, Umschalt, Maj, ...) - in any letter case and
// order. The last part is the key: a single letter A-Z or digit 0-9 in any case, or a key
// name as a Windows keyboard names its keys (F1..F24, Home, Page Up, Num 7, Num *, Caps Lock,
// Break, ...) in any letter case. Keypad keys carry Qt::KeypadModifier, Win is
// Qt::MetaModifier, Break is Qt::Key_Cancel.
//
// Texts and combinations are the hotkey backends' and the notebooks' common language, so
// they live here, beside the backend interface.
//
// One exception to the split: a text ending in "Num +" keeps "Num +" as its key, so that the
// keypad's plus key, whose name holds the separator, can be written like every other key.

// The combination of a hotkey text, or nothing when the text is not a valid hotkey (no key,
// two keys, an unknown modifier or key name).
std::optional<QKeyCombination> ParseHotKey(const QString &text);

// The canonical text of a combination: the modifiers present in the order Ctrl, Shift, Alt,
// Win, each followed by "+", then the key's name. Empty when the key has no name here (or
// the combination carries a modifier no hotkey text can say).
QString HotKeyName(QKeyCombination combination);

// Every key name of the table, in its canonical spelling, letters and digits not included.
QStringList HotKeyKeyNames();
