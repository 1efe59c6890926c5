#pragma once

#include <QString>

class QUrl;

namespace dravik {

// The web pages of the Help and Want More menus; their addresses are settings (MakerContact).
enum class WebPage {
    OnlineFaq,
    Product,
    Maker,
    LanguageSupport,
};

// What the Help menu opens: the help file and the local page of frequently asked questions in the
// installation folder, and the web pages. Files the program can't find are reported; a desktop
// that opens nothing for a web address says nothing, as there is nothing the user could change.
class HelpCommands {
public:
    static const QString kHelpFileName; // "Project Management.chm"
    static const QString kFaqPageName; // "dravik.htm"

    // installDir ends with a separator (or is empty: the current folder).
    static void openHelpFile(const QString& installDir);
    // With the associated program; when there is none, the user picks one ("Open with...").
    static void openFaqPage(const QString& installDir);
    // With the desktop's browser; when that fails, however late, with the browser command registered
    // for ".htm" pages; with neither, nothing happens. The commands return at once: what the desktop
    // says is heard later, with the window going on meanwhile.
    static void openWebPage(WebPage page);
    static QString address(WebPage page);
    // The registered browser command made to open an address: cut where its first "%1" (quoted or
    // not) starts, then a blank and the address. Empty when the line would be too long to keep.
    static QString browserCommandLine(const QString& registered, const QString& address);

private:
    static void openWithRegisteredBrowser(const QUrl& url);
};

} // namespace dravik
