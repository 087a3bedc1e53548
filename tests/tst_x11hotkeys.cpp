// The X11 hotkeys against a real X server: the test starts an Xvfb of its own, runs the
// application on it and types through the XTest extension, as a user at the keyboard would.

#include "platform/platform.h"
#include "platformfakes.h"
#include "fakes.h"
#include "notebooks/hotkeyanswers.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"
#include "platform/dummy/dummyplatform.h"
#include "store/refkey.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#if defined(VEX_PLATFORM_X11) && defined(VEX_HAVE_XTEST)
#define VEX_X11_TEST 1
#include "platform/x11/x11hotkeybackend.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

extern char **environ;

namespace {

// An X server of the test's own on a display number the server picks itself (-displayfd), so
// the test needs no display of the machine and meets no other test's server.
class Xvfb
{
public:
    ~Xvfb()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool start(QByteArray *error)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            *error = "no pipe";
            return false;
        }
        const QByteArray writeFd = QByteArray::number(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]); // keeps it open in Xvfb
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {"Xvfb", "-displayfd", writeFd.constData(), "-screen", "0",
                              "640x480x24", "-nolisten", "tcp", nullptr};
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr,
                                         const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid = -1;
            ::close(fds[0]);
            *error = "Xvfb cannot be started (scripts/setup.sh installs it)";
            return false;
        }
        // The server writes its display number when it takes connections.
        QByteArray number;
        pollfd pfd{fds[0], POLLIN, 0};
        while (!number.endsWith('\n') && ::poll(&pfd, 1, 20000) == 1) {
            char c;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.endsWith('\n')) {
            *error = "Xvfb did not start";
            return false;
        }
        display = ':' + number.trimmed();
        return true;
    }

    pid_t pid = -1;
    QByteArray display;
};

Xvfb *server = nullptr;

constexpr QKeyCombination CtrlAltW = Qt::CTRL | Qt::ALT | Qt::Key_W;

} // namespace

// A second client of the same server: it types through XTest and grabs keys of its own.
class OtherClient
{
public:
    OtherClient() : connection(xcb_connect(server->display.constData(), nullptr))
    {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        symbols = xcb_key_symbols_alloc(connection);
    }
    ~OtherClient()
    {
        xcb_key_symbols_free(symbols);
        xcb_disconnect(connection);
    }

    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    // delay: milliseconds the server waits before the event. A key let go and pressed again
    // within the same millisecond is the keyboard's repeat; a typist's next press comes later.
    void fake(uint8_t type, xcb_keycode_t code, uint32_t delay = 0)
    {
        xcb_test_fake_input(connection, type, code, delay, XCB_NONE, 0, 0, 0);
    }

    // Holds the keys down in the order given and lets them go in the reverse order.
    void typeCodes(const std::vector<xcb_keycode_t> &codes)
    {
        for (std::size_t i = 0; i < codes.size(); ++i)
            fake(XCB_KEY_PRESS, codes[i], i == 0 ? 2 : 0);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
        sync();
    }
    void type(std::initializer_list<xcb_keysym_t> keysyms)
    {
        std::vector<xcb_keycode_t> codes;
        for (const xcb_keysym_t keysym : keysyms)
            codes.push_back(keycode(keysym));
        typeCodes(codes);
    }

    // Waits until the server has done everything asked so far.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    bool lockOn(uint16_t mask)
    {
        xcb_query_pointer_reply_t *pointer =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
        const bool on = pointer && (pointer->mask & mask);
        std::free(pointer);
        return on;
    }

    xcb_connection_t *connection;
    xcb_window_t root;
    xcb_key_symbols_t *symbols;
};

class TestX11Hotkeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theProgramTakesTheX11Backend();
    void registeredCombinationsAreReported_data();
    void registeredCombinationsAreReported();
    void otherCombinationsGiveNothing();
    void aKeyHeldDownIsOnePress();
    void locksDoNotMatter();
    void aSecondRegistrationIsRefused();
    void unregisterAllReleasesTheKeys();
    void aCombinationHeldElsewhereIsRefusedWithoutHarm();
    void grabsFollowTheKeyboardMapping();
    void notebooksAnswerThroughTheRealKeyboard();
    void numberPadKeysOfTheTaskList();

private:
    // Types a combination nobody else registers, then waits for it: every press typed before
    // it has been reported by then, or never will be.
    void typeAndWaitForTheMarker(X11HotkeyBackend &backend, QSignalSpy &spy);
    void toggle(xcb_keysym_t lockKey);

    std::unique_ptr<OtherClient> other;
    uint16_t numLockMask = 0;
};

void TestX11Hotkeys::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    other = std::make_unique<OtherClient>();
    QVERIFY(!xcb_connection_has_error(other->connection));
    xcb_test_get_version_reply_t *version = xcb_test_get_version_reply(
        other->connection, xcb_test_get_version(other->connection, 2, 2), nullptr);
    QVERIFY2(version, "the server has no XTest");
    std::free(version);

    // Where NumLock sits in this server's modifier map.
    xcb_get_modifier_mapping_reply_t *map = xcb_get_modifier_mapping_reply(
        other->connection, xcb_get_modifier_mapping(other->connection), nullptr);
    QVERIFY(map);
    const xcb_keycode_t numLock = other->keycode(XK_Num_Lock);
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map);
    for (int i = 0; i < 8 * map->keycodes_per_modifier; ++i)
        if (codes[i] && codes[i] == numLock)
            numLockMask = uint16_t(1u << (i / map->keycodes_per_modifier));
    std::free(map);
    QVERIFY(numLockMask);
}

void TestX11Hotkeys::theProgramTakesTheX11Backend()
{
    const Platform platform = makePlatform();
    QVERIFY(qobject_cast<X11HotkeyBackend *>(platform.hotkeys.get()));
    QCOMPARE(platform.hotkeys->unavailableReason(), QString());
}

void TestX11Hotkeys::typeAndWaitForTheMarker(X11HotkeyBackend &backend, QSignalSpy &spy)
{
    static const QKeyCombination marker = Qt::CTRL | Qt::SHIFT | Qt::Key_F12;
    backend.registerHotkey(marker); // refused when already there, which is as good
    const qsizetype before = spy.size();
    other->type({XK_Control_L, XK_Shift_L, XK_F12});
    // Presses typed earlier may still arrive first, on a busy machine: the marker is the
    // first report of it after `before`, and whatever came before it stays in the spy.
    const auto markerAt = [&spy, before]() -> qsizetype {
        for (qsizetype i = before; i < spy.size(); ++i) {
            if (spy.at(i).at(0).value<QKeyCombination>() == marker)
                return i;
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(markerAt() >= 0, 5000);
    spy.removeAt(markerAt());
}

void TestX11Hotkeys::toggle(xcb_keysym_t lockKey)
{
    other->type({lockKey});
}

// The notebooks' path end to end: a link and a phrase carrying Ctrl+Alt+W are registered as
// the program registers them, a press through the X server opens the link and puts the phrase
// on the clipboard, and Ctrl+W does nothing.
void TestX11Hotkeys::notebooksAnswerThroughTheRealKeyboard()
{
    NotebookSet notebooks;
    auto *link = AddNodeTo(notebooks.tree(TreeId::Links), 0)->payloadAs<LinkNode>();
    link->hotKey = QStringLiteral("Ctrl+Alt+W");
    link->url = QStringLiteral("https://example.org/weather");
    auto *phrase = AddNodeTo(notebooks.tree(TreeId::Phrases), 0)->payloadAs<PhraseNode>();
    phrase->hotKey = QStringLiteral("Ctrl+Alt+W");
    phrase->phrase = QStringLiteral("Kind regards");

    auto backend = X11HotkeyBackend::forApplication();
    QVERIFY(backend);
    for (const QKeyCombination combination : notebookHotkeys(notebooks))
        QVERIFY(backend->registerHotkey(combination));
    RecordingShell shell;
    RecordingClipboard clipboard;
    clipboard.setText(QStringLiteral("before"));
    RecordingPrompter prompter;
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    connect(backend.get(), &HotkeyBackend::pressed, this, [&](QKeyCombination pressed) {
        answerHotkey(notebooks, pressed, shell, clipboard, prompter);
    });

    other->type({XK_Control_L, XK_w});
    other->type({XK_Control_L, XK_Alt_L, XK_w});
    QTRY_COMPARE_WITH_TIMEOUT(shell.opened, QStringList{"https://example.org/weather"}, 5000);
    QCOMPARE(clipboard.text(), QStringLiteral("Kind regards"));
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 1); // Ctrl+W was never reported
}

void TestX11Hotkeys::registeredCombinationsAreReported_data()
{
    QTest::addColumn<QKeyCombination>("combination");
    QTest::addColumn<QList<uint>>("keysyms"); // typed in this order

    QTest::newRow("Ctrl+Alt+W") << CtrlAltW << QList<uint>{XK_Control_L, XK_Alt_L, XK_w};
    QTest::newRow("Shift+Win+F5") << (Qt::SHIFT | Qt::META | Qt::Key_F5)
                                  << QList<uint>{XK_Super_L, XK_Shift_L, XK_F5};
    QTest::newRow("F9 alone") << QKeyCombination(Qt::Key_F9) << QList<uint>{XK_F9};
    QTest::newRow("Ctrl+Page Down") << (Qt::CTRL | Qt::Key_PageDown)
                                    << QList<uint>{XK_Control_L, XK_Next};
    QTest::newRow("Alt+Num 7") << QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_7)
                               << QList<uint>{XK_Alt_L, XK_KP_7};
    QTest::newRow("Ctrl+=") << (Qt::CTRL | Qt::Key_Equal) << QList<uint>{XK_Control_L, XK_equal};
}

void TestX11Hotkeys::registeredCombinationsAreReported()
{
    QFETCH(QKeyCombination, combination);
    QFETCH(QList<uint>, keysyms);

    auto backend = X11HotkeyBackend::forApplication();
    QVERIFY(backend);
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(combination));

    std::vector<xcb_keycode_t> codes;
    for (const uint keysym : keysyms) {
        codes.push_back(other->keycode(keysym));
        QVERIFY(codes.back());
    }
    other->typeCodes(codes);

    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    QCOMPARE(spy.at(0).at(0).value<QKeyCombination>(), combination);
}

void TestX11Hotkeys::otherCombinationsGiveNothing()
{
    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(CtrlAltW));

    other->type({XK_Control_L, XK_w});
    other->type({XK_Alt_L, XK_w});
    other->type({XK_w});
    other->type({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_w});
    other->type({XK_Control_L, XK_Alt_L, XK_q});
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 0);
}

void TestX11Hotkeys::aKeyHeldDownIsOnePress()
{
    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(CtrlAltW));

    // W held down: the server repeats its press until it is let go.
    const xcb_keycode_t ctrl = other->keycode(XK_Control_L), alt = other->keycode(XK_Alt_L),
                        w = other->keycode(XK_w);
    for (const xcb_keycode_t code : {ctrl, alt, w})
        other->fake(XCB_KEY_PRESS, code, code == ctrl ? 2 : 0);
    other->sync();
    QTest::qWait(1000); // past the server's repeat delay (660 ms)
    for (const xcb_keycode_t code : {w, alt, ctrl})
        other->fake(XCB_KEY_RELEASE, code);
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 1);

    // Let go, it is pressed anew.
    other->type({XK_Control_L, XK_Alt_L, XK_w});
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 2);
}

void TestX11Hotkeys::locksDoNotMatter()
{
    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(CtrlAltW));

    toggle(XK_Num_Lock);
    auto numLockOff = qScopeGuard([this] {
        if (other->lockOn(numLockMask))
            toggle(XK_Num_Lock);
    });
    QVERIFY(other->lockOn(numLockMask));
    other->type({XK_Control_L, XK_Alt_L, XK_w});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);

    toggle(XK_Caps_Lock);
    auto capsLockOff = qScopeGuard([this] {
        if (other->lockOn(XCB_MOD_MASK_LOCK))
            toggle(XK_Caps_Lock);
    });
    QVERIFY(other->lockOn(XCB_MOD_MASK_LOCK));
    other->type({XK_Control_L, XK_Alt_L, XK_w});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 5000);
    QCOMPARE(spy.at(1).at(0).value<QKeyCombination>(), CtrlAltW);
}

void TestX11Hotkeys::aSecondRegistrationIsRefused()
{
    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(CtrlAltW));
    QVERIFY(!backend->registerHotkey(CtrlAltW));

    // The first registration is untouched: one press, one report.
    other->type({XK_Control_L, XK_Alt_L, XK_w});
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<QKeyCombination>(), CtrlAltW);
}

void TestX11Hotkeys::unregisterAllReleasesTheKeys()
{
    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(CtrlAltW));
    backend->unregisterAll();

    // Released for other clients too: one of them can take the combination now.
    const xcb_keycode_t w = other->keycode(XK_w);
    xcb_generic_error_t *error = xcb_request_check(
        other->connection,
        xcb_grab_key_checked(other->connection, 0, other->root,
                             XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, w, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC));
    QVERIFY(!error);
    std::free(error);
    xcb_ungrab_key(other->connection, w, other->root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);

    other->type({XK_Control_L, XK_Alt_L, XK_w});
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 0);

    QVERIFY(backend->registerHotkey(CtrlAltW)); // and it can be registered again
}

void TestX11Hotkeys::aCombinationHeldElsewhereIsRefusedWithoutHarm()
{
    // The other client holds Ctrl+Alt+K, but only with every lock off.
    const xcb_keycode_t k = other->keycode(XK_k);
    const uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t *error = xcb_request_check(
        other->connection, xcb_grab_key_checked(other->connection, 0, other->root, ctrlAlt, k,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    QVERIFY(!error);
    auto release = qScopeGuard([&] {
        xcb_ungrab_key(other->connection, k, other->root, ctrlAlt);
        other->sync();
    });

    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    const QKeyCombination ctrlAltK = Qt::CTRL | Qt::ALT | Qt::Key_K;
    QVERIFY(!backend->registerHotkey(ctrlAltK));

    // The other client still gets its combination.
    while (xcb_generic_event_t *stale = xcb_poll_for_event(other->connection))
        std::free(stale);
    other->type({XK_Control_L, XK_Alt_L, XK_k});
    bool seen = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 while (xcb_generic_event_t *e =
                                            xcb_poll_for_event(other->connection)) {
                                     const auto *key =
                                         reinterpret_cast<xcb_key_press_event_t *>(e);
                                     seen = seen
                                            || ((e->response_type & 0x7f) == XCB_KEY_PRESS
                                                && key->detail == k);
                                     std::free(e);
                                 }
                                 return seen;
                             }()),
                             5000);

    // The backend kept none of the grabs it did get (those with a lock on): with NumLock on
    // the combination is nobody's, and the backend reports nothing.
    release.dismiss();
    xcb_ungrab_key(other->connection, k, other->root, ctrlAlt);
    toggle(XK_Num_Lock);
    auto numLockOff = qScopeGuard([this] {
        if (other->lockOn(numLockMask))
            toggle(XK_Num_Lock);
    });
    other->type({XK_Control_L, XK_Alt_L, XK_k});
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 0);

    // Once the other client has let it go, the backend can have it.
    QVERIFY(backend->registerHotkey(ctrlAltK));
    other->type({XK_Control_L, XK_Alt_L, XK_k});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 5000);
    QCOMPARE(spy.at(0).at(0).value<QKeyCombination>(), ctrlAltK);
}

void TestX11Hotkeys::grabsFollowTheKeyboardMapping()
{
    xcb_connection_t *c = other->connection;
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, uint8_t(count)),
                                       nullptr);
    QVERIFY(mapping);
    const uint8_t perCode = mapping->keysyms_per_keycode;
    const std::vector<xcb_keysym_t> original(xcb_get_keyboard_mapping_keysyms(mapping),
                                             xcb_get_keyboard_mapping_keysyms(mapping)
                                                 + count * perCode);
    std::free(mapping);

    // W moves from its key to a key that had no symbol.
    const xcb_keycode_t oldW = other->keycode(XK_w);
    xcb_keycode_t newW = 0;
    for (int i = count - 1; i >= 0 && !newW; --i) {
        bool empty = true;
        for (int j = 0; j < perCode; ++j)
            empty = empty && original[std::size_t(i * perCode + j)] == XCB_NO_SYMBOL;
        if (empty)
            newW = xcb_keycode_t(first + i);
    }
    QVERIFY(oldW && newW);
    const auto setKey = [&](xcb_keycode_t code, const xcb_keysym_t *keysyms) {
        xcb_change_keyboard_mapping(c, 1, code, perCode, keysyms);
    };
    auto restore = qScopeGuard([&] {
        setKey(oldW, &original[std::size_t((oldW - first) * perCode)]);
        setKey(newW, &original[std::size_t((newW - first) * perCode)]);
        other->sync();
    });

    auto backend = X11HotkeyBackend::forApplication();
    QSignalSpy spy(backend.get(), &HotkeyBackend::pressed);
    QVERIFY(backend->registerHotkey(CtrlAltW));

    std::vector<xcb_keysym_t> row(perCode, XCB_NO_SYMBOL);
    setKey(oldW, row.data());
    row[0] = XK_w;
    if (perCode > 1)
        row[1] = XK_W;
    setKey(newW, row.data());
    other->sync();

    // The backend renews its grabs when the server's notice reaches it: the new key works
    // from then on.
    const xcb_keycode_t ctrl = other->keycode(XK_Control_L), alt = other->keycode(XK_Alt_L);
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 other->typeCodes({ctrl, alt, newW});
                                 QTest::qWait(50);
                                 return !spy.isEmpty();
                             }()),
                             5000);
    spy.clear();

    // and the key that was W is no longer taken.
    other->typeCodes({ctrl, alt, oldW});
    typeAndWaitForTheMarker(*backend, spy);
    QCOMPARE(spy.size(), 0);
}

// Ctrl+Num + and Ctrl+Num * rotate the current row's state and priority, typed on the
// real keyboard: the X server reports the number pad's keys with a flag of their own.
void TestX11Hotkeys::numberPadKeysOfTheTaskList()
{
    QTemporaryDir dir;
    FakeClock clock;
    Platform platform = makeDummyPlatform();
    MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
    window.create();
    TaskList &list = window.frame().store().tasksQ();
    list.insert();
    list.post();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    window.grid()->setFocus();
    QTRY_VERIFY(window.grid()->hasFocus());

    const xcb_keycode_t ctrl = other->keycode(XK_Control_L);
    const auto stored = [&] {
        const auto rows = window.frame().store().selectRows(QStringLiteral("select * from tasks"));
        return rows.size() == 1 ? rows[0].record : TaskRecord{};
    };
    other->typeCodes({ctrl, other->keycode(XK_KP_Add)});
    QTRY_COMPARE(stored().stateKey, StateKey::AtWork);
    other->typeCodes({ctrl, other->keycode(XK_KP_Multiply)});
    QTRY_COMPARE(stored().priorKey, PriorKey::Highest);
    // One press is one step: the state went one place on, not two.
    QCOMPARE(stored().stateKey, StateKey::AtWork);
    window.close();
}

#else // no X11 backend in this build

class TestX11Hotkeys : public QObject
{
    Q_OBJECT

private slots:
    void notBuilt() { QSKIP("built without the X11 backend or without XTest"); }
};

#endif

int main(int argc, char **argv)
{
#ifdef VEX_X11_TEST
    Xvfb xvfb;
    QByteArray error;
    if (!xvfb.start(&error)) {
        std::fprintf(stderr, "%s\n", error.constData());
        return 1;
    }
    server = &xvfb;
    qputenv("DISPLAY", xvfb.display);
    qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    int result;
    {
        QApplication app(argc, argv);
        TestX11Hotkeys test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_x11hotkeys.moc"
