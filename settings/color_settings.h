#pragma once

#include <QString>

#include <array>

namespace dravik {

// The chart colours of the profile section "ColorList", kept as COLORREF integers (red in the low
// byte, then green, then blue) so that a profile another installation wrote reads the same. The
// three task-list colours belong to the main frame and are not among them.
class ColorSettings {
public:
    struct Entry {
        int buttonId;
        const char* label;
        const char* key;
        int defaultColorRef;
    };
    static const std::array<Entry, 10> kEntries;

    static int read(const Entry& entry);
    static void write(const Entry& entry, int colorRef);

    static int colorRef(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
    static int red(int colorRef) { return colorRef & 0xff; }
    static int green(int colorRef) { return (colorRef >> 8) & 0xff; }
    static int blue(int colorRef) { return (colorRef >> 16) & 0xff; }
};

} // namespace dravik
