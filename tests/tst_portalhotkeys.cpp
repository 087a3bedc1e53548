// The Wayland hotkeys against a GlobalShortcuts portal on a private D-Bus: the test starts a
// dbus-daemon of its own and plays the desktop's portal on a second connection to it.

#include <QTest>

#ifdef VEX_PLATFORM_PORTAL
#include "platform/hotkeytext.h"
#include "platform/portal/portalhotkeybackend.h"
#include "privatebus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Object path that every portal call and the Activated signal use; session and request paths hang
// below it.
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
// Names of three connections to the private bus: the backend's, the fake portal's, and a third
// that sends signals without owning the portal name.
const QString ClientName = QStringLiteral("vex-client");
const QString PortalName = QStringLiteral("vex-portal");
const QString OtherName = QStringLiteral("vex-other");

// CtrlAltW, F9 and ShiftNum5 recur across the tests; F9 also serves as the marker in
// activateMarkerAndWait.
constexpr QKeyCombination CtrlAltW = Qt::CTRL | Qt::ALT | Qt::Key_W;
constexpr QKeyCombination F9 = QKeyCombination(Qt::Key_F9);
// Keypad 5 with Shift, whose id and trigger must differ from those of the digit 5.
constexpr QKeyCombination ShiftNum5 = QKeyCombination(Qt::ShiftModifier | Qt::KeypadModifier, Qt::Key_5);

// The desktop's GlobalShortcuts portal as its public interface describes it: CreateSession
// and BindShortcuts answer with a Request path and then its Response, Close ends a session.
// The fields set how it answers and record what it was asked.
class FakePortal final : public QDBusVirtualObject
{
public:
    // False makes Get fail with UnknownInterface and leaves every GlobalShortcuts call unhandled
    // by this object.
    bool offersShortcuts = true;
    // Code this object sends in the Response signal after CreateSession; 0 is success, and the
    // tests use 1 for cancelled and 2 for refused.
    uint sessionResponse = 0;
    // The same, for BindShortcuts.
    uint bindResponse = 0;
    QStringList withheld; // ids the portal does not bind
    QVariant shortcutsAnswer; // when valid, answered as "shortcuts" in place of the bound ones
    // False leaves session_handle out of the CreateSession results.
    bool sessionHandleAnswered = true;

    QStringList sessions; // opened, in order
    // Object paths of the sessions the client closed, in order.
    QStringList closed;
    // Each BindShortcuts call's shortcut list, exactly as the client sent it.
    QList<QList<PortalShortcut>> binds;

    // Nothing here asks for introspection, so no XML is given.
    QString introspect(const QString &) const override { return {}; }

    // Returning false hands the message back as not handled, so the caller gets an error reply.
    // Session Close is accepted on any path, which works because offerPortal registers with
    // SubPath; every other call must target the desktop path itself.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session")
            && member == QLatin1String("Close")) {
            closed << message.path();
            connection.send(message.createReply());
            return true;
        }
        if (message.path() != DesktopPath)
            return false;
        if (member == QLatin1String("Get")) {
            // Answers a property Get that names the GlobalShortcuts interface with a uint,
            // whatever property is asked for.
            if (offersShortcuts && args.value(0).toString() == ShortcutsInterface)
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint(2)))));
            else
                connection.send(message.createErrorReply(QDBusError::UnknownInterface,
                                                         QStringLiteral("no such interface")));
            return true;
        }
        // Without the interface, GlobalShortcuts calls fall through as unhandled.
        if (!offersShortcuts || message.interface() != ShortcutsInterface)
            return false;
        if (member == QLatin1String("CreateSession")) {
            // CreateSession's only argument is its options map; the session path is built from its
            // session_handle_token, so the path follows from values the client chose.
            const auto options = qdbus_cast<QVariantMap>(args.value(0));
            const QString session = handle(message, QStringLiteral("session"),
                                           options.value(QStringLiteral("session_handle_token")));
            sessions << session;
            QVariantMap results;
            if (sessionHandleAnswered)
                results.insert(QStringLiteral("session_handle"), session);
            answer(message, connection, options, sessionResponse, results);
            return true;
        }
        if (member == QLatin1String("BindShortcuts")) {
            // BindShortcuts takes the session, the shortcuts, a parent window and options; the
            // shortcut list is argument 1, and the options holding handle_token are argument 3.
            const auto shortcuts = qdbus_cast<QList<PortalShortcut>>(args.value(1));
            binds << shortcuts;
            QList<PortalShortcut> bound;
            // Each shortcut not withheld comes back with its description and, as
            // trigger_description, the preferred_trigger the client asked for.
            for (const PortalShortcut &shortcut : shortcuts)
                if (!withheld.contains(shortcut.id))
                    bound.append({shortcut.id,
                                  {{QStringLiteral("description"),
                                    shortcut.properties.value(QStringLiteral("description"))},
                                   {QStringLiteral("trigger_description"),
                                    shortcut.properties.value(QStringLiteral("preferred_trigger"))}}});
            answer(message, connection, qdbus_cast<QVariantMap>(args.value(3)), bindResponse,
                   {{QStringLiteral("shortcuts"), shortcutsAnswer.isValid()
                                                      ? shortcutsAnswer
                                                      : QVariant::fromValue(bound)}});
            return true;
        }
        return false;
    }

private:
    // Builds a portal object path from the caller's unique name without its leading colon and with
    // dots turned into underscores: sender :1.7, kind request and token t1 give
    // /org/freedesktop/portal/desktop/request/1_7/t1.
    static QString handle(const QDBusMessage &message, const QString &kind, const QVariant &token)
    {
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        return DesktopPath + u'/' + kind + u'/' + sender + u'/' + token.toString();
    }

    // Replies with the request path, then emits Response on it at once. A client that starts
    // listening only after it reads the reply can miss the signal, so it must already be
    // subscribed to the path it expects.
    static void answer(const QDBusMessage &message, const QDBusConnection &connection,
                       const QVariantMap &options, uint response, const QVariantMap &results)
    {
        const QString request =
            handle(message, QStringLiteral("request"), options.value(QStringLiteral("handle_token")));
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        connection.send(signal);
    }
};

// Sends Activated from whatever connection is given, so tests can also send it from one that is
// not the portal; the arguments are the session path, the shortcut id, a timestamp and empty
// options.
void emitActivated(const QDBusConnection &from, const QString &session, const QString &id)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(DesktopPath, ShortcutsInterface, QStringLiteral("Activated"));
    signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1000) << QVariantMap();
    from.send(signal);
    // Once the bus answers a call made after the signal, it has passed the signal on: signals
    // of different clients then arrive in the order the test sent them.
    from.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

// Reads the combination each pressed signal carried, in the order the signals were emitted.
QList<QKeyCombination> pressesIn(const QSignalSpy &spy)
{
    QList<QKeyCombination> presses;
    for (const QList<QVariant> &signal : spy)
        presses << signal.at(0).value<QKeyCombination>();
    return presses;
}

} // namespace

#endif

// Each test talks to a fresh FakePortal on the private bus through a real PortalHotkeyBackend and
// waits with QTRY for the D-Bus answers, which arrive later.
class TestPortalHotkeys : public QObject
{
    Q_OBJECT

private slots:
#ifndef VEX_PLATFORM_PORTAL
    // Built without the portal backend (no Qt D-Bus module): nothing to test.
    void notBuilt() { QSKIP("built without the GlobalShortcuts portal backend"); }
#else
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void idsAndTriggers_data();
    void idsAndTriggers();
    void everyHotkeyTextHasItsOwnIdAndATrigger();
    void bindsInOneCallAndReportsActivations();
    void aCombinationThePortalLeftOutIsRefused();
    void anAnswerOfAnotherShapeBindsNothing_data();
    void anAnswerOfAnotherShapeBindsNothing();
    void unregisterAllClosesTheSession();
    void aPortalThatFailsMakesHotkeysUnavailable_data();
    void aPortalThatFailsMakesHotkeysUnavailable();

private:
    // Puts the fake portal on the bus under the portal's name.
    bool offerPortal()
    {
        // Claiming org.freedesktop.portal.Desktop routes the backend's calls to this connection;
        // SubPath lets the object also receive calls on session paths below the desktop path.
        QDBusConnection portalBus(PortalName);
        return portalBus.registerVirtualObject(DesktopPath, portal.get(), QDBusConnection::SubPath)
               && portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    // Emits Activated for a combination only F9 stands for and waits for its report: every
    // signal sent before it has been handled by then.
    void activateMarkerAndWait(PortalHotkeyBackend &backend, QSignalSpy &spy);

    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<FakePortal> portal;
#endif
};

#ifdef VEX_PLATFORM_PORTAL

void TestPortalHotkeys::initTestCase()
{
    // Every test needs a bus of its own, so the whole case is skipped when dbus-daemon is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed (scripts/setup.sh installs the package dbus)");
    // Registration lets qdbus_cast and QVariant::fromValue handle PortalShortcut and lists of it,
    // both in the fake portal and in the backend.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    bus = std::make_unique<PrivateBus>();
    QString error;
    // start fills in error when the daemon cannot be started.
    QVERIFY2(bus->start(&error), qPrintable(error));
}

// Each test meets a fresh portal on fresh connections.
void TestPortalHotkeys::init()
{
    // With no bus there is nothing to connect to.
    if (!bus)
        return;
    // Each name opens one connection, and QDBusConnection(name) later in a test returns that same
    // connection.
    for (const QString &name : {ClientName, PortalName, OtherName})
        QVERIFY(QDBusConnection::connectToBus(bus->address, name).isConnected());
    portal = std::make_unique<FakePortal>();
}

void TestPortalHotkeys::cleanup()
{
    // The portal leaves the bus before it goes, and the calls still queued for it are
    // delivered first: a queued call of a connection already closed would reach freed memory.
    QDBusConnection(PortalName).unregisterObject(DesktopPath, QDBusConnection::UnregisterTree);
    // Delivers the queued calls while the portal object still exists.
    QCoreApplication::sendPostedEvents();
    portal.reset();
    for (const QString &name : {ClientName, PortalName, OtherName})
        QDBusConnection::disconnectFromBus(name);
    // Flushes events posted while the connections closed, before the next test opens new ones
    // under the same names.
    QCoreApplication::sendPostedEvents();
}

void TestPortalHotkeys::cleanupTestCase()
{
    // Stops the private bus after the last test.
    bus.reset();
}

// Ids join lowercase modifier words and the key name with -, and triggers use CTRL, ALT, SHIFT,
// LOGO and KP_ key names. In these rows a space in a key name becomes _20, so Page Down gives
// page_20down, and the - key becomes _2d. A combination without hotkey text gives an empty id and
// an empty trigger.
void TestPortalHotkeys::idsAndTriggers_data()
{
    QTest::addColumn<QKeyCombination>("combination");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("trigger");

    QTest::newRow("Ctrl+Alt+W") << CtrlAltW << "ctrl-alt-w" << "CTRL+ALT+w";
    QTest::newRow("Shift+Win+F5") << (Qt::SHIFT | Qt::META | Qt::Key_F5) << "shift-win-f5"
                                  << "SHIFT+LOGO+F5";
    QTest::newRow("F9") << F9 << "f9" << "F9";
    // Shift with keypad 5 and Shift with digit 5 must share neither id nor trigger.
    QTest::newRow("Shift+Num 5") << ShiftNum5 << "shift-num_205" << "SHIFT+KP_5";
    QTest::newRow("digit 5 is not Num 5") << (Qt::SHIFT | Qt::Key_5) << "shift-5" << "SHIFT+5";
    QTest::newRow("Ctrl+Num +") << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)
                                << "ctrl-num_20-" << "CTRL+KP_Add";
    QTest::newRow("Ctrl+-") << (Qt::CTRL | Qt::Key_Minus) << "ctrl-_2d" << "CTRL+minus";
    QTest::newRow("Alt+Page Down") << (Qt::ALT | Qt::Key_PageDown) << "alt-page_20down"
                                   << "ALT+Page_Down";
    QTest::newRow("Ctrl+\\") << (Qt::CTRL | Qt::Key_Backslash) << "ctrl-_5c" << "CTRL+backslash";
    QTest::newRow("Win+Enter") << (Qt::META | Qt::Key_Return) << "win-enter" << "LOGO+Return";
    QTest::newRow("no hotkey text: Ctrl+Ä") << (Qt::CTRL | Qt::Key_Adiaeresis) << "" << "";
    QTest::newRow("no hotkey text: group switch")
        << QKeyCombination(Qt::GroupSwitchModifier, Qt::Key_A) << "" << "";
}

void TestPortalHotkeys::idsAndTriggers()
{
    QFETCH(QKeyCombination, combination);
    QFETCH(QString, id);
    QFETCH(QString, trigger);

    QCOMPARE(portalShortcutId(combination), id);
    QCOMPARE(portalTrigger(combination), trigger);
}

// Every key a hotkey text can name, under every set of modifier words: an id no other
// combination has, and a trigger.
void TestPortalHotkeys::everyHotkeyTextHasItsOwnIdAndATrigger()
{
    // Every named key plus A to Z and 0 to 9, each tried under all 16 subsets of the four modifier
    // words.
    QStringList keys = HotKeyKeyNames();
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        keys << QString(QChar(c));
    for (char16_t c = u'0'; c <= u'9'; ++c)
        keys << QString(QChar(c));
    const QStringList words{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Alt"),
                            QStringLiteral("Win")};
    QHash<QString, QString> textOfId;
    QSet<QString> triggers;
    for (const QString &key : std::as_const(keys)) {
        // set is a bit mask over words: set 5 has bits 0 and 2, giving Ctrl+Alt+ before the key.
        for (int set = 0; set < 16; ++set) {
            QString text;
            for (int w = 0; w < 4; ++w)
                if (set & (1 << w))
                    text += words.at(w) + u'+';
            text += key;
            const std::optional<QKeyCombination> combination = ParseHotKey(text);
            QVERIFY2(combination, qPrintable(text));
            const QString id = portalShortcutId(*combination);
            const QString trigger = portalTrigger(*combination);
            QVERIFY2(!trigger.isEmpty(), qPrintable(text));
            // textOfId maps each id to the text that made it, so a clash reports both texts.
            QVERIFY2(!id.isEmpty() && !textOfId.contains(id),
                     qPrintable(text + QStringLiteral(" and ") + textOfId.value(id)));
            QVERIFY2(!triggers.contains(trigger), qPrintable(text + u' ' + trigger));
            textOfId.insert(id, text);
            triggers.insert(trigger);
        }
    }
}

// Counts presses first so the wait ends on the marker's own press, which takeLast then removes
// again. Signals arrive in the order they were sent, so any press from an earlier Activated would
// already be in the spy.
void TestPortalHotkeys::activateMarkerAndWait(PortalHotkeyBackend &backend, QSignalSpy &spy)
{
    const qsizetype before = spy.size();
    emitActivated(QDBusConnection(PortalName), portal->sessions.last(), portalShortcutId(F9));
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() > before, 5000);
    QCOMPARE(spy.takeLast().at(0).value<QKeyCombination>(), F9);
    QVERIFY(backend.boundCombinations().contains(F9));
}

// Registrations made before the portal answers are gathered into one session and one
// BindShortcuts; a duplicate and a combination without hotkey text are refused at once.
void TestPortalHotkeys::bindsInOneCallAndReportsActivations()
{
    QDBusConnection portalBus(PortalName);
    QVERIFY(offerPortal());

    PortalHotkeyBackend backend{QDBusConnection(ClientName)};
    QSignalSpy settled(&backend, &PortalHotkeyBackend::bindSettled);
    QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
    QSignalSpy unavailable(&backend, &HotkeyBackend::becameUnavailable);
    QVERIFY(backend.registerHotkey(CtrlAltW));
    QVERIFY(!backend.registerHotkey(CtrlAltW));
    QVERIFY(backend.registerHotkey(F9));
    QVERIFY(backend.registerHotkey(ShiftNum5));
    QVERIFY(!backend.registerHotkey(Qt::CTRL | Qt::Key_Adiaeresis)); // no hotkey text
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, 5000);

    // One session, one BindShortcuts naming all three.
    QCOMPARE(portal->sessions.size(), 1);
    QCOMPARE(portal->binds.size(), 1);
    QStringList ids, triggers, descriptions;
    for (const PortalShortcut &shortcut : portal->binds.first()) {
        ids << shortcut.id;
        triggers << shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
        descriptions << shortcut.properties.value(QStringLiteral("description")).toString();
    }
    QCOMPARE(ids, (QStringList{"ctrl-alt-w", "f9", "shift-num_205"}));
    QCOMPARE(triggers, (QStringList{"CTRL+ALT+w", "F9", "SHIFT+KP_5"}));
    // The description carries the hotkey text of the combination.
    QVERIFY2(descriptions.first().contains(QStringLiteral("Ctrl+Alt+W")), qPrintable(descriptions.first()));
    QCOMPARE(backend.boundCombinations(), (QList<QKeyCombination>{CtrlAltW, F9, ShiftNum5}));
    QCOMPARE(backend.unavailableReason(), QString());

    const QString session = portal->sessions.first();
    emitActivated(portalBus, session, QStringLiteral("ctrl-alt-w"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, 5000);
    QCOMPARE(pressed.at(0).at(0).value<QKeyCombination>(), CtrlAltW);
    emitActivated(portalBus, session, QStringLiteral("shift-num_205"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 2, 5000);
    QCOMPARE(pressed.at(1).at(0).value<QKeyCombination>(), ShiftNum5);

    // Nothing for an id not bound, another session, or a client that is not the portal.
    emitActivated(portalBus, session, QStringLiteral("ctrl-alt-q"));
    // A session path the portal never created.
    emitActivated(portalBus, session + QStringLiteral("x"), QStringLiteral("ctrl-alt-w"));
    QDBusConnection other(OtherName);
    // A connection that does not own the portal name sends an otherwise matching Activated, which
    // must be ignored.
    emitActivated(other, session, QStringLiteral("ctrl-alt-w"));
    // The marker shows the three signals above have been handled, so the press list checked next
    // is final.
    activateMarkerAndWait(backend, pressed);
    QCOMPARE(pressesIn(pressed), (QList<QKeyCombination>{CtrlAltW, ShiftNum5}));

    // Registered after the bind: a second BindShortcuts on the same session names them all.
    const QKeyCombination ctrlF2 = Qt::CTRL | Qt::Key_F2;
    // Registering after the first bind sends a new BindShortcuts on the same session that names
    // all four combinations, not only the new one.
    QVERIFY(backend.registerHotkey(ctrlF2));
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 2, 5000);
    QCOMPARE(portal->sessions.size(), 1);
    QCOMPARE(portal->binds.size(), 2);
    QCOMPARE(portal->binds.last().size(), 4);
    emitActivated(portalBus, session, QStringLiteral("ctrl-f2"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 3, 5000);
    QCOMPARE(pressed.last().at(0).value<QKeyCombination>(), ctrlF2);
    QCOMPARE(unavailable.size(), 0);
}

void TestPortalHotkeys::aCombinationThePortalLeftOutIsRefused()
{
    QDBusConnection portalBus(PortalName);
    QVERIFY(offerPortal());
    // The portal answers without ctrl-alt-w in its bound list.
    portal->withheld = QStringList{QStringLiteral("ctrl-alt-w")};

    PortalHotkeyBackend backend{QDBusConnection(ClientName)};
    QSignalSpy settled(&backend, &PortalHotkeyBackend::bindSettled);
    QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
    QSignalSpy unavailable(&backend, &HotkeyBackend::becameUnavailable);
    QVERIFY(backend.registerHotkey(CtrlAltW));
    QVERIFY(backend.registerHotkey(F9));
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, 5000);
    // Only what the portal reported back counts as bound.
    QCOMPARE(backend.boundCombinations(), QList<QKeyCombination>{F9});

    // Refused without a word: the others work, and nothing is said.
    emitActivated(portalBus, portal->sessions.first(), QStringLiteral("ctrl-alt-w"));
    activateMarkerAndWait(backend, pressed);
    QCOMPARE(pressed.size(), 0);
    QCOMPARE(unavailable.size(), 0);
    QCOMPARE(backend.unavailableReason(), QString());
}

// An answer of another shape binds nothing, and is no reason to give up on the portal.
void TestPortalHotkeys::anAnswerOfAnotherShapeBindsNothing_data()
{
    QTest::addColumn<QVariant>("shortcuts");

    QTest::newRow("a string") << QVariant(QStringLiteral("ctrl-alt-w"));
    QTest::newRow("a list of strings") << QVariant(QStringList{QStringLiteral("ctrl-alt-w")});
    QTest::newRow("a dictionary")
        << QVariant(QVariantMap{{QStringLiteral("ctrl-alt-w"), QStringLiteral("CTRL+ALT+w")}});
}

void TestPortalHotkeys::anAnswerOfAnotherShapeBindsNothing()
{
    QFETCH(QVariant, shortcuts);

    QDBusConnection portalBus(PortalName);
    QVERIFY(offerPortal());
    // shortcutsAnswer replaces the whole shortcuts result with a value of another type.
    portal->shortcutsAnswer = shortcuts;

    PortalHotkeyBackend backend{QDBusConnection(ClientName)};
    QSignalSpy settled(&backend, &PortalHotkeyBackend::bindSettled);
    QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
    QVERIFY(backend.registerHotkey(CtrlAltW));
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, 5000);
    // Nothing is bound, yet the backend stays available.
    QCOMPARE(backend.boundCombinations(), QList<QKeyCombination>{});
    QCOMPARE(backend.unavailableReason(), QString());

    // Bound once the portal answers as it should.
    portal->shortcutsAnswer = QVariant();
    // The next registration binds both combinations again, so CtrlAltW, left unbound so far, is
    // bound now.
    QVERIFY(backend.registerHotkey(F9));
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 2, 5000);
    QCOMPARE(backend.boundCombinations(), (QList<QKeyCombination>{CtrlAltW, F9}));
    emitActivated(portalBus, portal->sessions.first(), QStringLiteral("ctrl-alt-w"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, 5000);
}

void TestPortalHotkeys::unregisterAllClosesTheSession()
{
    QDBusConnection portalBus(PortalName);
    QVERIFY(offerPortal());

    PortalHotkeyBackend backend{QDBusConnection(ClientName)};
    QSignalSpy settled(&backend, &PortalHotkeyBackend::bindSettled);
    QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
    QVERIFY(backend.registerHotkey(CtrlAltW));
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, 5000);
    const QString first = portal->sessions.first();

    // unregisterAll empties the bound list at once; the portal sees the Close later, so it is
    // awaited.
    backend.unregisterAll();
    QCOMPARE(backend.boundCombinations(), QList<QKeyCombination>{});
    QTRY_COMPARE_WITH_TIMEOUT(portal->closed, QStringList{first}, 5000);
    // Sent to the closed session before the new registrations; the marker below shows it gave no
    // press.
    emitActivated(portalBus, first, QStringLiteral("ctrl-alt-w"));

    // Registered again: a new session, where it works; the old one stays silent.
    QVERIFY(backend.registerHotkey(CtrlAltW));
    QVERIFY(backend.registerHotkey(F9));
    QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 2, 5000);
    // Registering after unregisterAll opens a second session instead of reusing the closed one.
    QCOMPARE(portal->sessions.size(), 2);
    activateMarkerAndWait(backend, pressed);
    QCOMPARE(pressed.size(), 0);
    emitActivated(portalBus, portal->sessions.last(), QStringLiteral("ctrl-alt-w"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, 5000);
    QCOMPARE(pressed.first().at(0).value<QKeyCombination>(), CtrlAltW);
}

void TestPortalHotkeys::aPortalThatFailsMakesHotkeysUnavailable_data()
{
    QTest::addColumn<bool>("onTheBus");
    QTest::addColumn<bool>("offersShortcuts");
    QTest::addColumn<uint>("sessionResponse");
    QTest::addColumn<uint>("bindResponse");
    QTest::addColumn<bool>("sessionHandleAnswered");

    // Each row breaks one step: the bind, the session, the session handle, the interface, or the
    // portal's presence on the bus.
    QTest::newRow("bind cancelled by the user") << true << true << 0u << 1u << true;
    QTest::newRow("bind refused") << true << true << 0u << 2u << true;
    QTest::newRow("session cancelled") << true << true << 1u << 0u << true;
    QTest::newRow("session refused") << true << true << 2u << 0u << true;
    QTest::newRow("session without a handle") << true << true << 0u << 0u << false;
    QTest::newRow("portal without the interface") << true << false << 0u << 0u << true;
    // offerPortal is not called, so no connection owns the portal name and every call fails.
    QTest::newRow("no portal on the bus") << false << false << 0u << 0u << true;
}

void TestPortalHotkeys::aPortalThatFailsMakesHotkeysUnavailable()
{
    QFETCH(bool, onTheBus);
    QFETCH(bool, offersShortcuts);
    QFETCH(uint, sessionResponse);
    QFETCH(uint, bindResponse);
    QFETCH(bool, sessionHandleAnswered);

    QDBusConnection portalBus(PortalName);
    if (onTheBus)
        QVERIFY(offerPortal());
    // Set even when the portal is not on the bus, where the fields have no effect.
    portal->offersShortcuts = offersShortcuts;
    portal->sessionResponse = sessionResponse;
    portal->bindResponse = bindResponse;
    portal->sessionHandleAnswered = sessionHandleAnswered;

    PortalHotkeyBackend backend{QDBusConnection(ClientName)};
    QSignalSpy unavailable(&backend, &HotkeyBackend::becameUnavailable);
    QSignalSpy pressed(&backend, &HotkeyBackend::pressed);
    // The return value is not checked; the failure is reported later through becameUnavailable.
    backend.registerHotkey(CtrlAltW);
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.size(), 1, 5000);

    const QString reason = unavailable.at(0).at(0).toString();
    QCOMPARE(backend.unavailableReason(), reason);
    QVERIFY2(reason.startsWith(QStringLiteral("System-wide hotkeys are not available in this session: ")),
             qPrintable(reason));
    // The reason is one line that starts with the fixed prefix.
    QVERIFY2(!reason.contains(u'\n'), qPrintable(reason));
    QCOMPARE(backend.boundCombinations(), QList<QKeyCombination>{});
    // Once unavailable, the backend refuses further registrations.
    QVERIFY(!backend.registerHotkey(F9));

    // sessions stays empty when CreateSession never reached the portal, as in the rows without the
    // interface or without the portal; a Close is awaited only where the session was created and
    // its handle given.
    if (!portal->sessions.isEmpty()) {
        // Whatever the portal bound, the session is closed and its activations give nothing.
        if (sessionResponse == 0 && sessionHandleAnswered)
            QTRY_COMPARE_WITH_TIMEOUT(portal->closed, portal->sessions, 5000);
        emitActivated(portalBus, portal->sessions.first(), QStringLiteral("ctrl-alt-w"));
    }
    // A short wait lets late answers arrive, so the counts below also show that nothing followed
    // the first report.
    QTest::qWait(200);
    QCOMPARE(pressed.size(), 0);
    QCOMPARE(unavailable.size(), 1); // said once
    // BindShortcuts is reached only in the two bind rows, whose bindResponse is nonzero; every
    // other row fails earlier, at or before the session.
    QCOMPARE(portal->binds.size(), bindResponse ? 1 : 0);
}

#endif

// Runs every private slot; the moc output for TestPortalHotkeys is included below.
QTEST_MAIN(TestPortalHotkeys)
#include "tst_portalhotkeys.moc"
