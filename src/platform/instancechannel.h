#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The way a second start of the program reaches the instance running on the same program
// folder: the running instance listens, and a second start asks it to bring its window to the
// front instead of starting again. The instance lock stays the guard; this only carries the
// request.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The running instance: from now on a second start's request comes as raiseRequested().
    // False when the desktop offers no way to be reached.
    virtual bool listen(const QString &programFolder) = 0;
    // A second start: asks the instance running on programFolder to bring its window to the
    // front, and waits at most timeoutMs for it to take the request. False when no instance
    // could be reached.
    virtual bool askToRaise(const QString &programFolder, int timeoutMs) = 0;

signals:
    void raiseRequested();
};

// A desktop without a way between instances: nothing is reached.
class UnavailableInstanceChannel final : public InstanceChannel
{
public:
    using InstanceChannel::InstanceChannel;

    bool listen(const QString &) override { return false; }
    bool askToRaise(const QString &, int) override { return false; }
};

// The channel of the platform folder the build picked.
std::unique_ptr<InstanceChannel> makeInstanceChannel();
