/*
 * Provides system-wide hotkeys through the desktop portal's GlobalShortcuts interface on D-Bus.
 * registerHotkey only records a combination and arms a zero-interval timer. proceed() then
 * advances one asynchronous step at a time, guarded by m_busy: it checks that the interface
 * answers, creates a session, and binds every wanted shortcut. Each portal method answers twice: a
 * reply naming a Request object, and later a Response signal on that object, which PortalRequest
 * waits for. A generation counter lets unregisterAll() discard answers still in flight, and any
 * failure leaves the backend unavailable for good, announced once through becameUnavailable().
 * Activated signals of the current session map back to combinations through the ids the portal
 * confirmed.
 */
#include "platform/portal/portalhotkeybackend.h"

#include "platform/hotkeytext.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <atomic>
#include <utility>

namespace {

// Service, object path and interface names of the desktop portal, used for every call and signal
// match below.
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");

// Prefixes every cause with the same sentence. The result becomes the reason that
// unavailableReason() gives and becameUnavailable() carries.
QString unavailable(const QString &cause)
{
    return QStringLiteral("System-wide hotkeys are not available in this session: %1").arg(cause);
}

// A keysym name of the XDG shortcuts syntax for each key a hotkey text can name.
struct TriggerKey
{
    Qt::Key key;
    // Set only for the keypad entry of a key the main block also has: Key_Minus is "minus" there
    // and "KP_Subtract" on the keypad.
    bool keypad;
    QLatin1StringView name;
};

// Holds only the keys keysymName cannot derive; letters, digits and F-keys are computed, so they
// are absent here.
const TriggerKey TriggerKeys[] = {
    {Qt::Key_Escape, false, QLatin1StringView("Escape")},
    {Qt::Key_Backspace, false, QLatin1StringView("BackSpace")},
    {Qt::Key_Tab, false, QLatin1StringView("Tab")},
    {Qt::Key_Return, false, QLatin1StringView("Return")},
    {Qt::Key_Space, false, QLatin1StringView("space")},
    {Qt::Key_Pause, false, QLatin1StringView("Pause")},
    {Qt::Key_Cancel, false, QLatin1StringView("Break")},
    {Qt::Key_CapsLock, false, QLatin1StringView("Caps_Lock")},
    {Qt::Key_NumLock, false, QLatin1StringView("Num_Lock")},
    {Qt::Key_ScrollLock, false, QLatin1StringView("Scroll_Lock")},
    {Qt::Key_Print, false, QLatin1StringView("Print")},
    {Qt::Key_Menu, false, QLatin1StringView("Menu")},
    {Qt::Key_Home, false, QLatin1StringView("Home")},
    {Qt::Key_End, false, QLatin1StringView("End")},
    {Qt::Key_PageUp, false, QLatin1StringView("Page_Up")},
    {Qt::Key_PageDown, false, QLatin1StringView("Page_Down")},
    {Qt::Key_Insert, false, QLatin1StringView("Insert")},
    {Qt::Key_Delete, false, QLatin1StringView("Delete")},
    {Qt::Key_Left, false, QLatin1StringView("Left")},
    {Qt::Key_Up, false, QLatin1StringView("Up")},
    {Qt::Key_Right, false, QLatin1StringView("Right")},
    {Qt::Key_Down, false, QLatin1StringView("Down")},
    {Qt::Key_Minus, false, QLatin1StringView("minus")},
    {Qt::Key_Equal, false, QLatin1StringView("equal")},
    {Qt::Key_BracketLeft, false, QLatin1StringView("bracketleft")},
    {Qt::Key_BracketRight, false, QLatin1StringView("bracketright")},
    {Qt::Key_Semicolon, false, QLatin1StringView("semicolon")},
    {Qt::Key_Apostrophe, false, QLatin1StringView("apostrophe")},
    {Qt::Key_QuoteLeft, false, QLatin1StringView("grave")},
    {Qt::Key_Backslash, false, QLatin1StringView("backslash")},
    {Qt::Key_Comma, false, QLatin1StringView("comma")},
    {Qt::Key_Period, false, QLatin1StringView("period")},
    {Qt::Key_Slash, false, QLatin1StringView("slash")},
    {Qt::Key_Asterisk, true, QLatin1StringView("KP_Multiply")},
    {Qt::Key_Plus, true, QLatin1StringView("KP_Add")},
    {Qt::Key_Minus, true, QLatin1StringView("KP_Subtract")},
    {Qt::Key_Slash, true, QLatin1StringView("KP_Divide")},
    {Qt::Key_Period, true, QLatin1StringView("KP_Decimal")},
    {Qt::Key_Enter, true, QLatin1StringView("KP_Enter")},
};

QString keysymName(QKeyCombination combination)
{
    const int key = combination.key();
    const bool keypad = combination.keyboardModifiers().testFlag(Qt::KeypadModifier);
    // Digits become their character, with a KP_ prefix on the keypad: Key_7 with KeypadModifier
    // gives "KP_7".
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? QStringLiteral("KP_") : QString()) + QChar(char16_t(key));
    // Letters become lower-case keysyms: Key_W gives "w".
    if (!keypad && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(key)).toLower();
    // F-keys are consecutive in Qt, so Key_F12 - Key_F1 + 1 gives 12 and the name "F12".
    if (!keypad && key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    for (const TriggerKey &k : TriggerKeys)
        if (k.key == key && k.keypad == keypad)
            return k.name;
    // Empty for a key with no keysym here, which makes portalTrigger, and through it
    // registerHotkey, refuse the combination.
    return {};
}

// Request and session handles are object paths of the portal that end in the caller's
// unique name (":1.42" written "1_42") and the token the caller chose.
QString handlePath(const QDBusConnection &bus, const QString &kind, const QString &token)
{
    // mid(1) drops the leading colon of the unique name before the dots are replaced.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return DesktopPath + u'/' + kind + u'/' + sender + u'/' + token;
}

// Tokens are unique in the process, since several backends may share one connection.
QString nextToken()
{
    // Static and atomic, so tokens stay distinct across every backend and thread in the process.
    // Pre-increment makes the first token end in 1.
    static std::atomic<int> counter{0};
    return QStringLiteral("vexilor%1").arg(++counter);
}

// An object path handed back as "s" (as documented) or as "o" (as some portals send it).
QString pathOf(const QVariant &value)
{
    // Any other type, including a missing value, gives an empty path, which createSession treats
    // as failure.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString();
    return {};
}

QString refusal(uint response)
{
    // Only called for a non-zero response. A response of 1 reads as cancelled; any other value,
    // such as 2, gives the general refusal.
    return response == 1 ? QStringLiteral("the request for them was cancelled.")
                         : QStringLiteral("the desktop refused them.");
}

} // namespace

// Marshals a shortcut as the D-Bus structure (sa{sv}): the id, then its property map. The order
// must match the reader below.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads in the writer's order; settle() uses it to read the list the portal returns.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

QString portalShortcutId(QKeyCombination combination)
{
    // Keeps letters and digits of the canonical text, writes "+" as "-", and writes anything else
    // as "_" plus two hex digits. Example: "Shift+Num 5" becomes "shift-num_205", the space being
    // 0x20. An empty text gives an empty id.
    QString id;
    for (const QChar c : HotKeyName(combination).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            id += c;
        else if (c == u'+')
            id += u'-';
        else
            id += u'_' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return id;
}

QString portalTrigger(QKeyCombination combination)
{
    // Combinations HotKeyName cannot write are refused as well, so every trigger sent has an id to
    // go with it.
    if (HotKeyName(combination).isEmpty())
        return {};
    const QString key = keysymName(combination);
    if (key.isEmpty())
        return {};
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // Modifiers are written in the order Ctrl, Alt, Shift, Logo, with Win as LOGO: Ctrl+Shift+F9
    // gives "CTRL+SHIFT+F9".
    QString trigger;
    if (modifiers.testFlag(Qt::ControlModifier))
        trigger += QStringLiteral("CTRL+");
    if (modifiers.testFlag(Qt::AltModifier))
        trigger += QStringLiteral("ALT+");
    if (modifiers.testFlag(Qt::ShiftModifier))
        trigger += QStringLiteral("SHIFT+");
    if (modifiers.testFlag(Qt::MetaModifier))
        trigger += QStringLiteral("LOGO+");
    return trigger + key;
}

// A Request object of the portal: waits for its Response signal, then hands it on once.
class PortalRequest final : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(uint response, const QVariantMap &results)>;

    // Subscribes to the predicted path at once, so a Response sent before the method's reply
    // arrives is not missed.
    PortalRequest(const QDBusConnection &bus, const QString &path, Answer answer, QObject *parent)
        : QObject(parent), m_bus(bus), m_answer(std::move(answer))
    {
        follow(path);
    }

    // The portal names the request's path in its reply; older ones choose a path of their
    // own, which is then the one to listen on.
    void follow(const QString &path)
    {
        // Following the same path again does nothing, so there is never more than one
        // subscription.
        if (path == m_path)
            return;
        // The old subscription is dropped first, so one Response cannot reach onResponse twice.
        if (!m_path.isEmpty())
            m_bus.disconnect(PortalService, m_path, RequestInterface, QStringLiteral("Response"),
                             this, SLOT(onResponse(uint,QVariantMap)));
        m_path = path;
        m_bus.connect(PortalService, m_path, RequestInterface, QStringLiteral("Response"), this,
                      SLOT(onResponse(uint,QVariantMap)));
    }

private slots:
    void onResponse(uint response, const QVariantMap &results)
    {
        // Whatever the answer does next, this request is done.
        deleteLater();
        // exchange() empties m_answer before the answer runs, so any later Response calls nothing.
        const Answer answer = std::exchange(m_answer, nullptr);
        if (answer)
            answer(response, results);
    }

private:
    // Kept by value so the same subscription can be disconnected later.
    QDBusConnection m_bus;
    // The path currently subscribed; empty only before the first follow().
    QString m_path;
    // Called at most once, then null.
    Answer m_answer;
};

std::unique_ptr<HotkeyBackend> PortalHotkeyBackend::forSessionBus()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the reason is known at once, so no portal backend is built.
    if (!bus.isConnected())
        return std::make_unique<UnavailableHotkeyBackend>(
            unavailable(QStringLiteral("there is no session bus.")));
    return std::make_unique<PortalHotkeyBackend>(bus);
}

PortalHotkeyBackend::PortalHotkeyBackend(const QDBusConnection &bus, QObject *parent)
    : HotkeyBackend(parent), m_bus(bus)
{
    // QtDBus must know both the struct and the list before BindShortcuts marshals them and
    // settle() reads the returned list.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // The zero-interval single shot gathers every registerHotkey() of one event-loop pass into one
    // bind; restarting it only delays that same shot.
    m_bindTimer.setSingleShot(true);
    m_bindTimer.setInterval(0);
    connect(&m_bindTimer, &QTimer::timeout, this, &PortalHotkeyBackend::proceed);
    // QtDBus finds a slot's parameter types by name: QDBusObjectPath must be known by then.
    qRegisterMetaType<QDBusObjectPath>();
    // Only the portal's own signals count: the connection is to the owner of its name.
    if (!m_bus.connect(PortalService, DesktopPath, ShortcutsInterface, QStringLiteral("Activated"),
                       this, SLOT(onActivated(QDBusObjectPath,QString,qulonglong,QVariantMap)))) {
        // Failing here leaves the backend unavailable from the start; every later proceed()
        // returns early.
        fail(QStringLiteral("the shortcuts portal's signal cannot be received."));
        return;
    }
    // Starts the interface check even with nothing wanted yet, so a missing portal is reported
    // early.
    proceed();
}

PortalHotkeyBackend::~PortalHotkeyBackend()
{
    // Closes the open session, if any; closeSession ignores an empty path.
    closeSession(m_session);
}

bool PortalHotkeyBackend::registerHotkey(QKeyCombination combination)
{
    // Refused when unavailable, when the combination has no id or trigger, or when it is already
    // wanted. True only means accepted for binding; boundCombinations() tells which combinations
    // the portal took.
    if (!m_reason.isEmpty() || portalShortcutId(combination).isEmpty()
        || portalTrigger(combination).isEmpty() || m_wanted.contains(combination))
        return false;
    m_wanted.append(combination);
    m_bindTimer.start();
    return true;
}

void PortalHotkeyBackend::unregisterAll()
{
    // Raising the generation makes the answer to a bind still in flight be ignored, since its
    // session is closed here.
    ++m_generation;
    m_bindTimer.stop();
    m_wanted.clear();
    // With m_sent at 0 and no session, the next registration makes proceed() open a new session
    // and bind afresh.
    m_sent = 0;
    m_bound.clear();
    closeSession(std::exchange(m_session, QString()));
}

QList<QKeyCombination> PortalHotkeyBackend::boundCombinations() const
{
    QList<QKeyCombination> bound;
    // Lists only combinations that are still wanted and confirmed by the portal; a shortcut the
    // portal left out is absent.
    for (const QKeyCombination combination : m_wanted)
        if (m_bound.contains(portalShortcutId(combination)))
            bound.append(combination);
    return bound;
}

// The next step, when nothing is in flight: check the interface, open the session, bind
// what is not sent yet.
void PortalHotkeyBackend::proceed()
{
    // m_busy keeps one call in flight; each step clears it when it finishes and calls proceed()
    // again.
    if (!m_reason.isEmpty() || m_busy)
        return;
    // Steps in order: check the interface once, then do nothing while every wanted combination is
    // sent, else open a session if none, else bind. Right after the check, m_sent and
    // m_wanted.size() are both 0, so it waits for registrations.
    if (!m_interfaceChecked)
        checkInterface();
    else if (m_sent == m_wanted.size())
        return;
    else if (m_session.isEmpty())
        createSession();
    else
        bindShortcuts();
}

void PortalHotkeyBackend::checkInterface()
{
    m_busy = true;
    QDBusMessage get = QDBusMessage::createMethodCall(PortalService, DesktopPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Reads the interface's version property only as a probe: the value is never used, only
    // whether the call errs.
    get << ShortcutsInterface << QStringLiteral("version");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        m_busy = false;
        // An error, such as no portal service or no such interface, makes hotkeys unavailable for
        // good.
        if (call->isError()) {
            fail(QStringLiteral("the desktop offers no global shortcuts portal."));
            return;
        }
        m_interfaceChecked = true;
        proceed();
    });
}

void PortalHotkeyBackend::createSession()
{
    m_busy = true;
    // The session token lets the portal name the session path, which comes back in the results as
    // session_handle.
    request(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), nextToken()}},
            [this](uint response, const QVariantMap &results) {
                m_busy = false;
                if (response != 0) {
                    fail(refusal(response));
                    return;
                }
                m_session = pathOf(results.value(QStringLiteral("session_handle")));
                // A session handle that is missing or of an unexpected type counts as failure.
                if (m_session.isEmpty()) {
                    fail(QStringLiteral("the desktop opened no session for them."));
                    return;
                }
                // A session opened after unregisterAll() has nothing bound: it serves the
                // next registrations.
                proceed();
            });
}

void PortalHotkeyBackend::bindShortcuts()
{
    m_busy = true;
    // A snapshot of the wanted list. Registrations arriving during the call leave m_wanted longer
    // than m_sent, so proceed() later binds again with the whole list.
    const QList<QKeyCombination> sent = m_wanted;
    m_sent = sent.size();
    QList<PortalShortcut> shortcuts;
    for (const QKeyCombination combination : sent)
        shortcuts.append({portalShortcutId(combination),
                          {{QStringLiteral("description"),
                            QStringLiteral("VexilorPro hotkey %1").arg(HotKeyName(combination))},
                           {QStringLiteral("preferred_trigger"), portalTrigger(combination)}}});
    const quint64 generation = m_generation;
    // The arguments are the session as an object path, the shortcut list and an empty parent
    // window; request() appends the options map.
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
             QString()},
            {}, [this, sent, generation](uint response, const QVariantMap &results) {
                m_busy = false;
                // Bound on a session unregisterAll() has closed since: nothing of it counts.
                if (generation != m_generation) {
                    proceed();
                    return;
                }
                if (response != 0) {
                    fail(refusal(response));
                    return;
                }
                // settle() replaces m_bound with what this answer confirms, so the last bind
                // answered decides what is bound.
                settle(sent, results);
                emit bindSettled();
                proceed();
            });
}

void PortalHotkeyBackend::request(const QString &method, QVariantList arguments,
                                  QVariantMap options, Answer answer)
{
    // A fresh token per request; handlePath predicts from it the Request path the portal will use.
    const QString token = nextToken();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    // Listening before the call: the Response may come right after the reply.
    auto *request = new PortalRequest(m_bus, handlePath(m_bus, QStringLiteral("request"), token),
                                std::move(answer), this);
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, DesktopPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    // The watcher is a child of the request, so a request that answers and is deleted takes its
    // watcher with it.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request,
            [this, request](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                // The reply holds the Request object's real path; follow() moves the subscription
                // there when it differs from the predicted one.
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                // A failed method call never gets a Response, so the request is dropped here and
                // m_busy cleared before fail().
                if (reply.isError()) {
                    request->deleteLater();
                    m_busy = false;
                    fail(QStringLiteral("the desktop's shortcuts portal failed (%1).")
                             .arg(reply.error().name()));
                    return;
                }
                request->follow(reply.value().path());
            });
}

// The portal returns the shortcuts it bound; any other one sent is refused.
void PortalHotkeyBackend::settle(const QList<QKeyCombination> &sent, const QVariantMap &results)
{
    QList<PortalShortcut> returned;
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    // The list arrives still marshalled. It is read only with the expected signature; otherwise
    // nothing counts as bound.
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("a(sa{sv})"))
            argument >> returned;
    }
    // Ids match back only to the combinations of this bind; an id the portal does not return binds
    // nothing.
    m_bound.clear();
    for (const PortalShortcut &shortcut : std::as_const(returned))
        for (const QKeyCombination combination : sent)
            if (portalShortcutId(combination) == shortcut.id)
                m_bound.insert(shortcut.id, combination);
}

void PortalHotkeyBackend::closeSession(const QString &session)
{
    // send() expects no reply, so closing needs no event loop afterwards and works from the
    // destructor too.
    if (session.isEmpty() || !m_bus.isConnected())
        return;
    m_bus.send(QDBusMessage::createMethodCall(PortalService, session, SessionInterface,
                                              QStringLiteral("Close")));
}

void PortalHotkeyBackend::fail(const QString &cause)
{
    // Only the first failure counts; later ones keep its reason and emit nothing.
    if (!m_reason.isEmpty())
        return;
    m_reason = unavailable(cause);
    // Clears all wanted and bound state, so no press is reported, and registerHotkey() refuses
    // from now on.
    m_bindTimer.stop();
    m_wanted.clear();
    m_sent = 0;
    m_bound.clear();
    closeSession(std::exchange(m_session, QString()));
    emit becameUnavailable(m_reason);
}

void PortalHotkeyBackend::onActivated(const QDBusObjectPath &session, const QString &id,
                                      qulonglong, const QVariantMap &)
{
    // Activations of any other session, including a closed one, are ignored, as are ids that
    // settle() has not confirmed.
    if (m_session.isEmpty() || session.path() != m_session)
        return;
    const auto bound = m_bound.constFind(id);
    if (bound != m_bound.constEnd())
        emit pressed(*bound);
}

#include "portalhotkeybackend.moc"
