#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dravik {

// The risk-log events this user's saves on this machine have not seen written yet, kept in the user's
// data folder until they are: an event is kept before its append is tried, and given up only once the
// log holds it. Each event is a file of its own, so two programs of the user keeping one at the same
// moment never write over each other; the files' names keep the order the events were kept in.
//
// A file holds the server, port, project and user it was kept for (percent-encoded "name=value" lines),
// a blank line, then the event as the log holds it, in UTF-8.
class PendingRiskLogEvents {
public:
    // Whose events: the server, project and user they are appended for.
    struct Place {
        QString host;
        int port = 0;
        QString project;
        QString userId;

        friend bool operator==(const Place&, const Place&) = default;
    };

    struct Event {
        QString path; // the file it is kept in
        QString text; // "<RISK>\n" .. "<ENDRISK>\n", as appended to the log
    };

    // The events read back at most: the oldest this many, in order; the rest wait for a later turn.
    static constexpr int kMostRead = 1000;

    explicit PendingRiskLogEvents(Place place, QString folder = defaultFolder());
    // The session's server, project and user, in the user's data folder.
    static PendingRiskLogEvents ofSession();

    // The private folder the events are kept in; empty when there is none that is safe to use (it is
    // created owner-only, and never taken through a link or from another owner).
    static QString defaultFolder();

    // Keeps an event after the ones kept before it; nullopt when it could not be kept (no safe folder,
    // the disk full).
    std::optional<Event> keep(const QString& eventText) const;
    // The events kept for this place, oldest first; a file that is not a whole event of this place is
    // left alone.
    QList<Event> events() const;
    // The event is written: it is kept no longer.
    static void drop(const Event& event);

    // The file's text, and the place and event it holds; nullopt for a text that is not one whole event.
    static QString format(const Place& place, const QString& eventText);
    struct Parsed {
        Place place;
        QString eventText;
    };
    static std::optional<Parsed> parse(const QString& text);

private:
    // The start of the names of this place's files.
    QString namePrefix() const;

    Place m_place;
    QString m_folder;
};

} // namespace dravik
