#pragma once

#include <QString>

#include "wizard/wizard_pages.h"

namespace dravik {
class CProjMgmtApp;
class Session;
class WindowContext;
} // namespace dravik

namespace dravik::wizard {

// The new-project wizard's five pages on their host, in their order.
class CNewProjectWizardDlg : public CWizardHostDlg {
    Q_OBJECT
public:
    CNewProjectWizardDlg(const WizardDialogs& dialogs, Session& session, QWidget* parent = nullptr);

    CProjectInfoPage& infoPage() { return m_info; }
    CProjectSchedulePage& schedulePage() { return m_schedule; }
    CProjectResourcesPage& resourcesPage() { return m_resources; }
    CProjectTasksPage& tasksPage() { return m_tasks; }
    CWizardRisksPage& risksPage() { return m_risks; }

private:
    CProjectInfoPage m_info;
    CProjectSchedulePage m_schedule;
    CProjectResourcesPage m_resources;
    CProjectTasksPage m_tasks;
    CWizardRisksPage m_risks;
};

// File > Add a New Project (and the administrator's start without a project): the configuration
// file check, the wizard, and the offer to log in to the new project.
void runNewProject(CProjMgmtApp& app, WindowContext& context, const WizardDialogs& dialogs);

// Registers the command; dialogs are those the wizard borrows from other windows.
void registerWizardCommands(CProjMgmtApp& app, WindowContext& context, WizardDialogs dialogs);

} // namespace dravik::wizard
