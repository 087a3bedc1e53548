#pragma once

#include "platform/dummy/dummyclipboard.h"
#include "platform/hotkeybackend.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "platform/soundplayer.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <memory>

// Recording fakes of the outside world: a test sets them up, runs the logic and reads
// exactly what would have happened on a desktop.

// A clipboard in memory that counts how often its content was replaced.
class RecordingClipboard final : public DummyClipboard
{
public:
    void setText(const QString &text) override
    {
        DummyClipboard::setText(text);
        ++changes;
    }
    void setMimeData(QMimeData *data) override
    {
        DummyClipboard::setMimeData(data);
        ++changes;
    }
    void clear() override
    {
        DummyClipboard::clear();
        ++changes;
    }

    int changes = 0;
};

class RecordingSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &path) override
    {
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return; // the contract: nothing, and nothing said
        if (failure)
            throw SoundError(failure, QStringLiteral("device failure"));
        played << path;
    }
    void stop() override { ++stops; }

    QStringList played;
    int stops = 0;
    int failure = 0; // when not 0, play() fails with this device error number
};

class RecordingNotifier final : public Notifier
{
public:
    struct Balloon
    {
        QString title, text;
        int milliseconds;
    };
    bool isAvailable() const override { return available; }
    void showIcon(const QIcon &, const QString &toolTip) override
    {
        iconShown = available;
        iconToolTip = toolTip;
    }
    bool isIconVisible() const override { return iconShown; }
    void setIconMenu(QMenu *menu) override { iconMenu = menu; }
    void setIconToolTip(const QString &toolTip) override { iconToolTip = toolTip; }
    void showBalloon(const QString &title, const QString &text, int milliseconds) override
    {
        balloons.append({title, text, milliseconds});
    }
    // Every notification is recorded, whatever the desktop would have shown it with.
    void notify(const Notification &notification) override
    {
        notifications.append(notification);
        balloons.append({notification.title, notification.body, notification.milliseconds});
    }
    void click() { emit clicked(); }
    void invoke(qint64 taskId, NotificationAction action) { emit actionInvoked(taskId, action); }

    bool available = true;
    bool iconShown = false;
    QMenu *iconMenu = nullptr;
    QString iconToolTip;
    QList<Balloon> balloons;
    QList<Notification> notifications;
};

class RecordingShell final : public Shell
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    bool open(const QString &target) override
    {
        opened << target;
        return accepts;
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override
    {
        started.append({program, arguments, workingDirectory});
        return accepts;
    }

    QStringList opened;
    QList<Start> started;
    bool accepts = true;
};

// Registers what it is given (refusing the combinations in refused); press() plays the
// desktop reporting a press, refuseAllLater() the desktop turning every hotkey down after
// registration. A reason set in `unavailable` beforehand is a session without hotkeys.
class FakeHotkeyBackend final : public HotkeyBackend
{
public:
    bool registerHotkey(QKeyCombination combination) override
    {
        if (refused.contains(combination) || !unavailable.isEmpty())
            return false;
        registered.append(combination);
        return true;
    }
    void unregisterAll() override { registered.clear(); }
    QString unavailableReason() const override { return unavailable; }
    void press(QKeyCombination combination) { emit pressed(combination); }
    void refuseAllLater(const QString &reason)
    {
        unavailable = reason;
        registered.clear();
        emit becameUnavailable(reason);
    }

    QList<QKeyCombination> registered;
    QList<QKeyCombination> refused;
    QString unavailable;
};
