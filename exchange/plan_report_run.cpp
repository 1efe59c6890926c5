#include "exchange/plan_report_run.h"

#include "core/prompt.h"

namespace dravik {

CPlanReportRun::CPlanReportRun(QWidget* parent, const QString& path)
    : m_path(path)
    , m_window(parent, CProgressDlg::Form::Cancellable)
{
    m_window.setWindowTitle(QStringLiteral("Save as HTML"));
    m_window.m_strCaption = QStringLiteral("Writing %1").arg(CPlanReports::withHtmExtension(m_path));
}

CPlanReportRun::~CPlanReportRun() = default;

QString CPlanReportRun::run(PlanReportKind kind, const PlanReportData& data)
{
    // A large plan's report takes seconds: the window is up before the work, not once it has lasted.
    m_window.showNow();
    // Hidden, the window is over for good: nothing of it comes back over the report's last word.
    const PromptAside aside([this] { m_window.hide(); }, {});
    const QString written = CPlanReports::save(
        kind, m_path, data, [this](qsizetype done, qsizetype of) { return m_window.step(int(done), int(of)); });
    m_window.hide();
    return written;
}

} // namespace dravik
