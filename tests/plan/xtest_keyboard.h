#pragma once

#include <string>

namespace plantest {

// The keyboard of an X server, driven through its XTest extension: each key is pressed and released
// in the X server as the keyboard would, and the X server decides which window gets it. Kept apart
// from Qt's headers, which X11's macros would break.
class XTestKeyboard {
public:
    explicit XTestKeyboard(const std::string& display);
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    // Connected, with the XTest extension.
    bool ready() const;
    // Puts the pointer at (x, y) of the screen.
    void movePointer(int x, int y);
    // Types the text (Latin-1 letters, digits and blanks; '\r' Return, '\v' Down, '\x1b' Escape, a
    // capital with Shift) as fast as the X server takes it; false naming no key for a character.
    bool type(const std::u16string& text);

private:
    void* m_display;
};

} // namespace plantest
