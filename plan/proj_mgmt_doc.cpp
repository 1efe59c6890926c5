#include "plan/proj_mgmt_doc.h"

#include "core/open_project.h"
#include "core/session.h"
#include "core/user_rights_record.h"
#include "plan/proj_mgmt_view.h"

namespace dravik {

QString CProjMgmtDoc::Title()
{
    return QStringLiteral("Plan Task - %1").arg(session().project);
}

CProjMgmtDoc::CProjMgmtDoc(QObject* parent)
    : CDocument(parent)
{
    setModifiedFlag(openProject().isPlanModified());
    connect(this, &CDocument::modifiedChanged, &openProject(), &COpenProject::setPlanModified);
    connect(&openProject(), &COpenProject::modifiedChanged, this, &CDocument::setModifiedFlag);
}

bool CProjMgmtDoc::onNewDocument()
{
    COpenProject& project = openProject();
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
            setModifiedFlag(!close);
            return close;
        }
    }
    return true;
}

} // namespace dravik
