#pragma once

#include "exchange/plan_reports.h"
#include "shell/progress_dlg.h"

#include <QString>

class QWidget;

namespace dravik {

// An HTML report as the user waits on it: its progress is up at once, before the first row, and
// offers Cancel; it steps out of the way of what the report then says (a failure, the offer to open
// the file).
class CPlanReportRun {
public:
    CPlanReportRun(QWidget* parent, const QString& path);
    ~CPlanReportRun();

    // The path written, or an empty text when the write failed or was cancelled.
    QString run(PlanReportKind kind, const PlanReportData& data);

    // The window itself, for the program's tests and benchmarks.
    CProgressDlg* dialog() { return &m_window; }

private:
    QString m_path;
    CProgressDlg m_window;
};

} // namespace dravik
