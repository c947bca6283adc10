// The typer on X11: XTEST key events to the window with the focus, a
// spare keycode lent to a character the layout lacks and given back once
// typing pauses, when the typer ends, and on a crash as far as can be;
// the scanning switches grabbed on the root window while taken.

#include "keychooser.h"
#include "keygrabs.h"
#include "typer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

using typeinto::KeyChooser;
using typeinto::KeyGrab;
using typeinto::KeyLevels;
using typeinto::Keymap;
using typeinto::KeyChoice;
using typeinto::Keysym;

namespace {

// How long typing pauses before the lent keys are given back: long
// enough for the window typed into to have read the keys it was sent.
constexpr int giveBackAfterMs = 1000;

// How often a switch held down is looked at, in case its release went
// astray: what it typed waits for the release.
constexpr int heldCheckMs = 100;

// What a crash gives back: the keycodes lent and the display, where a
// signal handler reads them without taking a lock; the connection that
// holds the grabs, whose end gives them back at once.
constexpr int maxLent = 256;
volatile sig_atomic_t lentCount = 0;
int lentCodes[maxLent];
char displayName[256];
volatile sig_atomic_t grabbingConnection = -1;
constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGHUP, SIGINT, SIGQUIT};
struct sigaction previousActions[std::size(fatalSignals)];
bool handlersInstalled = false;

void giveBackOn(Display *display, const int *codes, int count)
{
    KeySym none = NoSymbol;
    for (int i = 0; i < count; ++i)
        XChangeKeyboardMapping(display, codes[i], 1, &none, 1);
    XSync(display, False);
}

// The program is ending badly: its lent keys are given back through a
// connection of their own (the program's may be mid-request), then the
// signal does what it did before. An alarm ends a handler that hangs.
void giveBackAndEnd(int signal)
{
    alarm(2);
    // The server lets the grabs go with the connection, here rather than
    // once the process is gone (a core dump may take a while).
    if (grabbingConnection >= 0) {
        shutdown(grabbingConnection, SHUT_RDWR);
        grabbingConnection = -1;
    }
    if (lentCount > 0) {
        if (Display *display = XOpenDisplay(displayName)) {
            giveBackOn(display, lentCodes, lentCount);
            XCloseDisplay(display);
        }
        lentCount = 0;
    }
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        if (fatalSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    }
    raise(signal);
}

void installHandlers()
{
    if (handlersInstalled)
        return;
    handlersInstalled = true;
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) {
        struct sigaction action = {};
        action.sa_handler = giveBackAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        sigaction(fatalSignals[i], &action, &previousActions[i]);
        // A signal the program ignored stays ignored.
        if (previousActions[i].sa_handler == SIG_IGN)
            sigaction(fatalSignals[i], &previousActions[i], nullptr);
    }
}

// Xlib's default error handler ends the program: ours, only around our
// own requests, keeps it going and counts what failed.
int trappedErrors = 0;
int ignoreError(Display *, XErrorEvent *)
{
    ++trappedErrors;
    return 0;
}
class ErrorTrap
{
public:
    ErrorTrap()
        : m_previous(XSetErrorHandler(ignoreError))
    {
    }
    ~ErrorTrap() { XSetErrorHandler(m_previous); }
    // Whether the requests sent since `before` all went through.
    static bool noneSince(Display *display, int before)
    {
        XSync(display, False);
        return trappedErrors == before;
    }

private:
    int (*m_previous)(Display *, XErrorEvent *);
};

// The modifier Num Lock is in the keyboard's map now (0: none).
unsigned numLockModifier(Display *display)
{
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap *map = XGetModifierMapping(display);
    unsigned modifier = 0;
    if (map && numLock != 0) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i) {
            if (map->modifiermap[i] == numLock)
                modifier = 1u << (i / map->max_keypermod);
        }
    }
    if (map)
        XFreeModifiermap(map);
    // Shift and Caps Lock are never Num Lock.
    return modifier > typeinto::modifiers::capsLock ? modifier : 0;
}

class X11Typer final : public typeinto::Typer
{
public:
    explicit X11Typer(Display *display)
        : m_display(display)
        , m_root(DefaultRootWindow(display))
        , m_activeWindow(XInternAtom(display, "_NET_ACTIVE_WINDOW", False))
        , m_windowPid(XInternAtom(display, "_NET_WM_PID", False))
        , m_shift(XKeysymToKeycode(display, XK_Shift_L))
    {
        std::strncpy(displayName, DisplayString(display), sizeof displayName - 1);
        // The window manager names the active window on the root: a change
        // there is the focus moving.
        XSelectInput(display, m_root, PropertyChangeMask);
        XFlush(display);
        m_events = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, &m_context);
        QObject::connect(m_events, &QSocketNotifier::activated, &m_context, [this] { readEvents(); });
        m_giveBack.setSingleShot(true);
        m_giveBack.setInterval(giveBackAfterMs);
        QObject::connect(&m_giveBack, &QTimer::timeout, &m_context, [this] { giveKeysBack(); });
        m_heldCheck.setInterval(heldCheckMs);
        QObject::connect(&m_heldCheck, &QTimer::timeout, &m_context, [this] { checkHeld(); });
        // A switch held down repeats as presses alone, its release coming
        // once: a press while it is down is a repeat.
        Bool detectable = False;
        XkbSetDetectableAutoRepeat(display, True, &detectable);
    }

    ~X11Typer() override
    {
        // Nothing is told any more: the program may be ending.
        onFocusMoved({});
        onKeyTaken({});
        {
            const ErrorTrap trap;
            takeKeys({}); // what waits for a switch goes first
            giveBack();
        }
        delete m_events;
        XCloseDisplay(m_display);
    }

    int typeCharacters(const QString &characters) override
    {
        const ErrorTrap trap;
        prepare();
        if (mustWait()) {
            m_waiting.push_back({characters, typeinto::noSymbol, 0});
            const std::u32string each = characters.toStdU32String();
            return int(std::count_if(each.begin(), each.end(), [this](char32_t c) { return !m_chooser.canType(c); }));
        }
        int missing = 0;
        {
            const CapsLockOff capsOff(m_display);
            for (const char32_t character : characters.toUcs4()) {
                const KeyChoice press = m_chooser.choose(character);
                if (!press.found()) {
                    ++missing;
                    continue;
                }
                if (press.lend)
                    lend(press.keycode, *press.lend);
                tap(press.keycode, press.shift);
            }
        }
        finish();
        return missing;
    }

    bool pressKey(Keysym keysym, int times) override
    {
        const ErrorTrap trap;
        prepare();
        const KeyChoice press = m_chooser.chooseKeysym(keysym);
        if (press.found() && mustWait()) {
            m_waiting.push_back({QString(), keysym, times});
            return true;
        }
        if (press.found()) {
            for (int i = 0; i < times; ++i)
                tap(press.keycode, press.shift);
        }
        finish();
        return press.found();
    }

    void giveKeysBack() override
    {
        const ErrorTrap trap;
        giveBack();
        readEvents();
    }

    quint64 activeWindowElsewhere() override
    {
        const ErrorTrap trap;
        const Window active = Window(cardinalOf(m_root, m_activeWindow, XA_WINDOW));
        if (active == None)
            return 0;
        // Gone (its property cannot be read), or this program's own.
        const int before = trappedErrors;
        const unsigned long pid = cardinalOf(active, m_windowPid, XA_CARDINAL);
        return trappedErrors != before || pid == static_cast<unsigned long>(getpid()) ? 0 : active;
    }

    void activate(quint64 window) override
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(window);
        event.xclient.message_type = m_activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: the user asked for it
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_display);
    }

    bool takeKeys(const std::vector<std::vector<Keysym>> &keys) override
    {
        const ErrorTrap trap;
        m_taken = keys;
        if (keys.empty()) {
            ungrab(m_grabs);
            // What the server sent before it let go is still a switch's.
            readEvents();
            m_grabs.clear();
            noteGrabs();
            // A switch held now is let go of: what waits for it goes.
            if (!m_held.empty())
                XUngrabKeyboard(m_display, CurrentTime);
            m_held.clear();
            sendWaiting();
            return true;
        }
        m_grabsStale = false;
        prepare();
        return grab();
    }

    quint64 focusedWindow() override
    {
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(m_display, &focus, &revertTo);
        readEvents();
        return focus;
    }

private:
    // Caps Lock left on would turn the letters' case: off while typing.
    class CapsLockOff
    {
    public:
        explicit CapsLockOff(Display *display)
            : m_display(display)
        {
            XkbStateRec state = {};
            XkbGetState(display, XkbUseCoreKbd, &state);
            m_wasOn = state.locked_mods & LockMask;
            if (m_wasOn)
                XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
        }
        ~CapsLockOff()
        {
            if (m_wasOn)
                XkbLockModifiers(m_display, XkbUseCoreKbd, LockMask, LockMask);
        }

    private:
        Display *m_display;
        bool m_wasOn = false;
    };

    void prepare()
    {
        readEvents();
        XkbStateRec state = {};
        XkbGetState(m_display, XkbUseCoreKbd, &state);
        if (m_keymapStale || state.group != m_group) {
            m_group = state.group;
            readKeymap();
        }
        if (m_grabsStale && !m_taken.empty())
            grab();
    }

    // A 32-bit property's first value, 0 where the window has none (or is
    // gone: the caller traps the error).
    unsigned long cardinalOf(Window window, Atom property, Atom type)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        unsigned long value = 0;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, type, &actualType, &format, &count, &after,
                               &data)
                == Success
            && data && format == 32 && count == 1)
            value = *reinterpret_cast<unsigned long *>(data);
        if (data)
            XFree(data);
        return value;
    }

    // Keys sent while a switch is held would come back to this program
    // (the grab has the keyboard until the switch is released): they wait,
    // and so does what comes after them.
    bool mustWait() const { return !m_held.empty() || !m_waiting.empty(); }

    void giveBack()
    {
        m_giveBack.stop();
        if (!m_chooser.hasLent())
            return;
        const std::vector<int> codes = m_chooser.lent();
        giveBackOn(m_display, codes.data(), int(codes.size()));
        m_chooser.givenBack();
        noteLent();
        m_keymapStale = true;
    }

    // The grabs the taken keys need in the keymap as it is now; those
    // already made stay. False where another program grabbed one first.
    bool grab()
    {
        m_grabsStale = false;
        std::vector<std::pair<KeyGrab, int>> wanted;
        const unsigned numLock = numLockModifier(m_display);
        for (std::size_t i = 0; i < m_taken.size(); ++i) {
            for (const KeyGrab &grab : typeinto::grabsFor(m_taken[i], m_chooser.keymap(), numLock))
                wanted.emplace_back(grab, int(i));
        }
        std::vector<std::pair<KeyGrab, int>> gone;
        for (const auto &made : m_grabs) {
            if (std::find(wanted.begin(), wanted.end(), made) == wanted.end())
                gone.push_back(made);
        }
        ungrab(gone);
        readEvents();
        std::erase_if(m_grabs, [&gone](const auto &made) { return std::find(gone.begin(), gone.end(), made) != gone.end(); });
        bool all = true;
        for (const auto &grab : wanted) {
            if (std::find(m_grabs.begin(), m_grabs.end(), grab) != m_grabs.end())
                continue;
            const int before = trappedErrors;
            XGrabKey(m_display, grab.first.keycode, grab.first.modifiers, m_root, False, GrabModeAsync, GrabModeAsync);
            if (ErrorTrap::noneSince(m_display, before))
                m_grabs.push_back(grab);
            else
                all = false;
        }
        noteGrabs();
        installHandlers();
        readEvents();
        return all;
    }

    void ungrab(const std::vector<std::pair<KeyGrab, int>> &grabs)
    {
        for (const auto &[grab, which] : grabs)
            XUngrabKey(m_display, grab.keycode, grab.modifiers, m_root);
        if (!grabs.empty())
            XSync(m_display, False);
    }

    // The crash handler's copy of the connection that holds the grabs.
    void noteGrabs() { grabbingConnection = m_grabs.empty() ? -1 : ConnectionNumber(m_display); }

    std::vector<KeyGrab> grabsOf(int keycode) const
    {
        std::vector<KeyGrab> grabs;
        for (const auto &[grab, which] : m_grabs) {
            if (grab.keycode == keycode)
                grabs.push_back(grab);
        }
        return grabs;
    }

    void switchPressed(int keycode)
    {
        // A repeat while held, or a key of no switch (the grab has the
        // whole keyboard while one is held): not a switch press.
        const auto taken = std::find_if(m_grabs.begin(), m_grabs.end(),
                                        [keycode](const auto &made) { return made.first.keycode == keycode; });
        if (taken == m_grabs.end() || !m_held.insert(keycode).second)
            return;
        m_heldCheck.start();
        const int which = taken->second;
        // Told on the event loop: what it sets going types, and this runs
        // inside the typer.
        QMetaObject::invokeMethod(&m_context, [this, which] { keyTaken(which); }, Qt::QueuedConnection);
    }

    void switchReleased(int keycode)
    {
        if (m_held.erase(keycode) == 0 || !m_held.empty())
            return;
        m_heldCheck.stop();
        if (!m_waiting.empty())
            QMetaObject::invokeMethod(&m_context, [this] { sendWaiting(); }, Qt::QueuedConnection);
    }

    // A switch's release this program did not see (another grab took the
    // keyboard meanwhile): it is up, by the keyboard's state.
    void checkHeld()
    {
        char keys[32] = {};
        XQueryKeymap(m_display, keys);
        std::erase_if(m_held, [&keys](int keycode) { return !(keys[keycode / 8] & (1 << (keycode % 8))); });
        readEvents();
        if (m_held.empty()) {
            m_heldCheck.stop();
            sendWaiting();
        }
    }

    void sendWaiting()
    {
        if (!m_held.empty())
            return;
        std::vector<Waiting> waiting;
        waiting.swap(m_waiting);
        for (const Waiting &each : waiting) {
            if (!each.characters.isEmpty())
                typeCharacters(each.characters);
            else
                pressKey(each.keysym, each.times);
        }
    }

    void finish()
    {
        XSync(m_display, False);
        readEvents();
        if (m_chooser.hasLent())
            m_giveBack.start();
    }

    void readKeymap()
    {
        m_keymapStale = false;
        XkbDescPtr xkb = XkbGetMap(m_display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        if (!xkb)
            return;
        Keymap map;
        map.minKeycode = xkb->min_key_code;
        for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
            KeyLevels levels;
            unsigned int used = 0;
            KeySym keysym = NoSymbol;
            if (XkbTranslateKeyCode(xkb, KeyCode(keycode), XkbBuildCoreState(0, m_group), &used, &keysym))
                levels.plain = Keysym(keysym);
            keysym = NoSymbol;
            if (XkbTranslateKeyCode(xkb, KeyCode(keycode), XkbBuildCoreState(ShiftMask, m_group), &used, &keysym))
                levels.shifted = Keysym(keysym);
            map.keys.push_back(levels);
            if (XkbKeyNumSyms(xkb, keycode) == 0)
                map.spare.push_back(keycode);
        }
        XkbFreeKeyboard(xkb, 0, True);
        m_chooser.setKeymap(std::move(map));
    }

    void lend(int keycode, const KeyLevels &levels)
    {
        installHandlers();
        noteLent();
        KeySym keysyms[2] = {levels.plain, levels.shifted};
        XChangeKeyboardMapping(m_display, keycode, 2, keysyms, 1);
        // The window typed into reads the new mapping before the key.
        XSync(m_display, False);
    }

    // The crash handler's copy of what is lent.
    void noteLent()
    {
        const std::vector<int> codes = m_chooser.lent();
        lentCount = 0;
        const int count = std::min(int(codes.size()), maxLent);
        std::copy(codes.begin(), codes.begin() + count, lentCodes);
        lentCount = count;
    }

    void tap(int keycode, bool shift)
    {
        // A switch's own key (Space, Enter) let go of for its one press:
        // the server takes the requests in turn, so the press reaches the
        // window in front and the grab is back before anything else.
        const std::vector<KeyGrab> grabbed = grabsOf(keycode);
        for (const KeyGrab &grab : grabbed)
            XUngrabKey(m_display, grab.keycode, grab.modifiers, m_root);
        if (shift)
            XTestFakeKeyEvent(m_display, m_shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, m_shift, False, CurrentTime);
        for (const KeyGrab &grab : grabbed)
            XGrabKey(m_display, grab.keycode, grab.modifiers, m_root, False, GrabModeAsync, GrabModeAsync);
        XFlush(m_display);
    }

    void readEvents()
    {
        bool moved = false;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == m_activeWindow) {
                moved = true;
            } else if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                m_keymapStale = true;
                m_grabsStale = true;
            } else if (event.type == KeyPress) {
                switchPressed(int(event.xkey.keycode));
            } else if (event.type == KeyRelease) {
                switchReleased(int(event.xkey.keycode));
            }
        }
        if (moved)
            focusMoved();
    }

    Display *m_display;
    Window m_root;
    Atom m_activeWindow;
    Atom m_windowPid;
    int m_shift;
    KeyChooser m_chooser;
    bool m_keymapStale = true;
    int m_group = -1;
    // What was sent while a switch was held, to send once it is released.
    struct Waiting {
        QString characters; // else a key, `times` over
        Keysym keysym;
        int times;
    };

    std::vector<std::vector<Keysym>> m_taken;
    std::vector<std::pair<KeyGrab, int>> m_grabs; // and which of m_taken
    bool m_grabsStale = false;
    std::set<int> m_held; // switches' keycodes down now
    std::vector<Waiting> m_waiting;
    QObject m_context;
    QSocketNotifier *m_events = nullptr;
    QTimer m_giveBack;
    QTimer m_heldCheck;
};

} // namespace

extern "C" Q_DECL_EXPORT typeinto::Typer *pellavine_make_typer(QString *whyNot)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        *whyNot = QStringLiteral("The X display cannot be reached.");
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    int opcode = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        *whyNot = QStringLiteral("The X server has no XTEST extension, through which keys are sent to other windows.");
    } else if (!XkbQueryExtension(display, &opcode, &event, &error, &xkbMajor, &xkbMinor)) {
        *whyNot = QStringLiteral("The X server has no XKEYBOARD extension.");
    } else if (XKeysymToKeycode(display, XK_Shift_L) == 0) {
        *whyNot = QStringLiteral("The keyboard has no Shift key.");
    } else {
        return new X11Typer(display);
    }
    XCloseDisplay(display);
    return nullptr;
}
