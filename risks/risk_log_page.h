#pragma once

#include "core/html/html_page.h"
#include "core/text/risk_text.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace dravik {

class Session;

// The risk log saved as an HTML page: a block per event with its date, risks, impact on schedule
// and cost and a table of the changed tasks, then the number of events.
class RiskLogPage {
public:
    static const QString kNoEvents;
    static const QString kCouldNotOpen;
    static const QString kSaved; // %1: the path

    static CHtmlPage build(
        const QList<RiskLogEvent>& events, const QString& project, const QString& user, const QDate& today);

    // Reads the log, asks for the file (choosePath gets the default name and gives the path, empty
    // when cancelled), writes the page and tells the user what came of it.
    static void write(const std::function<QString(const QString& defaultName)>& choosePath, const Session& session);
    // ".htm" is added to a path that does not end with it.
    static QString withExtension(const QString& path);
};

} // namespace dravik
