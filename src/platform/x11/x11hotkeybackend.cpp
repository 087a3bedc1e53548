/*
 * Registers system-wide hotkeys on an X11 server through the application's xcb connection and
 * reports their presses. A combination becomes a keysym, then every keycode that produces it, and
 * is grabbed on each screen's root window once for each combination of the lock modifiers, so it
 * works whatever lock is on. The Filter watches the connection's key events for those grabs and
 * emits pressed() once per press, with auto-repeat folded into it. When the keyboard or modifier
 * mapping changes, it drops every grab, rereads the maps and grabs the registered combinations
 * again.
 */
#include "platform/x11/x11hotkeybackend.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The keysym of the key a hotkey names; 0 for a key no hotkey text can name.
xcb_keysym_t keysymOf(QKeyCombination combination)
{
    const int key = combination.key();
    // Keypad keys are checked first, so keypad 7 (Key_7 with KeypadModifier) gives XK_KP_0 + 7 and
    // never the main-keyboard 7.
    if (combination.keyboardModifiers().testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return XK_KP_0 + xcb_keysym_t(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return XK_KP_Multiply;
        case Qt::Key_Plus: return XK_KP_Add;
        case Qt::Key_Minus: return XK_KP_Subtract;
        case Qt::Key_Slash: return XK_KP_Divide;
        case Qt::Key_Period: return XK_KP_Decimal;
        case Qt::Key_Enter: return XK_KP_Enter;
        default: return 0;
        }
    }
    // Letters use the lower-case keysyms, which are what the keyboard map lists for the letter
    // keys: Key_C gives XK_a + 2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + xcb_keysym_t(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + xcb_keysym_t(key - Qt::Key_0);
    // Function keys run on without gaps in both Qt and X, so Key_F3 gives XK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return XK_F1 + xcb_keysym_t(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Pause: return XK_Pause;
    case Qt::Key_Print: return XK_Print;
    case Qt::Key_Menu: return XK_Menu;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Minus: return XK_minus;
    case Qt::Key_Equal: return XK_equal;
    case Qt::Key_BracketLeft: return XK_bracketleft;
    case Qt::Key_BracketRight: return XK_bracketright;
    case Qt::Key_Semicolon: return XK_semicolon;
    case Qt::Key_Apostrophe: return XK_apostrophe;
    case Qt::Key_QuoteLeft: return XK_grave;
    case Qt::Key_Backslash: return XK_backslash;
    case Qt::Key_Comma: return XK_comma;
    case Qt::Key_Period: return XK_period;
    case Qt::Key_Slash: return XK_slash;
    default: return 0;
    }
}

// XKB events the server sends in place of the core MappingNotify to clients that use XKB (the
// application's connection does): the first byte after the event code tells which.
constexpr uint8_t XkbNewKeyboardNotify = 0;
constexpr uint8_t XkbMapNotify = 1;

} // namespace

// Holds the grabs and reads the application's X events; all of its masks and tables follow the
// server's current maps and are rebuilt by renewGrabs.
class X11HotkeyBackend::Filter final : public QAbstractNativeEventFilter
{
public:
    Filter(X11HotkeyBackend *owner, xcb_connection_t *connection);
    ~Filter() override;

    bool add(QKeyCombination combination);
    void removeAll();
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // One grab on one root for one keycode; modifiers leaves out the lock bits so that ungrab can
    // add each lock state back.
    struct Grab
    {
        QKeyCombination combination;
        xcb_window_t root;
        xcb_keycode_t keycode;
        uint16_t modifiers; // without the lock bits
    };

    void readModifierMap();
    bool grab(QKeyCombination combination);
    void ungrab(const std::vector<Grab> &grabs);
    void mappingChanged();
    void renewGrabs();

    X11HotkeyBackend *const owner;
    xcb_connection_t *const connection;
    // The root window of each screen of the connection, read once at construction.
    std::vector<xcb_window_t> roots;
    xcb_key_symbols_t *keySymbols = nullptr;
    uint8_t xkbFirstEvent = 0; // 0: the server has no XKB
    uint16_t altMask = XCB_MOD_MASK_1;
    uint16_t winMask = XCB_MOD_MASK_4;
    std::vector<uint16_t> lockStates; // every combination of the lock bits, 0 first
    // The union of the lock modifiers counted in lockStates; these bits are masked out of incoming
    // key states.
    uint16_t lockBits = 0;
    QList<QKeyCombination> registered; // in the order of registration
    std::vector<Grab> grabs;
    // Set while a renewal is queued, so a burst of mapping notices leads to one renewal.
    bool renewalPending = false;
    // heldKey, releasedKey and releaseTime together tell a new press from an auto-repeat.
    xcb_keycode_t heldKey = 0; // the key of the hotkey being held down
    xcb_keycode_t releasedKey = 0; // the key of the hotkey last let go, and when
    xcb_timestamp_t releaseTime = 0;
};

// keySymbols is made in the initializer because readModifierMap looks up the keysyms of the
// modifier keys.
X11HotkeyBackend::Filter::Filter(X11HotkeyBackend *owner, xcb_connection_t *connection)
    : owner(owner), connection(connection), keySymbols(xcb_key_symbols_alloc(connection))
{
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it))
        roots.push_back(it.data->root);

    static const char xkbName[] = "XKEYBOARD";
    xcb_query_extension_reply_t *xkb = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, std::strlen(xkbName), xkbName), nullptr);
    // A missing reply or an absent extension leaves xkbFirstEvent 0, and then only the core
    // MappingNotify starts a renewal.
    if (xkb && xkb->present)
        xkbFirstEvent = xkb->first_event;
    // xcb replies belong to the caller and are freed with free, which also accepts the null of a
    // failed request.
    std::free(xkb);

    readModifierMap();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

X11HotkeyBackend::Filter::~Filter()
{
    // When the application is gone, so is its connection, and the grabs with it.
    if (qGuiApp)
        removeAll();
    // The keysym table belongs to this filter and is freed whether or not the grabs were released.
    xcb_key_symbols_free(keySymbols);
}

void X11HotkeyBackend::Filter::readModifierMap()
{
    // The masks start from 0, so a renewal keeps no bits of an older map; only when no key is
    // found do the defaults below apply.
    altMask = 0;
    winMask = 0;
    uint16_t numLock = 0, scrollLock = 0;
    xcb_get_modifier_mapping_reply_t *map = xcb_get_modifier_mapping_reply(
        connection, xcb_get_modifier_mapping(connection), nullptr);
    if (map) {
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map);
        // The map lists keycodes_per_modifier keycodes for each of the eight modifier bits, 0
        // marking an empty slot; each keycode's first four keysym columns are checked.
        const int perModifier = map->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            const auto mask = uint16_t(1u << modifier);
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code == 0)
                    continue;
                for (int column = 0; column < 4; ++column) {
                    switch (xcb_key_symbols_get_keysym(keySymbols, code, column)) {
                    case XK_Num_Lock: numLock |= mask; break;
                    case XK_Scroll_Lock: scrollLock |= mask; break;
                    case XK_Alt_L: case XK_Alt_R: altMask |= mask; break;
                    case XK_Super_L: case XK_Super_R: winMask |= mask; break;
                    default: break;
                    }
                }
            }
        }
        std::free(map);
    }
    // The usual places when the map names no such key.
    if (!altMask)
        altMask = XCB_MOD_MASK_1;
    if (!winMask)
        winMask = XCB_MOD_MASK_4;

    // A lock bit that is also a named modifier, or already counted, is dropped, so a grab never
    // has to ignore a bit it needs.
    const uint16_t named = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | altMask | winMask;
    lockBits = 0;
    lockStates = {0};
    for (uint16_t lock : {uint16_t(XCB_MOD_MASK_LOCK), numLock, scrollLock}) {
        lock &= uint16_t(~(named | lockBits));
        if (!lock)
            continue;
        lockBits |= lock;
        // Each new lock doubles the list: Caps Lock (2) and Num Lock on mod2 (16) give {0, 2, 16,
        // 18}.
        const std::size_t before = lockStates.size();
        for (std::size_t i = 0; i < before; ++i)
            lockStates.push_back(uint16_t(lockStates[i] | lock));
    }
}

bool X11HotkeyBackend::Filter::add(QKeyCombination combination)
{
    // Grabbing again what this client holds would succeed; a second registration is refused.
    if (registered.contains(combination))
        return false;
    // A combination is recorded only once its grab succeeded, so a refused one leaves nothing
    // behind.
    if (!grab(combination))
        return false;
    registered.append(combination);
    return true;
}

bool X11HotkeyBackend::Filter::grab(QKeyCombination combination)
{
    const xcb_keysym_t keysym = keysymOf(combination);
    if (!keysym)
        return false;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    uint16_t mask = 0;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= XCB_MOD_MASK_SHIFT;
    // Alt and Meta take the bits the modifier map gave them, not fixed ones.
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= altMask;
    if (modifiers.testFlag(Qt::MetaModifier))
        mask |= winMask;

    // Several keycodes can produce one keysym; the list ends with XCB_NO_SYMBOL and is the
    // caller's to free, and null means no key produces the keysym.
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(keySymbols, keysym);
    if (!codes)
        return false;
    std::vector<Grab> taken;
    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_window_t root : roots)
        for (const xcb_keycode_t *code = codes; *code != XCB_NO_SYMBOL; ++code)
            for (const uint16_t locks : lockStates) {
                // Checked requests let each grab report its own error; all of them are sent before
                // the first is checked.
                cookies.push_back(xcb_grab_key_checked(connection, 0, root, uint16_t(mask | locks),
                                                       *code, XCB_GRAB_MODE_ASYNC,
                                                       XCB_GRAB_MODE_ASYNC));
                taken.push_back({combination, root, *code, mask});
            }
    std::free(codes);

    // No roots or no keycodes leave taken empty, which counts as refused.
    bool refused = taken.empty();
    for (const xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            refused = true; // BadAccess: another client holds it
            std::free(error);
        }
    if (refused) {
        // Releases only this client's grabs; the other client keeps its own.
        ungrab(taken);
        return false;
    }
    grabs.insert(grabs.end(), taken.begin(), taken.end());
    return true;
}

void X11HotkeyBackend::Filter::ungrab(const std::vector<Grab> &released)
{
    for (const Grab &g : released)
        for (const uint16_t locks : lockStates)
            xcb_ungrab_key(connection, g.keycode, g.root, uint16_t(g.modifiers | locks));
    // The flush sends the ungrab requests, since no reply is waited for that would send them.
    xcb_flush(connection);
}

// registered is cleared too, so a later renewal brings none of these hotkeys back.
void X11HotkeyBackend::Filter::removeAll()
{
    ungrab(grabs);
    grabs.clear();
    registered.clear();
}

void X11HotkeyBackend::Filter::mappingChanged()
{
    // Several notices come for one change; the grabs are renewed once, after all of them.
    if (renewalPending)
        return;
    renewalPending = true;
    // The renewal runs later from the event loop, not inside the filter; owner as context drops
    // the call if the backend is destroyed first.
    QMetaObject::invokeMethod(owner, [this] { renewGrabs(); }, Qt::QueuedConnection);
}

void X11HotkeyBackend::Filter::renewGrabs()
{
    // Cleared first, so the next change after this renewal can queue another.
    renewalPending = false;
    ungrab(grabs); // with the lock states they were taken with
    grabs.clear();
    xcb_key_symbols_free(keySymbols);
    // The keysym table is made anew because the old one still holds the keycodes of the old map.
    keySymbols = xcb_key_symbols_alloc(connection);
    readModifierMap();
    // A combination whose key is gone stays registered without grabs, and comes back with
    // its key.
    for (const QKeyCombination combination : std::as_const(registered))
        grab(combination);
}

bool X11HotkeyBackend::Filter::nativeEventFilter(const QByteArray &eventType, void *message,
                                                 qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    const uint8_t type = event->response_type & 0x7f;

    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
        // Only Shift, Control and the Alt and Super bits count, lock bits removed, to match
        // Grab::modifiers: Ctrl+Alt with Num Lock on mod2 gives state 4|8|16, which becomes 12.
        const uint16_t modifiers = key->state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL
                                                 | altMask | winMask)
                                   & uint16_t(~lockBits);
        if (type == XCB_KEY_RELEASE) {
            // The modifiers may be gone before the key: the key alone ends the press.
            if (key->detail != heldKey)
                return false;
            // The release is taken even without its modifiers and is remembered with its time for
            // the repeat test below.
            heldKey = 0;
            releasedKey = key->detail;
            releaseTime = key->time;
            return true;
        }
        for (const Grab &g : grabs) {
            // With owner_events off, key->event is the window the grab was taken on, its root.
            if (g.root == key->event && g.keycode == key->detail && g.modifiers == modifiers) {
                // A key held down repeats: the server sends a release and a press with the
                // same time, or (to clients that ask for it) presses alone. All of it is one
                // press of the hotkey.
                const bool repeat = heldKey == key->detail
                                    || (releasedKey == key->detail && releaseTime == key->time);
                // Example: holding the key brings a press, a release at time T and a press at T;
                // the second press matches releasedKey and releaseTime and emits nothing.
                heldKey = key->detail;
                if (!repeat)
                    emit owner->pressed(g.combination);
                return true;
            }
        }
        // Key events that match no grab go on to Qt.
        return false;
    }
    if (type == XCB_MAPPING_NOTIFY) {
        const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
        // Pointer mapping changes touch no key grab; the notice is passed on rather than consumed.
        if (mapping->request != XCB_MAPPING_POINTER)
            mappingChanged();
        return false;
    }
    if (xkbFirstEvent && type == xkbFirstEvent) {
        // In xcb's generic event layout the byte after the response type is named pad0.
        const uint8_t xkbType = event->pad0;
        if (xkbType == XkbNewKeyboardNotify || xkbType == XkbMapNotify)
            mappingChanged();
        return false;
    }
    return false;
}

// Null without a GUI application or when it does not run on X11, that is, without the X11 native
// interface or its connection.
std::unique_ptr<X11HotkeyBackend> X11HotkeyBackend::forApplication()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11HotkeyBackend>(x11->connection());
}

// The Filter reads the server's maps and installs itself on the application before this
// constructor returns.
X11HotkeyBackend::X11HotkeyBackend(xcb_connection_t *connection, QObject *parent)
    : HotkeyBackend(parent), d(std::make_unique<Filter>(this, connection))
{
}

X11HotkeyBackend::~X11HotkeyBackend() = default;

bool X11HotkeyBackend::registerHotkey(QKeyCombination combination)
{
    return d->add(combination);
}

void X11HotkeyBackend::unregisterAll()
{
    d->removeAll();
}
