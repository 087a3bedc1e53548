#pragma once

#include "platform/hotkeybackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDBusObjectPath;

// One shortcut as the GlobalShortcuts portal passes it over D-Bus (a(sa{sv}) holds a list
// of them): its id and properties such as "description" and "preferred_trigger" (asked for)
// or "trigger_description" (answered).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

// The id a combination is bound under: its canonical hotkey text (HotKeyName) in lower case,
// "+" written "-" and every other character but a-z and 0-9 written "_" and two hex digits
// ("Ctrl+Alt+W" -> "ctrl-alt-w", "Shift+Num 5" -> "shift-num_205"). The same combination
// has the same id in every run; two combinations never share one. Empty when the
// combination has no hotkey text.
QString portalShortcutId(QKeyCombination combination);

// The trigger the portal is asked for, in the freedesktop shortcuts syntax:
// the modifiers CTRL, ALT, SHIFT, LOGO (Win), then the key's keysym name, joined by "+"
// ("CTRL+ALT+w", "SHIFT+KP_5"). Empty for a key no hotkey text names.
QString portalTrigger(QKeyCombination combination);

// System-wide hotkeys of a Wayland session through the desktop's GlobalShortcuts portal
// (org.freedesktop.portal.GlobalShortcuts at /org/freedesktop/portal/desktop on the session
// bus).
//
// The portal answers later, and may first ask the user, while registerHotkey() answers at
// once. So registering only collects:
// - registerHotkey() refuses at once what it can tell at once (no hotkey text or trigger,
//   registered here already, the portal failed); otherwise it keeps the combination and
//   returns true, which means asked for, not yet bound.
// - A zero-timer after the registration pass (the program registers all its hotkeys in one
//   go) sends every combination kept so far in one BindShortcuts call, on a session created
//   first (CreateSession, once). One call is in flight at a time; combinations registered
//   meanwhile go with the next call, which names every combination kept, since the portal
//   binds a session's shortcuts as a whole.
// - The answer settles them: the combinations whose ids the portal returned are bound
//   (bindSettled()) and pressed() reports them when the portal's Activated names their id on
//   this session; a combination it did not return counts as refused, without a word, like
//   one another program holds on X11.
// - When the portal is missing (no such name on the bus, or the object lacks the interface:
//   checked at construction), or it refuses the session or the bind (a Response of 1, the
//   user cancelled, or 2, anything else; an error reply), no hotkey works in this session:
//   unavailableReason() says so from then on and becameUnavailable() is emitted once.
// unregisterAll() closes the session; a later registration opens a new one.
class PortalHotkeyBackend final : public HotkeyBackend
{
    Q_OBJECT

public:
    // The backend over the session bus, or, when there is none, one that says hotkeys are
    // not available.
    static std::unique_ptr<HotkeyBackend> forSessionBus();

    explicit PortalHotkeyBackend(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalHotkeyBackend() override;

    bool registerHotkey(QKeyCombination combination) override;
    void unregisterAll() override;
    QString unavailableReason() const override { return m_reason; }

    // The combinations the portal has bound, in the order of registration.
    QList<QKeyCombination> boundCombinations() const;

signals:
    // A BindShortcuts answer has settled every combination sent with it.
    void bindSettled();

private slots:
    void onActivated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                     const QVariantMap &options);

private:
    using Answer = std::function<void(uint response, const QVariantMap &results)>;

    void proceed();
    void checkInterface();
    void createSession();
    void bindShortcuts();
    // Calls a portal method whose answer comes as the Response of a Request object; options
    // get the handle_token that names it.
    void request(const QString &method, QVariantList arguments, QVariantMap options, Answer answer);
    void settle(const QList<QKeyCombination> &sent, const QVariantMap &results);
    void closeSession(const QString &session);
    void fail(const QString &cause);

    QDBusConnection m_bus;
    QTimer m_bindTimer;
    QString m_reason;
    QString m_session; // object path of the open session; empty: none yet
    bool m_busy = false; // a call is in flight
    bool m_interfaceChecked = false;
    quint64 m_generation = 0; // counts unregisterAll(): answers to older calls are stale
    QList<QKeyCombination> m_wanted; // in the order of registration
    qsizetype m_sent = 0; // how many of m_wanted the last BindShortcuts named
    QHash<QString, QKeyCombination> m_bound; // by id
};
