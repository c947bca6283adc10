// The typer on X11: XTEST key events to the window with the focus, a
// spare keycode lent to a character the layout lacks and given back once
// typing pauses, when the typer ends, and on a crash as far as can be.

#include "keychooser.h"
#include "typer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>

using typeinto::KeyChooser;
using typeinto::KeyLevels;
using typeinto::Keymap;
using typeinto::KeyChoice;
using typeinto::Keysym;

namespace {

// How long typing pauses before the lent keys are given back: long
// enough for the window typed into to have read the keys it was sent.
constexpr int giveBackAfterMs = 1000;

// What a crash gives back: the keycodes lent and the display, where a
// signal handler reads them without taking a lock.
constexpr int maxLent = 256;
volatile sig_atomic_t lentCount = 0;
int lentCodes[maxLent];
char displayName[256];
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
// own requests, keeps it going.
int ignoreError(Display *, XErrorEvent *)
{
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

private:
    int (*m_previous)(Display *, XErrorEvent *);
};

class X11Typer final : public typeinto::Typer
{
public:
    explicit X11Typer(Display *display)
        : m_display(display)
        , m_root(DefaultRootWindow(display))
        , m_activeWindow(XInternAtom(display, "_NET_ACTIVE_WINDOW", False))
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
    }

    ~X11Typer() override
    {
        giveKeysBack();
        delete m_events;
        XCloseDisplay(m_display);
    }

    int typeCharacters(const QString &characters) override
    {
        const ErrorTrap trap;
        prepare();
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
        if (press.found()) {
            for (int i = 0; i < times; ++i)
                tap(press.keycode, press.shift);
        }
        finish();
        return press.found();
    }

    void giveKeysBack() override
    {
        m_giveBack.stop();
        if (!m_chooser.hasLent())
            return;
        const ErrorTrap trap;
        const std::vector<int> codes = m_chooser.lent();
        giveBackOn(m_display, codes.data(), int(codes.size()));
        m_chooser.givenBack();
        noteLent();
        m_keymapStale = true;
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
        if (shift)
            XTestFakeKeyEvent(m_display, m_shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, keycode, False, CurrentTime);
        if (shift)
            XTestFakeKeyEvent(m_display, m_shift, False, CurrentTime);
        XFlush(m_display);
    }

    void readEvents()
    {
        bool moved = false;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == m_activeWindow)
                moved = true;
            else if (event.type == MappingNotify)
                m_keymapStale = true;
        }
        if (moved)
            focusMoved();
    }

    Display *m_display;
    Window m_root;
    Atom m_activeWindow;
    int m_shift;
    KeyChooser m_chooser;
    bool m_keymapStale = true;
    int m_group = -1;
    QObject m_context;
    QSocketNotifier *m_events = nullptr;
    QTimer m_giveBack;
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
