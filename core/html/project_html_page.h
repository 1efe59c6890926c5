#pragma once

#include "core/html/html_page.h"

#include <QDateTime>
#include <QString>

namespace dravik {

// A page a window saves as HTML about the session's project (the resource list, the user's tasks):
// the program's header line with the project's name, the page's heading, the project's information
// table (its rows are the page's own), the page's body, then the user and the date. And the last step
// of every such command: the page written where the user chose, and offered for opening.
class ProjectHtmlPage {
public:
    static const QString kCouldNotOpen; // "Could not open the File to save the plan as HTML. ..."

    // Starts the page: the frame with its title, the header line, a rule, the heading, and the
    // project information's title and table, left open for the page's rows.
    static void begin(CHtmlPage& page, const QString& title, const QString& project, const QString& heading);
    // Ends it: a rule, the footer with the user and the date the page was made, and the frame.
    static void end(CHtmlPage& page, const QString& userId, const QDateTime& now);

    // Writes the page to the chosen path, ".htm" added unless it already ends so; a file that can't
    // be written is reported with the reason, and nothing claims it was saved. Then savedQuestion
    // (the path for its %1) offers to open it. False when the page was not written.
    static bool save(const CHtmlPage& page, const QString& chosenPath, const QString& savedQuestion);
};

} // namespace dravik
