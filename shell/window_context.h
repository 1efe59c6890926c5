#pragma once

#include "core/model/open_project.h"
#include "core/model/plan_rights.h"
#include "core/session.h"
#include "core/model/task_model.h"
#include "shell/status_text.h"
#include "shell/toolbar_choices.h"

class QWidget;

namespace dravik {

class WindowServices;

// What a window family is handed when the program registers it: the toolbar choices, the status bar
// text, the main frame's window services, the session, the open project and the one task model over
// it. The services come and go with the main frame; until it is up (and in a test without one) they
// are null.
class WindowContext {
public:
    WindowContext(COpenProject& project, Session& session, CTaskModel& taskModel);
    // Over the program's session and task model.
    explicit WindowContext(COpenProject& project);
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    CToolBarChoices& choices() { return m_choices; }
    CStatusText& status() { return m_status; }
    COpenProject& project() const { return m_project; }
    // The open project's task list and working calendar, as its windows share them.
    CTaskList& taskList() const { return m_project.taskList(); }
    CWorkCalendar& workCalendar() const { return m_project.workCalendar(); }
    CProjectInfo& projectInfo() const { return m_project.projectInfo(); }
    Session& session() const { return m_session; }
    // The model every window's grid reads the plan through.
    CTaskModel& taskModel() const { return m_taskModel; }
    // Whether this user may change this project's plan now.
    bool mayChangePlan() const { return planChangeAllowed(m_session, m_project); }
    WindowServices* services() const { return m_services; }
    // The window dialogs open over; null without a main frame.
    QWidget* dialogParent() const;

    // The main frame, when it is up; null when it goes.
    void setServices(WindowServices* services) { m_services = services; }

private:
    COpenProject& m_project;
    Session& m_session;
    CTaskModel& m_taskModel;
    CToolBarChoices m_choices;
    CStatusText m_status;
    WindowServices* m_services = nullptr;
};

} // namespace dravik
