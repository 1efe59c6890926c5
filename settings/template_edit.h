#pragma once

#include <QString>

#include <optional>

namespace dravik {

class Session;

// Options > Templates: the project's three templates as the server keeps them. The user edits the
// response template; the report and review templates go back exactly as they were read.
class TemplateEdit {
public:
    struct Templates {
        QString report;
        QString response;
        QString review;
    };

    // nullopt when the read failed; the user has been told that the templates could not be read, and why.
    static std::optional<Templates> read(const Session& session);
    // Sends read's report and review templates with the edited response, each merged with what the
    // server holds now (read is what the window read; a template both sides changed is asked
    // about, the server's by default). Once the server took
    // them, the working copies "resp.tpt" and "revw.tpt" in dvkFolder are written as the login
    // writes them; a refusal is told and writes no file. A response with characters the server's
    // code page lacks is named first; going back sends nothing and sets declined, as does a save
    // refused because another user was updating the project (the save told who) or stopped after its
    // questions kept meeting other sessions' saves. A refusal names the session's server.
    static bool write(const Templates& read, const QString& editedResponse, const QString& dvkFolder,
        const Session& session, bool* declined = nullptr);
};

} // namespace dravik
