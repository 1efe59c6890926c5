#include "shell/proj_mgmt_app.h"

#include <QDir>

#include "core/connection_settings_file.h"
#include "core/work_calendar.h"
#include "shell/main_frame.h"

namespace dravik {

namespace {
CProjMgmtApp* g_pApp = nullptr;
}

CProjMgmtApp::CProjMgmtApp() { g_pApp = this; }

CProjMgmtApp::~CProjMgmtApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

CProjMgmtApp* CProjMgmtApp::instance() { return g_pApp; }

bool CProjMgmtApp::InitInstance(const QStringList& arguments)
{
    Q_UNUSED(arguments);
    setWorkFolder(QDir::currentPath());
    QDir().mkpath(dvkFolder());
    auto* frame = new CMainFrame(*this);
    if (!frame->OnCreate()) {
        delete frame;
        return false;
    }
    setMainFrame(frame);
    frame->showMaximized();
    return true;
}

void CProjMgmtApp::ExitInstance()
{
    SaveConnectionSettings(m_szWorkFolder);
    g_workCalendar.Clear();
}

void CProjMgmtApp::AddDocTemplate(int viewKind, std::unique_ptr<CDocTemplate> docTemplate)
{
    for (auto& entry : m_templates)
        if (entry.first == viewKind) {
            entry.second = std::move(docTemplate);
            return;
        }
    m_templates.emplace_back(viewKind, std::move(docTemplate));
}

CDocTemplate* CProjMgmtApp::docTemplate(int viewKind) const
{
    for (const auto& entry : m_templates)
        if (entry.first == viewKind)
            return entry.second.get();
    return nullptr;
}

QList<CDocTemplate*> CProjMgmtApp::docTemplates() const
{
    QList<CDocTemplate*> out;
    for (const auto& entry : m_templates)
        out.append(entry.second.get());
    return out;
}

bool CProjMgmtApp::SaveAllModified()
{
    for (CDocTemplate* t : docTemplates())
        if (!t->saveAllModified())
            return false;
    return true;
}

void CProjMgmtApp::CloseAllDocuments()
{
    for (CDocTemplate* t : docTemplates())
        t->closeAllDocuments();
}

void CProjMgmtApp::ResetReportDocs()
{
    m_pStatusChangeDoc = nullptr;
    m_pTaskReportDoc = nullptr;
}

void CProjMgmtApp::setWorkFolder(const QString& folder)
{
    m_szWorkFolder = folder.isEmpty() ? QStringLiteral("./") : QDir::cleanPath(folder) + QLatin1Char('/');
}

QString CProjMgmtApp::dvkFolder() const { return m_szWorkFolder + QStringLiteral("Dvk"); }

void CProjMgmtApp::OnAppAbout() { }

void CProjMgmtApp::OnTipOfTheDay() { }

void CProjMgmtApp::OnAppExit()
{
    if (m_pMainFrame)
        m_pMainFrame->OnClose();
}

} // namespace dravik
