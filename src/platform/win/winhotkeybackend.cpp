/*
 * Registers system-wide hotkeys on Windows and reports their presses. registerHotkey turns a Qt
 * key combination into a virtual-key code and modifier flags and registers it with RegisterHotKey,
 * without a window and under a fresh id, and the Filter keeps each id with its combination.
 * Installed as a native event filter on the application, the Filter picks WM_HOTKEY thread
 * messages out of the event stream, looks up their id and emits pressed() with the combination.
 * unregisterAll and the Filter's destructor release every id; ids keep counting up, so a released
 * one is never given out again.
 */
#include "platform/win/winhotkeybackend.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QHash>

#include <qt_windows.h>

namespace {

// The virtual-key code of the key a hotkey names; 0 for a key no hotkey text can name.
UINT virtualKeyOf(QKeyCombination combination)
{
    const int key = combination.key();
    // The keypad is checked first, so keypad keys never fall through to the main-keyboard codes;
    // keypad 5 (Key_5 with KeypadModifier) gives VK_NUMPAD0 + 5.
    if (combination.keyboardModifiers().testFlag(Qt::KeypadModifier)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + UINT(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Period: return VK_DECIMAL;
        case Qt::Key_Enter: return VK_RETURN; // Windows tells the two Enter keys apart only by a flag
        default: return 0;
        }
    }
    // Letters and digits are their own virtual-key codes.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);
    // F1 to F24 run on without gaps in both Qt and Windows, so Key_F3 gives VK_F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    // The punctuation keys where the US layout has them.
    case Qt::Key_Minus: return VK_OEM_MINUS;
    // On the US layout = and + share one key, whose code is VK_OEM_PLUS.
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    default: return 0;
    }
}

UINT modifiersOf(QKeyCombination combination)
{
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // MOD_NOREPEAT is always set, so holding the keys down brings one WM_HOTKEY instead of one per
    // key repeat.
    UINT result = MOD_NOREPEAT;
    if (modifiers.testFlag(Qt::ControlModifier))
        result |= MOD_CONTROL;
    if (modifiers.testFlag(Qt::ShiftModifier))
        result |= MOD_SHIFT;
    if (modifiers.testFlag(Qt::AltModifier))
        result |= MOD_ALT;
    if (modifiers.testFlag(Qt::MetaModifier))
        result |= MOD_WIN;
    return result;
}

} // namespace

// Holds the registrations and reads their messages; it is created with its WinHotkeyBackend, which
// owns it through d and is the object whose pressed() it emits.
class WinHotkeyBackend::Filter final : public QAbstractNativeEventFilter
{
public:
    explicit Filter(WinHotkeyBackend *owner) : owner(owner)
    {
        // Without an application there is no event loop to bring WM_HOTKEY.
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installNativeEventFilter(this);
    }
    // Destroying the backend destroys the Filter, which releases every hotkey it took.
    ~Filter() override { removeAll(); }

    bool add(QKeyCombination combination)
    {
        const UINT key = virtualKeyOf(combination);
        if (!key)
            return false;
        // Ids of an application's hotkeys lie in 0x0000..0xBFFF; ids are not reused.
        if (nextId > 0xBFFF)
            return false;
        // nextId grows only after RegisterHotKey succeeds, so a refused combination uses up no id:
        // the first two hotkeys get ids 1 and 2, and after unregisterAll the next one gets 3.
        const int id = nextId;
        if (!RegisterHotKey(nullptr, id, modifiersOf(combination), key))
            return false;
        ++nextId;
        registered.insert(id, combination);
        return true;
    }

    void removeAll()
    {
        // Ids are released with a null window, as they were registered.
        for (auto it = registered.cbegin(); it != registered.cend(); ++it)
            UnregisterHotKey(nullptr, it.key());
        registered.clear();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override
    {
        // Hotkeys registered without a window arrive as thread messages, which only the
        // dispatcher's filter pass sees.
        if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        // Only a WM_HOTKEY without a window belongs to this backend; one addressed to a window
        // goes on to it.
        if (msg->message != WM_HOTKEY || msg->hwnd != nullptr)
            return false;
        // wParam carries the id given to RegisterHotKey; an id not in the table is passed on
        // untouched.
        const auto it = registered.constFind(int(msg->wParam));
        if (it == registered.cend())
            return false;
        // result may be null; when given, it is set to 0 for a handled message.
        if (result)
            *result = 0;
        // Returning true after the signal keeps Qt from dispatching the message further.
        emit owner->pressed(it.value());
        return true;
    }

private:
    WinHotkeyBackend *const owner;
    QHash<int, QKeyCombination> registered;
    int nextId = 1;
};

WinHotkeyBackend::WinHotkeyBackend(QObject *parent)
    : HotkeyBackend(parent), d(std::make_unique<Filter>(this))
{
}

WinHotkeyBackend::~WinHotkeyBackend() = default;

bool WinHotkeyBackend::registerHotkey(QKeyCombination combination)
{
    return d->add(combination);
}

void WinHotkeyBackend::unregisterAll()
{
    d->removeAll();
}
