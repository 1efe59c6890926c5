#pragma once

#include "versions/project_page.h"

#include <QDialog>
#include <QSet>

class QTabWidget;

namespace dravik {

class COpenProject;
class Session;

class CInfoPage;
class CDetailsPage;
class CContPage;

// The Project Details sheet: its Information, Details and Contract pages show the project information and,
// at OK, store into it what changed on the pages the user looked at.
class CProjectAdd : public QDialog {
    Q_OBJECT
public:
    static const QString kDetailsCaption;

    // projects: the server's project list for the Details page's choice; nullopt reads it.
    // The sheet over the project's information, editable as its rights let the session's user.
    CProjectAdd(const QString& caption, COpenProject& project, const Session& session, QWidget* parent = nullptr,
        std::optional<QList<ProjectDetailsRecord>> projects = std::nullopt);

    void setClock(const std::function<QDate()>& today);
    void setAskNote(const CProjectPage::AskNote& ask);

    // OK: the pages shown store into the project's information.
    void OnOK();

    QTabWidget* tabs() const { return m_tabs; }
    CInfoPage* infoPage() const { return m_info; }
    CDetailsPage* detailsPage() const { return m_details; }
    CContPage* contractPage() const { return m_contract; }

private:
    CProjectInfo& m_projectInfo;
    QTabWidget* m_tabs;
    CInfoPage* m_info;
    CDetailsPage* m_details;
    CContPage* m_contract;
    QSet<int> m_shown;
};

} // namespace dravik
