// Notifications: the desktop's notification service (a fake server of the test's own on a
// private D-Bus, and once the real dunst on an Xvfb of the test's own), the way without the
// service, and the program's own reminder window.

#include <QTest>

#ifdef VEX_PLATFORM_DBUS
#include "platform/qt/desktopnotifications.h"
#include "platform/qt/qtnotifier.h"
#include "platform/qt/reminderwindow.h"
#include "privatebus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>

namespace {

// Names of the three private-bus connections that init opens: the notifier's client, the fake
// server, and a third one that plays another program, able to send signals without owning the
// service's name.
const QString ClientName = QStringLiteral("vex-client");
const QString ServerName = QStringLiteral("vex-server");
const QString OtherName = QStringLiteral("vex-other");
// References to the constants DesktopNotifications defines, so the fake server and the signals
// sent here use the same name, path and interface that the code under test listens on.
const QString &Service = DesktopNotifications::ServiceName;
const QString &Path = DesktopNotifications::ObjectPath;
const QString &Interface = DesktopNotifications::Interface;

// Body holds &, < and >. EscapedBody is what it must become where the server announces
// body-markup, with each of those characters replaced by its entity; notifyArguments and the dunst
// test both expect it.
const QString Body = QStringLiteral("Call Bob & Alice <today> > 5");
const QString EscapedBody = QStringLiteral("Call Bob &amp; Alice &lt;today&gt; &gt; 5");
// Key and label pairs in the flat order the Notify actions argument uses: key, label, key, label.
// A reminder sent to a server that has the actions capability must carry exactly this list.
const QStringList AllActions{QStringLiteral("open"), QStringLiteral("Open"),
                             QStringLiteral("snooze"), QStringLiteral("Snooze 10 min"),
                             QStringLiteral("done"), QStringLiteral("Done")};

// A reminder is a notification with a nonzero task id. Its third field is false where chime sets
// it true, and its 10000 goes out as a Notify timeout of 0 (see notifyArguments_data).
Notification reminder(qint64 taskId, const QString &title = QStringLiteral("Pay the rent"))
{
    return Notification{title, Body, false, taskId, 10000};
}

// A chime has task id 0, which routes and notifyArguments treat as not a reminder. Its 7000 ms is
// passed through unchanged as the Notify timeout.
Notification chime()
{
    return Notification{QStringLiteral("14:00"), QStringLiteral("Another hour <gone>"), true, 0, 7000};
}

// A notification server as its D-Bus interface describes it; it records each Notify call.
class FakeServer final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One recorded Notify call: its eight arguments in protocol order, plus the id this server
    // returned for it.
    struct Call
    {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
        uint id;
    };

    // Sent back by GetCapabilities. A test replaces this list before offer() to play a plainer
    // server; with only "body", a reminder goes out without actions and with its body unescaped.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions"),
                             QStringLiteral("body-markup")};
    bool answersCapabilities = true; // false: a hung server, it never answers
    // When true, Notify answers with a D-Bus error and records nothing, so calls stays empty.
    bool refusesNotify = false;
    QString answerAtOnce;      // an action key sent for the notification before the reply
    bool closeAtOnce = false;  // NotificationClosed sent for the notification before the reply
    // calls holds every accepted Notify in order of arrival, and the call at index i got id 100 +
    // i. closed holds the ids passed to CloseNotification, in order.
    QList<Call> calls;
    QList<uint> closed;

public slots:
    // With answersCapabilities false, setDelayedReply keeps Qt from sending the returned list. No
    // reply is sent later either, so the caller waits until its own call times out.
    QStringList GetCapabilities()
    {
        if (!answersCapabilities)
            setDelayedReply(true);
        return capabilities;
    }

    // Returns a fresh id for each accepted call. The first call gets 100 and the second 101;
    // replacesId is only recorded, never used to reuse an id.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        if (refusesNotify) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
            return 0;
        }
        // The size is taken before the append, so ids start at 100 and are never 0, the value the
        // error path returns.
        const uint id = uint(calls.size()) + 100;
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, timeout, id});
        // The reply goes out when this returns: signals sent here overtake it.
        if (!answerAtOnce.isEmpty())
            sendSignal(QStringLiteral("ActionInvoked"), {id, answerAtOnce});
        // Like the action signal, this is sent on the calling connection before the reply, so the
        // client sees the notification closed before it learns its id.
        if (closeAtOnce)
            sendSignal(QStringLiteral("NotificationClosed"), {id, 2u});
        return id;
    }

    // Only records the id. No NotificationClosed is sent, so tests check closing through closed.
    void CloseNotification(uint id) { closed << id; }

    // The non-const reference parameters become extra out arguments of the D-Bus reply, after the
    // returned name, giving the four strings the interface expects.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    // Sends on the connection the current D-Bus call arrived on (connection() comes from
    // QDBusContext), so it can run only inside a slot invoked over D-Bus, as in Notify. The signal
    // has no destination, so it is broadcast.
    void sendSignal(const QString &member, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(DesktopNotifications::ObjectPath,
                                                         DesktopNotifications::Interface, member);
        signal.setArguments(arguments);
        connection().send(signal);
    }
};

// Sends a signal of the notification interface from a connection, to everyone listening or
// (destination) to one connection only, and returns once the bus has passed it on.
void emitFrom(const QString &connection, const QString &member, const QVariantList &arguments,
              const QString &destination = QString())
{
    QDBusMessage signal = destination.isEmpty()
                              ? QDBusMessage::createSignal(Path, Interface, member)
                              : QDBusMessage::createTargetedSignal(destination, Path, Interface, member);
    signal.setArguments(arguments);
    // Looks up a connection that init opened by name. The signal's sender is that connection's
    // unique name, which is how a signal from OtherName differs from one sent by the owner of the
    // service's name.
    QDBusConnection bus(connection);
    bus.send(signal);
    // The bus answers a call made after the signal only once it has routed the signal.
    bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

// Finds the window by object name among top-level widgets. It returns null when there is none,
// which cleanup requires after every test. qobject_cast also gives null if the name belongs to a
// widget of another class.
ReminderWindow *reminderWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->objectName() == QLatin1String("ReminderWindow"))
            return qobject_cast<ReminderWindow *>(window);
    return nullptr;
}

// The row of a task in the window, or null.
QWidget *rowOf(ReminderWindow *window, qint64 taskId)
{
    // Rows are found by the object name ReminderItem and their taskId property. Hidden rows are
    // skipped, so a row that is still a child but no longer shown does not count.
    const QList<QWidget *> rows = window->findChildren<QWidget *>(QStringLiteral("ReminderItem"));
    for (QWidget *row : rows)
        if (!row->isHidden() && row->property("taskId").toLongLong() == taskId)
            return row;
    return nullptr;
}

bool allowSkip()
{
    // Any nonempty VEX_ALLOW_SKIP turns a missing tool into a skip instead of a failure.
    return !qEnvironmentVariableIsEmpty("VEX_ALLOW_SKIP");
}

// Ends a child process: politely first.
void stop(QProcess &process)
{
    // Does nothing for a process that never started or has already ended.
    if (process.state() == QProcess::NotRunning)
        return;
    // Allows 5 s after terminate, then kills the process and waits up to 5 s more.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

// QtTest runs the private slots in order of declaration. init runs before each test and cleanup
// after it, and each _data slot feeds rows to the test of the same name.
class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void routes_data();
    void routes();
    void notifyArguments_data();
    void notifyArguments();
    void theIconGoesAsAFileOrAsImageData();
    void theInstalledIconFileIsFoundBesideTheProgramFolder();
    void actionsComeBackForTheirTask_data();
    void actionsComeBackForTheirTask();
    void signalsThatOvertakeTheReplyCount();
    void signalsThatMustNotAct_data();
    void signalsThatMustNotAct();
    void withoutTheServiceARemindersGoesToTheOwnWindow_data();
    void withoutTheServiceARemindersGoesToTheOwnWindow();
    void aServiceThatComesBackIsUsedAgain();
    void aChimeWithoutServiceAndTrayShowsNothing();
    void theWayChosenIsTakenOverTheService();
    void ownWindowButtons_data();
    void ownWindowButtons();
    void ownWindowDismissed_data();
    void ownWindowDismissed();
    void realServerDunst();

private:
    // Puts the fake server on the bus under the service's name.
    void offer()
    {
        QDBusConnection serverBus(ServerName);
        // The object is exported before the name is taken, so a call that follows the name's
        // appearance on the bus finds it. ExportAllSlots makes each public slot of FakeServer a
        // method of the interface.
        QVERIFY(serverBus.registerObject(Path, server.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(serverBus.registerService(Service));
    }
    // A notifier on the client connection, once it has found out about the service.
    void startNotifier(bool tray = false)
    {
        // The lambda answers whether a tray is available; it is fixed for the notifier's life. The
        // wait ends once the probe of the service is no longer Probing, so each test starts from a
        // settled state.
        notifier = std::make_unique<QtNotifier>(QDBusConnection(ClientName), [tray] { return tray; });
        QTRY_VERIFY(service()->state() != DesktopNotifications::State::Probing);
    }
    DesktopNotifications *service() const
    {
        // Found as a child of the notifier, so it is valid only while notifier exists.
        return notifier->findChild<DesktopNotifications *>();
    }
    // The client connection's unique name, used as the destination for targeted signals.
    QString clientUniqueName() const { return QDBusConnection(ClientName).baseService(); }

    // bus lives for the whole run, from initTestCase to cleanupTestCase; server and notifier are
    // replaced for each test.
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<QtNotifier> notifier;
};

void TestNotifications::initTestCase()
{
    // NotificationAction is registered so that QSignalSpy and the _data tables can carry it.
    // NotificationImage is registered with D-Bus so that qdbus_cast can read the image-data hint.
    qRegisterMetaType<NotificationAction>();
    qDBusRegisterMetaType<NotificationImage>();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        if (allowSkip())
            QSKIP("dbus-daemon is not installed (scripts/setup.sh installs the package dbus)");
        QFAIL("dbus-daemon is not installed (scripts/setup.sh installs the package dbus)");
    }
    // One private bus daemon serves the whole run, and every test's connections go to its address.
    bus = std::make_unique<PrivateBus>();
    QString error;
    QVERIFY2(bus->start(&error), qPrintable(error));
}

// Each test meets a fresh server on fresh connections.
void TestNotifications::init()
{
    // A new connection is opened under each name because cleanup disconnected the previous one;
    // the names let offer, startNotifier and emitFrom reach them.
    for (const QString &name : {ClientName, ServerName, OtherName})
        QVERIFY(QDBusConnection::connectToBus(bus->address, name).isConnected());
    server = std::make_unique<FakeServer>();
}

void TestNotifications::cleanup()
{
    // The notifier goes first, so it stops using the client connection. Then the server object is
    // unregistered before it is destroyed, and posted events are delivered between steps so
    // nothing queued for this test is left for the next.
    notifier.reset();
    QDBusConnection(ServerName).unregisterObject(Path);
    QCoreApplication::sendPostedEvents();
    server.reset();
    for (const QString &name : {ClientName, ServerName, OtherName})
        QDBusConnection::disconnectFromBus(name);
    QCoreApplication::sendPostedEvents();
    // No reminder window may survive the notifier's reset; a window left over would also be found
    // by the next test's reminderWindow().
    QVERIFY(!reminderWindow());
}

void TestNotifications::cleanupTestCase()
{
    // Stops the private bus after the last test.
    bus.reset();
}

void TestNotifications::routes_data()
{
    // The columns are: service on the bus, tray present, task id (0 makes a chime), the user's
    // chosen way, and the expected route.
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<qint64>("taskId");
    QTest::addColumn<NotifyBy>("way");
    QTest::addColumn<NotificationRoute>("route");

    // With Automatic, the service comes first, then the tray balloon, then the own window, and the
    // window takes reminders only. For example, "reminder, neither" (no service, no tray, task 7)
    // expects ReminderWindow, while the chime in the same case expects Nothing.
    const NotifyBy automatic = NotifyBy::Automatic;
    QTest::newRow("reminder, service") << true << true << qint64(7) << automatic << NotificationRoute::DesktopService;
    QTest::newRow("chime, service") << true << false << qint64(0) << automatic << NotificationRoute::DesktopService;
    QTest::newRow("reminder, tray") << false << true << qint64(7) << automatic << NotificationRoute::Balloon;
    QTest::newRow("chime, tray") << false << true << qint64(0) << automatic << NotificationRoute::Balloon;
    QTest::newRow("reminder, neither") << false << false << qint64(7) << automatic << NotificationRoute::ReminderWindow;
    QTest::newRow("chime, neither") << false << false << qint64(0) << automatic << NotificationRoute::Nothing;
    // The user's choice, and what takes its place where the desktop lacks it.
    QTest::newRow("desktop chosen") << true << true << qint64(7) << NotifyBy::Desktop << NotificationRoute::DesktopService;
    // Where the chosen way is missing, a reminder falls back to the own window, not to the other
    // way that exists. A chime falls back to nothing.
    QTest::newRow("desktop chosen, tray only") << false << true << qint64(7) << NotifyBy::Desktop << NotificationRoute::ReminderWindow;
    QTest::newRow("desktop chosen, tray only, chime") << false << true << qint64(0) << NotifyBy::Desktop << NotificationRoute::Nothing;
    QTest::newRow("tray chosen") << true << true << qint64(7) << NotifyBy::Tray << NotificationRoute::Balloon;
    QTest::newRow("tray chosen, chime") << true << true << qint64(0) << NotifyBy::Tray << NotificationRoute::Balloon;
    QTest::newRow("tray chosen, service only") << true << false << qint64(7) << NotifyBy::Tray << NotificationRoute::ReminderWindow;
    QTest::newRow("own window chosen") << true << true << qint64(7) << NotifyBy::Window << NotificationRoute::ReminderWindow;
    QTest::newRow("own window chosen, chime") << true << true << qint64(0) << NotifyBy::Window << NotificationRoute::Nothing;
}

void TestNotifications::routes()
{
    QFETCH(bool, service);
    QFETCH(bool, tray);
    QFETCH(qint64, taskId);
    QFETCH(NotifyBy, way);
    QFETCH(NotificationRoute, route);

    // notificationRoute is a plain function of its four inputs, so no bus or notifier is needed
    // here.
    Notification notification = taskId ? reminder(taskId) : chime();
    QCOMPARE(notificationRoute(notification, service, tray, way), route);
}

void TestNotifications::notifyArguments_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<bool>("isReminder");
    QTest::addColumn<uchar>("urgency");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("timeout");

    const QStringList full{QStringLiteral("body"), QStringLiteral("actions"), QStringLiteral("body-markup")};
    const QStringList plain{QStringLiteral("body")};
    // With full capabilities, a reminder gets urgency 1, the escaped body, all actions and timeout
    // 0, and a chime gets urgency 0, no actions and its own 7000. A plain server gets the same
    // urgencies and timeouts, but the body is unescaped and there are no actions, even for a
    // reminder.
    QTest::newRow("reminder, actions and markup")
        << full << true << uchar(1) << EscapedBody << AllActions << 0;
    QTest::newRow("chime, actions and markup")
        << full << false << uchar(0) << QStringLiteral("Another hour &lt;gone&gt;") << QStringList() << 7000;
    QTest::newRow("reminder, plain server") << plain << true << uchar(1) << Body << QStringList() << 0;
    QTest::newRow("chime, plain server")
        << plain << false << uchar(0) << QStringLiteral("Another hour <gone>") << QStringList() << 7000;
}

void TestNotifications::notifyArguments()
{
    QFETCH(QStringList, capabilities);
    QFETCH(bool, isReminder);
    QFETCH(uchar, urgency);
    QFETCH(QString, body);
    QFETCH(QStringList, actions);
    QFETCH(int, timeout);

    // Set before offer() so that the probe reads these capabilities.
    server->capabilities = capabilities;
    offer();
    // A tray is present too, yet the call must still go to the service, and the final check shows
    // the window stayed unused.
    startNotifier(true);
    QCOMPARE(service()->state(), DesktopNotifications::State::Present);
    const Notification sent = isReminder ? reminder(7) : chime();
    notifier->notify(sent);
    QTRY_COMPARE(server->calls.size(), 1);

    const FakeServer::Call &call = server->calls.at(0);
    QCOMPARE(call.appName, QStringLiteral("VexilorPro"));
    // A replacesId of 0 means each notification is sent as new, never replacing an earlier one.
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.summary, sent.title);
    QCOMPARE(call.body, body);
    QCOMPARE(call.actions, actions);
    QCOMPARE(call.timeout, timeout);
    // A byte, as the protocol has it: an int would not count as an urgency.
    const QVariant urgencyHint = call.hints.value(QStringLiteral("urgency"));
    QCOMPARE(urgencyHint.metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(urgencyHint.value<uchar>(), urgency);
    // Besides urgency, the desktop-entry hint names the program's desktop entry.
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("vexilorpro"));
    QVERIFY(!reminderWindow());
}

void TestNotifications::theIconGoesAsAFileOrAsImageData()
{
    offer();
    startNotifier();
    // Sent before any icon is set, so no image-data hint may appear.
    notifier->notify(chime());
    QTRY_COMPARE(server->calls.size(), 1);
    QVERIFY(!server->calls.at(0).hints.contains(QStringLiteral("image-data"))); // no icon yet

    // After showIcon, the 16x16 pixmap becomes the app icon and travels as image-data with the
    // struct signature (iiibiiay), read back through NotificationImage.
    QPixmap red(16, 16);
    red.fill(QColor(255, 0, 0));
    notifier->showIcon(QIcon(red), QStringLiteral("VexilorPro"));
    notifier->notify(chime());
    QTRY_COMPARE(server->calls.size(), 2);
    const QVariant hint = server->calls.at(1).hints.value(QStringLiteral("image-data"));
    QVERIFY(hint.canConvert<QDBusArgument>());
    QCOMPARE(hint.value<QDBusArgument>().currentSignature(), QStringLiteral("(iiibiiay)"));
    const auto image = qdbus_cast<NotificationImage>(hint.value<QDBusArgument>());
    QVERIFY(image.width > 0 && image.height > 0);
    QCOMPARE(image.channels, 4);
    QCOMPARE(image.bitsPerSample, 8);
    QVERIFY(image.hasAlpha);
    // Each row takes rowStride bytes, so the data is exactly rowStride × height bytes, with no
    // trailing padding.
    QCOMPARE(image.data.size(), qsizetype(image.rowStride) * image.height);
    QCOMPARE(image.data.left(4), QByteArray("\xff\x00\x00\xff", 4)); // R G B A
    // When image data is sent, the appIcon argument stays empty.
    QCOMPARE(server->calls.at(1).appIcon, QString());

    // An icon file on disk goes by its name instead.
    service()->setAppIcon(QStringLiteral("file:///usr/share/icons/hicolor/scalable/apps/vexilorpro.svg"));
    notifier->notify(chime());
    // Once an icon file name is set, it goes in appIcon and the image-data hint is dropped.
    QTRY_COMPARE(server->calls.size(), 3);
    QCOMPARE(server->calls.at(2).appIcon,
             QStringLiteral("file:///usr/share/icons/hicolor/scalable/apps/vexilorpro.svg"));
    QVERIFY(!server->calls.at(2).hints.contains(QStringLiteral("image-data")));
}

// Installed under a prefix P, the program lives in P/lib/vexilorpro and its icon in P/share.
void TestNotifications::theInstalledIconFileIsFoundBesideTheProgramFolder()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    // Builds P/lib/vexilorpro and P/share/icons/hicolor/scalable/apps inside a temporary prefix P.
    const QString program = prefix.filePath(QStringLiteral("lib/vexilorpro"));
    const QString icons = prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps"));
    QVERIFY(QDir().mkpath(program) && QDir().mkpath(icons));
    // Before the icon file exists, the lookup must not return a path under the prefix.
    QCOMPARE(QtNotifier::installedIconFile(program).startsWith(prefix.path()), false);
    QFile icon(icons + QStringLiteral("/vexilorpro.svg"));
    QVERIFY(icon.open(QIODevice::WriteOnly));
    icon.close();
    // The expected value is the canonical path, so a result that still holds "..", or a link
    // through a temporary folder, would not match.
    QCOMPARE(QtNotifier::installedIconFile(program), QFileInfo(icon).canonicalFilePath());
}

void TestNotifications::actionsComeBackForTheirTask_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<NotificationAction>("action");

    QTest::newRow("open") << "open" << NotificationAction::Open;
    QTest::newRow("snooze") << "snooze" << NotificationAction::Snooze;
    QTest::newRow("done") << "done" << NotificationAction::Done;
}

void TestNotifications::actionsComeBackForTheirTask()
{
    QFETCH(QString, key);
    QFETCH(NotificationAction, action);

    offer();
    startNotifier();
    // Each emission records the task id and the NotificationAction.
    QSignalSpy actions(notifier.get(), &Notifier::actionInvoked);
    notifier->notify(reminder(7));
    notifier->notify(reminder(9));
    QTRY_COMPARE(server->calls.size(), 2);
    // The second reminder's id (101) is answered, so a correct result for task 9 shows that an
    // action maps to its own notification and not to the first or the last one sent.
    const uint second = server->calls.at(1).id;

    // Broadcast from the server connection, which owns the service's name.
    emitFrom(ServerName, QStringLiteral("ActionInvoked"), {second, key});
    QTRY_COMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0).at(0).toLongLong(), qint64(9));
    QCOMPARE(actions.at(0).at(1).value<NotificationAction>(), action);
    // The answered notification is closed; a second answer to it does nothing.
    QTRY_COMPARE(server->closed, QList<uint>{second});
    // Its effect is checked by the next wait: the count reaches only 2, and the second entry
    // belongs to task 7.
    emitFrom(ServerName, QStringLiteral("ActionInvoked"), {second, QStringLiteral("done")});
    // Signals sent to the client directly (as servers that answer only the sender do) count too.
    emitFrom(ServerName, QStringLiteral("ActionInvoked"), {server->calls.at(0).id, key},
             clientUniqueName());
    QTRY_COMPARE(actions.size(), 2);
    QCOMPARE(actions.at(1).at(0).toLongLong(), qint64(7));
    // emitFrom returns only after the bus has routed each signal, and the client handles them in
    // order, so an answer to the repeated signal would already have raised the count past 2.
    QCOMPARE(actions.size(), 2);
}

// A server may answer a reminder before the program has read the reply to its Notify call.
void TestNotifications::signalsThatOvertakeTheReplyCount()
{
    offer();
    startNotifier();
    QSignalSpy actions(notifier.get(), &Notifier::actionInvoked);
    // The server sends the action for id 100 before its Notify reply. The action must still reach
    // task 7, although the client did not yet know that id when the signal arrived.
    server->answerAtOnce = QStringLiteral("snooze");
    notifier->notify(reminder(7));
    QTRY_COMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0).at(0).toLongLong(), qint64(7));
    QCOMPARE(actions.at(0).at(1).value<NotificationAction>(), NotificationAction::Snooze);

    // Closed before its reply: the notification is forgotten, a later answer does nothing.
    server->answerAtOnce.clear();
    // Reminder 8 gets id 101 and is closed before its reply. The later "done" for 101 must do
    // nothing, while "open" for reminder 9 (id 102) counts, so the count stops at 2.
    server->closeAtOnce = true;
    notifier->notify(reminder(8));
    QTRY_COMPARE(server->calls.size(), 2);
    server->closeAtOnce = false;
    notifier->notify(reminder(9));
    QTRY_COMPARE(server->calls.size(), 3);
    emitFrom(ServerName, QStringLiteral("ActionInvoked"), {server->calls.at(1).id, QStringLiteral("done")});
    emitFrom(ServerName, QStringLiteral("ActionInvoked"), {server->calls.at(2).id, QStringLiteral("open")});
    QTRY_COMPARE(actions.size(), 2);
    QCOMPARE(actions.at(1).at(0).toLongLong(), qint64(9));
}

void TestNotifications::signalsThatMustNotAct_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("toClientOnly");
    QTest::addColumn<QString>("idOf"); // "reminder", "chime" or "unknown"
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("closedFirst");

    // The ids are 100, 101 and 102, so 4711 matches none of them. The chime's id 101 is known but
    // has no task. "delete" is not one of the keys. The last two rows send from a connection that
    // does not own the service's name, once broadcast and once targeted.
    QTest::newRow("unknown id") << ServerName << false << "unknown" << "done" << false;
    QTest::newRow("a chime's id") << ServerName << false << "chime" << "done" << false;
    QTest::newRow("unknown key") << ServerName << false << "reminder" << "delete" << false;
    QTest::newRow("closed before") << ServerName << false << "reminder" << "done" << true;
    QTest::newRow("another program") << OtherName << false << "reminder" << "done" << false;
    QTest::newRow("another program, to the client only")
        << OtherName << true << "reminder" << "done" << false;
}

// Signals that name no reminder of the program, or come from a program that does not own the
// service's name, do nothing; a reminder's own answer sent after them still arrives, alone.
void TestNotifications::signalsThatMustNotAct()
{
    QFETCH(QString, sender);
    QFETCH(bool, toClientOnly);
    QFETCH(QString, idOf);
    QFETCH(QString, key);
    QFETCH(bool, closedFirst);

    offer();
    startNotifier();
    QSignalSpy actions(notifier.get(), &Notifier::actionInvoked);
    notifier->notify(reminder(7));
    notifier->notify(chime());
    notifier->notify(reminder(9)); // the marker
    QTRY_COMPARE(server->calls.size(), 3);
    const uint reminderId = server->calls.at(0).id;
    const uint id = idOf == QLatin1String("reminder") ? reminderId
                    : idOf == QLatin1String("chime") ? server->calls.at(1).id
                                                     : 4711u;

    // Closing reminder 7 from its own server first makes the later "done" for it do nothing, and
    // the final block is skipped.
    if (closedFirst)
        emitFrom(ServerName, QStringLiteral("NotificationClosed"), {reminderId, 2u});
    emitFrom(sender, QStringLiteral("ActionInvoked"), {id, key},
             toClientOnly ? clientUniqueName() : QString());
    // Another program closing the reminder does not make the program forget it either.
    if (sender != ServerName)
        emitFrom(sender, QStringLiteral("NotificationClosed"), {reminderId, 2u},
                 toClientOnly ? clientUniqueName() : QString());
    // The marker goes last. Since each emitFrom waits until the bus has routed the signal,
    // everything sent before has been handled when the marker arrives, so a count of exactly 1
    // proves the earlier signals did nothing.
    emitFrom(ServerName, QStringLiteral("ActionInvoked"), {server->calls.at(2).id, QStringLiteral("open")});
    QTRY_COMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0).at(0).toLongLong(), qint64(9));

    if (!closedFirst) { // the reminder still answers to its server
        emitFrom(ServerName, QStringLiteral("ActionInvoked"), {reminderId, QStringLiteral("done")});
        QTRY_COMPARE(actions.size(), 2);
        QCOMPARE(actions.at(1).at(0).toLongLong(), qint64(7));
    }
}

void TestNotifications::withoutTheServiceARemindersGoesToTheOwnWindow_data()
{
    // The four ways the service can be missing: never on the bus, refusing Notify, never answering
    // the capability probe, and releasing its name after the probe.
    QTest::addColumn<QString>("how");

    QTest::newRow("no service") << "absent";
    QTest::newRow("the server refuses Notify") << "refuses";
    QTest::newRow("the server hangs") << "hangs";
    QTest::newRow("the server leaves") << "leaves";
}

void TestNotifications::withoutTheServiceARemindersGoesToTheOwnWindow()
{
    QFETCH(QString, how);

    // Configured before offer(), so the probe already meets this behaviour.
    server->refusesNotify = how == QLatin1String("refuses");
    server->answersCapabilities = how != QLatin1String("hangs");
    if (how != QLatin1String("absent"))
        offer();
    // There is no tray, so without the service the only place a reminder can go is the own window.
    notifier = std::make_unique<QtNotifier>(QDBusConnection(ClientName), [] { return false; });
    if (how == QLatin1String("hangs")) {
        // The question is under way; the notification waits for its answer, the caller does not.
        QCOMPARE(service()->state(), DesktopNotifications::State::Probing);
    } else {
        QTRY_VERIFY(service()->state() != DesktopNotifications::State::Probing);
    }
    // Releasing the name must turn Present into Absent.
    if (how == QLatin1String("leaves")) {
        QCOMPARE(service()->state(), DesktopNotifications::State::Present);
        QVERIFY(QDBusConnection(ServerName).unregisterService(Service));
        QTRY_COMPARE(service()->state(), DesktopNotifications::State::Absent);
    }

    notifier->notify(reminder(7));
    // For the hanging server, the window can appear only after the pending probe times out, so the
    // wait allows four call timeouts.
    QTRY_VERIFY_WITH_TIMEOUT(reminderWindow() && reminderWindow()->isVisible(),
                             DesktopNotifications::CallTimeoutMs * 4);
    QCOMPARE(reminderWindow()->tasks(), QList<qint64>{7});
    // The timed-out probe leaves the service Absent, not Probing.
    if (how == QLatin1String("hangs"))
        QCOMPARE(service()->state(), DesktopNotifications::State::Absent);
}

void TestNotifications::aServiceThatComesBackIsUsedAgain()
{
    // No offer() has been made yet, so the probe ends Absent. The later offer() must be noticed
    // without a new notifier, and the next reminder goes to the service with all its actions.
    startNotifier(true);
    QCOMPARE(service()->state(), DesktopNotifications::State::Absent);
    offer();
    QTRY_COMPARE(service()->state(), DesktopNotifications::State::Present);
    notifier->notify(reminder(7));
    QTRY_COMPARE(server->calls.size(), 1);
    QCOMPARE(server->calls.at(0).actions, AllActions);
}

// With the service on the bus and a tray, a reminder still goes the way the user chose: the
// program's own window, and nothing is sent to the service.
void TestNotifications::theWayChosenIsTakenOverTheService()
{
    offer();
    startNotifier(true);
    QCOMPARE(service()->state(), DesktopNotifications::State::Present);
    // With Window chosen, routes expects ReminderWindow for the reminder and Nothing for the
    // chime.
    notifier->setNotifyBy(NotifyBy::Window);
    notifier->notify(reminder(7));
    notifier->notify(chime());
    QTRY_VERIFY(reminderWindow() && reminderWindow()->isVisible());
    QCOMPARE(reminderWindow()->tasks(), QList<qint64>{7});
    // Gives any Notify call time to reach the server before checking that none arrived.
    QTest::qWait(50);
    QVERIFY(server->calls.isEmpty());
}

void TestNotifications::aChimeWithoutServiceAndTrayShowsNothing()
{
    // No service and no tray: the route for a chime is Nothing, so no window may be created.
    startNotifier();
    notifier->notify(chime());
    QCoreApplication::processEvents();
    QVERIFY(!reminderWindow());
}

void TestNotifications::ownWindowButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<NotificationAction>("action");

    QTest::newRow("Open") << "ReminderOpenBtn" << NotificationAction::Open;
    QTest::newRow("Snooze") << "ReminderSnoozeBtn" << NotificationAction::Snooze;
    QTest::newRow("Done") << "ReminderDoneBtn" << NotificationAction::Done;
}

// Several reminders share the window, one row each; a button answers for its own row.
void TestNotifications::ownWindowButtons()
{
    QFETCH(QString, button);
    QFETCH(NotificationAction, action);

    // offer() is not called and there is no tray, so reminders take the ReminderWindow route.
    startNotifier();
    QSignalSpy actions(notifier.get(), &Notifier::actionInvoked);
    notifier->notify(reminder(7, QStringLiteral("First")));
    notifier->notify(reminder(9, QStringLiteral("Second")));
    // A second reminder for task 7 replaces its row's text and moves it after 9, giving tasks {9,
    // 7} with the title "First, again".
    notifier->notify(reminder(7, QStringLiteral("First, again")));
    ReminderWindow *window = reminderWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The window stays on top but is non-modal, so it does not block the rest of the program.
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(window->tasks(), (QList<qint64>{9, 7}));
    QWidget *first = rowOf(window, 7);
    QVERIFY(first);
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("ReminderTitle"))->text(), QStringLiteral("First, again"));
    QCOMPARE(first->findChild<QLabel *>(QStringLiteral("ReminderBody"))->text(), Body);

    // There is no waiting here: the click emits actionInvoked at once, removes only task 9's row
    // and leaves the window shown while task 7 remains.
    QTest::mouseClick(rowOf(window, 9)->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.at(0).at(0).toLongLong(), qint64(9));
    QCOMPARE(actions.at(0).at(1).value<NotificationAction>(), action);
    QCOMPARE(window->tasks(), QList<qint64>{7});
    QVERIFY(window->isVisible());

    QTest::mouseClick(rowOf(window, 7)->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(1).at(0).toLongLong(), qint64(7));
    QCOMPARE(actions.at(1).at(1).value<NotificationAction>(), action);
    QVERIFY(window->tasks().isEmpty());
    // With its last row gone, the window is hidden, not deleted; the same pointer is reused below.
    QVERIFY(!window->isVisible());

    // The window serves the next reminder again.
    notifier->notify(reminder(11));
    QCOMPARE(reminderWindow(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->tasks(), QList<qint64>{11});
}

void TestNotifications::ownWindowDismissed_data()
{
    QTest::addColumn<bool>("byEscape");

    QTest::newRow("Esc") << true;
    QTest::newRow("close button") << false;
}

void TestNotifications::ownWindowDismissed()
{
    QFETCH(bool, byEscape);

    startNotifier();
    QSignalSpy actions(notifier.get(), &Notifier::actionInvoked);
    notifier->notify(reminder(7));
    notifier->notify(reminder(9));
    ReminderWindow *window = reminderWindow();
    QVERIFY(window);
    // Both ways of dismissing drop every task and emit no action, so the reminders are let go
    // unanswered.
    if (byEscape)
        QTest::keyClick(window, Qt::Key_Escape);
    else
        QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QVERIFY(window->tasks().isEmpty());
    QCOMPARE(actions.size(), 0);
}

// The real thing: Debian's dunst on an Xvfb and a bus of the test's own, with a configuration
// of the test's own that writes the urgency and the program's name into each message. What it
// showed is read back with its control command, dunstctl; its actions are invoked with it too.
void TestNotifications::realServerDunst()
{
    // Needs each of these programs; whether a missing one is a skip or a failure depends on
    // VEX_ALLOW_SKIP.
    for (const char *program : {"dunst", "dunstctl", "Xvfb", "busctl", "dbus-send"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            const QByteArray message = QByteArray(program)
                                       + " is not installed (scripts/setup.sh installs it)";
            if (allowSkip())
                QSKIP(message.constData());
            QFAIL(message.constData());
        }
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("dunstrc"));
    {
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // markup = full and a format of "%a|%s|%b" put the app name, summary and body into each
        // message, and the urgency sections prefix "low" or "normal". The answer_ rules match a
        // notification by summary and set its action_name to the key the loop below expects.
        file.write("[global]\n"
                   "    markup = full\n"
                   "    format = \"%a|%s|%b\"\n"
                   "    sort = no\n"
                   "    history_length = 50\n"
                   "[urgency_low]\n"
                   "    format = \"low|%a|%s|%b\"\n"
                   "[urgency_normal]\n"
                   "    format = \"normal|%a|%s|%b\"\n"
                   "[answer_open]\n"
                   "    summary = \"Answer open\"\n"
                   "    action_name = open\n"
                   "[answer_snooze]\n"
                   "    summary = \"Answer snooze\"\n"
                   "    action_name = snooze\n"
                   "[answer_done]\n"
                   "    summary = \"Answer done\"\n"
                   "    action_name = done\n");
    }

    // Declared in this order, they end in the reverse one: dunst, the X server, the bus.
    PrivateBus dunstBus;
    QProcess xvfb;
    QProcess dunst;
    // The guard stops dunst and then Xvfb even when a check returns early from the test.
    const auto stopAll = qScopeGuard([&] {
        stop(dunst);
        stop(xvfb);
    });
    QString error;
    QVERIFY2(dunstBus.start(&error), qPrintable(error));

    // -displayfd 1: the server writes its display number to its output once it takes clients.
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                        QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    // Reads until a whole line arrives, waiting up to 20 s each time. If Xvfb fails, the line is
    // empty, the display is only ":", and the next check fails.
    while (!xvfb.canReadLine() && xvfb.waitForReadyRead(20000)) {
    }
    // An output line of "99\n", for example, gives the display ":99".
    const QString display = u':' + QString::fromLatin1(xvfb.readLine()).trimmed();
    QVERIFY2(display.size() > 1, "Xvfb did not start");

    // dunst and dunstctl share this environment: the new display, dunst's bus, a configuration
    // home inside the temporary folder, and no WAYLAND_DISPLAY, so the X display is the only one
    // offered.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), dunstBus.address);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    dunst.setProcessEnvironment(environment);
    // Merged channels let a failed start show dunst's own messages through readAll.
    dunst.setProcessChannelMode(QProcess::MergedChannels);
    dunst.start(QStringLiteral("dunst"), {QStringLiteral("-config"), config});
    QVERIFY2(dunst.waitForStarted(), qPrintable(dunst.errorString()));

    const QString clientName = QStringLiteral("vex-dunst-client");
    QDBusConnection client = QDBusConnection::connectToBus(dunstBus.address, clientName);
    // Declared after stopAll, so it runs first: the notifier, which holds the connection, goes
    // before the connection is dropped, and both go before dunst stops.
    const auto leaveBus = qScopeGuard([&] {
        notifier.reset();
        QDBusConnection::disconnectFromBus(clientName);
    });
    QVERIFY(client.isConnected());
    // Also ends when dunst exits, so a dunst that fails is reported at once instead of after 20 s.
    QTRY_VERIFY2_WITH_TIMEOUT(client.interface()->isServiceRegistered(Service)
                                  || dunst.state() == QProcess::NotRunning,
                              "dunst did not take the service's name", 20000);
    QVERIFY2(dunst.state() == QProcess::Running, dunst.readAll().constData());

    // dunstctl COMMAND..., on dunst's bus; its output trimmed.
    const auto dunstctl = [&](const QStringList &arguments) -> QByteArray {
        QProcess control;
        control.setProcessEnvironment(environment);
        control.start(QStringLiteral("dunstctl"), arguments);
        if (!control.waitForFinished(10000) || control.exitCode() != 0)
            return QByteArray("dunstctl failed: ") + control.readAllStandardError();
        return control.readAllStandardOutput().trimmed();
    };

    // There is no tray, so only the service or the own window can take reminders.
    notifier = std::make_unique<QtNotifier>(client, [] { return false; });
    QTRY_COMPARE_WITH_TIMEOUT(service()->state(), DesktopNotifications::State::Present, 10000);
    QVERIFY(service()->capabilities().contains(QStringLiteral("actions")));
    QVERIFY(service()->capabilities().contains(QStringLiteral("body-markup")));

    Notification longChime = chime();
    longChime.milliseconds = 600000; // stays while the test looks
    notifier->notify(reminder(42));
    notifier->notify(longChime);
    // A displayed count of 2 means dunst is showing both the reminder and the chime.
    QTRY_COMPARE_WITH_TIMEOUT(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}),
                              QByteArray("2"), 20000);
    // Closing both moves them into the history, which is then read as JSON. The entries are in
    // data[0], and each field is an object whose own "data" member holds the value; the loop below
    // unwraps them.
    QCOMPARE(dunstctl({QStringLiteral("close-all")}), QByteArray());
    const QByteArray history = dunstctl({QStringLiteral("history")});
    const QJsonArray shown =
        QJsonDocument::fromJson(history).object().value(QLatin1String("data")).toArray().at(0).toArray();
    QVERIFY2(shown.size() == 2, history.constData());
    QMap<QString, QJsonObject> bySummary;
    for (const QJsonValue &entry : shown) {
        QJsonObject fields;
        const QJsonObject raw = entry.toObject();
        for (auto field = raw.begin(); field != raw.end(); ++field)
            fields.insert(field.key(), field.value().toObject().value(QLatin1String("data")));
        // Keyed by summary, so the check does not depend on the order of the history.
        bySummary.insert(fields.value(QLatin1String("summary")).toString(), fields);
    }
    const QJsonObject shownReminder = bySummary.value(QStringLiteral("Pay the rent"));
    QCOMPARE(shownReminder.value(QLatin1String("appname")).toString(), QStringLiteral("VexilorPro"));
    QCOMPARE(shownReminder.value(QLatin1String("body")).toString(), EscapedBody);
    // The urgency sections show the urgency each carried: 1 on the reminder gives "normal|…", and
    // 0 on the chime gives "low|…", with the body escaped.
    QCOMPARE(shownReminder.value(QLatin1String("message")).toString(),
             QStringLiteral("normal|VexilorPro|Pay the rent|") + EscapedBody);
    const QJsonObject shownChime = bySummary.value(QStringLiteral("14:00"));
    QCOMPARE(shownChime.value(QLatin1String("appname")).toString(), QStringLiteral("VexilorPro"));
    QCOMPARE(shownChime.value(QLatin1String("message")).toString(),
             QStringLiteral("low|VexilorPro|14:00|Another hour &lt;gone&gt;"));

    // Each action, invoked through dunst's own command on the reminder it shows.
    QSignalSpy actions(notifier.get(), &Notifier::actionInvoked);
    const QList<std::pair<QString, NotificationAction>> answers{
        {QStringLiteral("open"), NotificationAction::Open},
        {QStringLiteral("snooze"), NotificationAction::Snooze},
        {QStringLiteral("done"), NotificationAction::Done}};
    // The three rounds use task ids 101, 102 and 103, and summaries that match the answer_open,
    // answer_snooze and answer_done rules.
    qint64 taskId = 100;
    for (const auto &[key, action] : answers) {
        ++taskId;
        notifier->notify(reminder(taskId, QStringLiteral("Answer ") + key));
        QTRY_COMPARE_WITH_TIMEOUT(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}),
                                  QByteArray("1"), 20000);
        // Invokes, through dunst's control command, the action on the one notification shown. The
        // matching rule decides which key that is.
        QCOMPARE(dunstctl({QStringLiteral("action"), QStringLiteral("0")}), QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(actions.size(), 1, 20000);
        QCOMPARE(actions.at(0).at(0).toLongLong(), taskId);
        QCOMPARE(actions.at(0).at(1).value<NotificationAction>(), action);
        // Cleared so that index 0 belongs to the next round.
        actions.clear();
        // The program closes the notification it has the answer to.
        QTRY_COMPARE_WITH_TIMEOUT(dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}),
                                  QByteArray("0"), 20000);
    }
}

#else

class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    // Built without Qt's D-Bus module: no notification service to test.
    void notBuilt() { QSKIP("built without desktop notifications (no Qt D-Bus module)"); }
};

#endif

// Generates main, which runs each private slot of the test class.
QTEST_MAIN(TestNotifications)

#include "tst_notifications.moc"
