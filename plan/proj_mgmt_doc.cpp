/*
 * Keeps the document's modified flag in step with the open project's, settles the project's
 * baseline flag for a new document, and passes the save question at closing to the plan view.
 */
#include "plan/proj_mgmt_doc.h"

#include "core/model/open_project.h"
#include "core/session.h"
#include "core/model/user_rights_record.h"
#include "plan/proj_mgmt_view.h"

namespace dravik {

QString CProjMgmtDoc::title(const Session& session)
{
    return QStringLiteral("Plan Task - %1").arg(session.project);
}

CProjMgmtDoc::CProjMgmtDoc(COpenProject& project, QObject* parent)
    : CDocument(parent)
    , m_project(project)
{
    // Copied at the start because the signals below report only later changes; a window opened
    // over an already edited plan must start modified.
    setModifiedFlag(project.isPlanModified());
    connect(this, &CDocument::modifiedChanged, &project, &COpenProject::setPlanModified);
    connect(&project, &COpenProject::modifiedChanged, this, &CDocument::setModifiedFlag);
}

bool CProjMgmtDoc::onNewDocument()
{
    COpenProject& project = m_project;
    project.setBaselineSaved(ReadBaselineFlag());
    if (!project.baselineSaved()) {
        project.setBaselineSaved(HasBaselineProject());
        if (project.baselineSaved())
            WriteBaselineFlag(true);
    }
    return true;
}

bool CProjMgmtDoc::saveModified()
{
    if (!isModified())
        return true;
    for (CView* view : views()) {
        if (auto* plan = qobject_cast<CProjMgmtView*>(view)) {
            plan->setFocus();
            const bool close = plan->QuerySavePlan();
            // A refused close marks the document modified again, whatever the save attempt did to
            // the flag.
            setModifiedFlag(!close);
            return close;
        }
    }
    // Without a plan view there is nobody to ask, so closing goes ahead.
    return true;
}

} // namespace dravik
