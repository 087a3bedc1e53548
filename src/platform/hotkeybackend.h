#pragma once

#include <QKeyCombination>
#include <QObject>

// System-wide hotkeys: a key combination registered here is reported by pressed() while any
// program has the focus, until the program ends or unregisterAll().
class HotkeyBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Whether the desktop took the combination (false: refused, e.g. held by another program).
    virtual bool registerHotkey(QKeyCombination combination) = 0;
    virtual void unregisterAll() = 0;

signals:
    void pressed(QKeyCombination combination);
};
