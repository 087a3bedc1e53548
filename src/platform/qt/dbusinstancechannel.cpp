/*
 * Lets one instance per program folder own a session-bus name, and lets a later start ask that
 * instance to come forward. listen() exports this object's scriptable slots at a fixed path and
 * then claims the name made from the folder. askToRaise() calls Raise on that name, and the owner
 * turns the call into raiseRequested(). The destructor gives back both path and name.
 */
#include "platform/qt/dbusinstancechannel.h"

#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString kObjectPath = QStringLiteral("/org/vexilorpro/Instance");
const QString kInterface = QStringLiteral("org.vexilorpro.Instance");

} // namespace

DBusInstanceChannel::DBusInstanceChannel(const QDBusConnection &bus, QObject *parent)
    : InstanceChannel(parent), m_bus(bus)
{
}

DBusInstanceChannel::~DBusInstanceChannel()
{
    // Nothing is registered unless listen() succeeded, so only then are the path and the name
    // released.
    if (m_service.isEmpty())
        return;
    m_bus.unregisterObject(kObjectPath);
    m_bus.unregisterService(m_service);
}

QString DBusInstanceChannel::serviceName(const QString &programFolder)
{
    // A bus name allows only letters, digits, '_' and '-', and no element starts with a digit:
    // the folder enters it as a hash.
    const QByteArray hash = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The "f" is needed because the hex text may begin with a digit; the same folder always gives
    // the same name.
    return QStringLiteral("org.vexilorpro.Instance.f") + QString::fromLatin1(hash.left(32));
}

bool DBusInstanceChannel::listen(const QString &programFolder)
{
    // A second listen() on the same channel fails, and so does a bus that is not connected.
    if (!m_service.isEmpty() || !m_bus.isConnected())
        return false;
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    const QString service = serviceName(programFolder);
    // This fails when another process already owns the name; the object is then withdrawn, so a
    // later attempt starts from nothing registered.
    if (!m_bus.registerService(service)) {
        m_bus.unregisterObject(kObjectPath);
        return false;
    }
    m_service = service;
    return true;
}

bool DBusInstanceChannel::askToRaise(const QString &programFolder, int timeoutMs)
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName(programFolder), kObjectPath, kInterface, QStringLiteral("Raise"));
    // With no auto-start, a name nobody owns makes the call fail at once rather than launching a
    // service.
    call.setAutoStartService(false);
    // Events are handled while waiting: the instance asked may be this very process.
    return m_bus.call(call, QDBus::BlockWithGui, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

void DBusInstanceChannel::Raise()
{
    emit raiseRequested();
}
