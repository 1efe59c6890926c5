#pragma once

#include <QDialog>

#include <functional>

class QTableWidget;

namespace dravik {

class COpenProject;
class Session;

// "Delete a project": the server's plans of this program, and a button that deletes the selected one.
class CDeleteProjectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 389;

    // closeProjectWindows closes the windows of the logged-in project when that one is deleted.
    // Deleting the project logged in to forgets it.
    CDeleteProjectDlg(
        COpenProject& project, Session& session, std::function<void()> closeProjectWindows, QWidget* parent = nullptr);

    // Reads the list; false (after telling why) when it can't be read, and then the dialog is not shown.
    bool readProjects();
    int run();

    QTableWidget* grid() const { return m_grid; }
    void onDeleteProject();

private:
    QTableWidget* m_grid;
    COpenProject& m_project;
    Session& m_session;
    std::function<void()> m_closeProjectWindows;
};

} // namespace dravik
