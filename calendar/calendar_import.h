#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

class COpenProject;
class Session;

// The import dialog without its window: it reads a ".cal" file, previews its holidays and stores
// its text as the project's calendar.
class CalendarImport {
public:
    // Imports into that project's calendar.
    CalendarImport(COpenProject& project, const Session& session)
        : m_project(&project)
        , m_session(&session)
    {
    }

    struct Preview {
        QStringList yearly; // "December, 25"
        QStringList weekly; // "Sunday's - 1,3,weeks"
        QStringList other; // "March, 5, 2002"

        bool operator==(const Preview&) const = default;
    };

    // The text of a file as it will be stored: line ends made "\n", and nullopt when it is not a
    // calendar (no calendar tag first, no section, or a section left open).
    static std::optional<QString> calendarTextOf(const QString& fileText);
    static Preview previewOf(const QString& calendarText);

    // Reads a chosen file. A refused file empties the preview and keeps the text and path of the
    // last accepted one; failures are shown.
    bool openFile(const QString& path);
    // Stores the accepted text; true when the server took it. The working calendar is reloaded
    // then, whatever the user does next.
    bool import();

    const Preview& currentPreview() const { return m_preview; }
    const QString& path() const { return m_path; }
    const QString& text() const { return m_text; }

private:
    COpenProject* m_project;
    const Session* m_session;
    Preview m_preview;
    QString m_path;
    QString m_text;
};

} // namespace dravik
