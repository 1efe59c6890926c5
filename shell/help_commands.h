#pragma once

#include <QString>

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
    static void openWebPage(WebPage page);
    static QString address(WebPage page);
};

} // namespace dravik
