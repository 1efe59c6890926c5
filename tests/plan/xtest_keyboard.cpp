/*
 * Turns text into key presses on an X server: each character becomes a keysym, then a keycode,
 * then queued press and release events, which a flush sends. Callers check ready() first, since
 * typing and pointer moves use the connection unchecked.
 */
#include "tests/plan/xtest_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

namespace plantest {

namespace {

Display* display(void* d)
{
    return static_cast<Display*>(d);
}

KeySym symbolOf(char16_t ch)
{
    switch (ch) {
    case u'\r':
        return XK_Return;
    case u'\v':
        return XK_Down;
    case u'\x1b':
        return XK_Escape;
    case u' ':
        return XK_space;
    default:
        break;
    }
    // The ASCII test comes first because isalnum is undefined for values beyond unsigned char. 'A'
    // is looked up as "a"; type() adds the Shift.
    if (ch < 0x80 && std::isalnum(int(ch))) {
        const char name[2] = { char(std::tolower(int(ch))), '\0' };
        return XStringToKeysym(name);
    }
    return NoSymbol;
}

} // namespace

XTestKeyboard::XTestKeyboard(const std::string& name)
    : m_display(XOpenDisplay(name.c_str()))
{
}

XTestKeyboard::~XTestKeyboard()
{
    if (m_display)
        XCloseDisplay(display(m_display));
}

bool XTestKeyboard::ready() const
{
    int event = 0, error = 0, major = 0, minor = 0;
    return m_display && XTestQueryExtension(display(m_display), &event, &error, &major, &minor);
}

void XTestKeyboard::movePointer(int x, int y)
{
    Display* d = display(m_display);
    // With None as source window the move is unconditional, and x and y count from the root
    // window's corner.
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XFlush(d);
}

bool XTestKeyboard::type(const std::u16string& text)
{
    Display* d = display(m_display);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (const char16_t ch : text) {
        const KeyCode code = XKeysymToKeycode(d, symbolOf(ch));
        // NoSymbol ends here too, as it has no keycode; events for earlier characters are already
        // queued.
        if (code == 0)
            return false;
        const bool upper = ch < 0x80 && std::isupper(int(ch));
        if (upper)
            XTestFakeKeyEvent(d, shift, True, 0);
        // 'A' gives Shift down, a down, a up, Shift up.
        XTestFakeKeyEvent(d, code, True, 0);
        XTestFakeKeyEvent(d, code, False, 0);
        if (upper)
            XTestFakeKeyEvent(d, shift, False, 0);
    }
    XFlush(d);
    return true;
}

} // namespace plantest
