#pragma once

#include "shell/document_template.h"

#include <QString>

namespace dravik {

class COpenProject;
class Session;

// The plan's document: it keeps no file, the plan lives in the program's task list. It decides at its
// creation whether a baseline version exists, and asks the plan view whether to save when a modified
// plan closes. Its modified flag is the open project's: an edit made in any window over the plan marks
// it, and a save clears it for them all.
class CProjMgmtDoc : public CDocument {
    Q_OBJECT
public:
    explicit CProjMgmtDoc(COpenProject& project, QObject* parent = nullptr);

    // "Plan Task - <project>", whatever title it is given.
    static QString title(const Session& session);

    // The baseline flag of the project: from its calendar record, or, when that says none, from
    // whether the server holds a baseline version (which is then stored).
    bool onNewDocument() override;
    // Not modified: close. Modified: the plan view's save question decides; true lets the window
    // close, false keeps it open and modified.
    bool saveModified() override;

private:
    COpenProject& m_project;
};

} // namespace dravik
