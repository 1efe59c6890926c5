/*
 * Exports in two steps under one progress window: the rows are made on the calling thread, then a
 * second thread writes the file while a local event loop keeps the window alive. The threads share
 * only atomics while both run; the result and reason are read after the join.
 */
#include "exchange/plan_export_run.h"

#include "core/model/task_list.h"
#include "exchange/plan_export.h"
#include "platform/workbook/workbook_writer.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

namespace dravik {

CPlanExportRun::CPlanExportRun(QWidget* parent, QString path)
    : m_path(std::move(path))
    , m_window(parent, CProgressDlg::Form::Cancellable)
{
    m_window.setWindowTitle(QStringLiteral("Export To Excel"));
    m_window.m_strCaption = QStringLiteral("Exporting the plan to %1").arg(m_path);
}

CPlanExportRun::~CPlanExportRun() = default;

CPlanExportRun::Outcome CPlanExportRun::run(const CTaskList& tasks, QString* error)
{
    // The bar runs through the tasks twice: once as their rows are made, once as they are written.
    const int count = int(tasks.count());
    // The extra step matches the heading row: 10 tasks make 11 sheet rows, so the total is 21.
    const auto show = [&](int position) { m_window.step(position, 2 * count + 1); };

    workbook::Sheet sheet;
    const bool made = CPlanExport::fill(sheet, tasks, [&](int task) {
        show(task);
        return !m_window.wasCanceled();
    });
    // Nothing has been written yet, so a cancel here has no file to deal with.
    if (!made) {
        m_window.hide();
        return Outcome::Cancelled;
    }

    // The sheet is the writer's alone from here: the plan can change while it is written.
    std::atomic<int> written{ 0 };
    std::atomic<bool> stop{ false };
    std::atomic<bool> done{ false };
    bool ok = false;
    QString reason;
    QEventLoop loop;
    std::thread writer([&] {
        ok = workbook::writeWorkbook(
            m_path, sheet,
            [&](int rows) {
                written = rows;
                return !stop;
            },
            &reason);
        done = true;
        // Queued, so that quit runs on the loop's own thread; if it is posted just before exec
        // starts, exec still receives it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer tick;
    tick.setInterval(int(CProgressDlg::kPaintIntervalMs));
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] { show(count + written); });
    // Only raises the flag: the loop runs on until the writer sees it at its next row report and
    // ends.
    QObject::connect(&m_window, &CProgressDlg::canceled, &loop, [&] { stop = true; });
    tick.start();
    // Skips the loop when the writer has already finished.
    if (!done)
        loop.exec();
    // The writer uses this function's locals by reference, so it must end before any return; the
    // join also makes ok and reason readable here.
    writer.join();
    tick.stop();
    m_window.hide();
    if (ok)
        return Outcome::Written;
    // A cancel that came too late still counts as Written above, and a failure with a reason is
    // reported even after a cancel.
    if (stop && reason.isEmpty())
        return Outcome::Cancelled;
    if (error)
        *error = reason;
    return Outcome::Failed;
}

} // namespace dravik
