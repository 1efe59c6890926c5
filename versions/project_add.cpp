#include "versions/project_add.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/open_project.h"
#include "core/model/project_info_record.h"
#include "core/session.h"
#include "core/text/project_info_text.h"
#include "core/prompt.h"
#include "core/server/server_call.h"
#include "shell/dialog_buttons.h"
#include "versions/contract_page.h"
#include "versions/details_page.h"
#include "versions/info_page.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dravik {

namespace {

std::optional<QList<ProjectDetailsRecord>> readProjects()
{
    QList<ProjectDetailsRecord> projects;
    int count = 0;
    // Without the list the choice offers "None Selected" alone.
    if (!CServerCall().ListProjects(projects, count))
        return std::nullopt;
    return projects;
}

} // namespace

const QString CProjectAdd::kDetailsCaption = QStringLiteral("Project Details");

CProjectAdd::CProjectAdd(const QString& caption, COpenProject& project, const Session& session, QWidget* parent,
    std::optional<QList<ProjectDetailsRecord>> projects)
    : QDialog(parent)
    , m_projectInfo(project.projectInfo())
{
    setWindowTitle(caption);
    const bool mayEdit = ProjectDetailsRules::mayEdit(session.userRole, project.userRights());
    if (!projects)
        projects = readProjects();
    m_info = new CInfoPage(m_projectInfo, mayEdit, this);
    m_details = new CDetailsPage(m_projectInfo, mayEdit, projects, this);
    m_contract = new CContPage(m_projectInfo, mayEdit, this);

    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // The sheet opens in its page's first field, not on the tabs; Ctrl+Tab still turns the pages.
    m_tabs->tabBar()->setFocusPolicy(Qt::ClickFocus);
    m_tabs->addTab(m_info, QStringLiteral("Information"));
    m_tabs->addTab(m_details, QStringLiteral("Details"));
    m_tabs->addTab(m_contract, QStringLiteral("Contract"));
    layout->addWidget(m_tabs);
    layout->addWidget(new DialogButtons(this, {}, [this] { OnOK(); }));

    m_shown.insert(0);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { m_shown.insert(index); });
}

void CProjectAdd::setClock(const std::function<QDate()>& today)
{
    for (CProjectPage* page : { static_cast<CProjectPage*>(m_info), static_cast<CProjectPage*>(m_details),
             static_cast<CProjectPage*>(m_contract) })
        page->setClock(today);
}

void CProjectAdd::setAskNote(const CProjectPage::AskNote& ask)
{
    for (CProjectPage* page : { static_cast<CProjectPage*>(m_info), static_cast<CProjectPage*>(m_details),
             static_cast<CProjectPage*>(m_contract) })
        page->setAskNote(ask);
}

void CProjectAdd::OnOK()
{
    // What the project-information text can't carry is refused before anything is stored; the pages
    // keep what was typed.
    CProjectInfo candidate = m_projectInfo;
    for (int index : m_shown)
        if (auto* page = qobject_cast<CProjectPage*>(m_tabs->widget(index)))
            page->store(candidate);
    if (const auto fault = ProjectInfoText::fault(candidate)) {
        showMessage(fault->message(), PromptIcon::Information);
        return;
    }
    // Asked here, where the texts can still be edited; the sheet is the one way they are typed.
    CodePageCheck check;
    addProjectInfoTexts(check, candidate);
    const std::optional<CodePageConsent> consent = check.ask();
    if (!consent)
        return;
    const CodePageConsentScope agreed(*consent);
    // A page never looked at changes nothing.
    for (int index : m_shown)
        if (auto* page = qobject_cast<CProjectPage*>(m_tabs->widget(index)))
            page->store(m_projectInfo);
    // What the sheet shows next is what the server keeps, so nothing is asked about twice.
    keepStoredForm(m_projectInfo);
    accept();
}

} // namespace dravik
