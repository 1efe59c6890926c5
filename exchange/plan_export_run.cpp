#include "exchange/plan_export_run.h"

#include "core/task_list.h"
#include "exchange/plan_export.h"
#include "platform/workbook/workbook_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace dravik {

CPlanExportRun::CPlanExportRun(QWidget* parent, QString path)
    : m_path(std::move(path))
    , m_dialog(std::make_unique<QProgressDialog>(parent))
{
    m_dialog->setWindowTitle(QStringLiteral("Export To Excel"));
    m_dialog->setLabelText(QStringLiteral("Exporting the plan to %1").arg(m_path));
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // Escape and the title bar's close button cancel as Cancel does.
    QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(), &QProgressDialog::cancel);
}

CPlanExportRun::~CPlanExportRun() = default;

CPlanExportRun::Outcome CPlanExportRun::Run(const CTaskList& tasks, QString* error)
{
    // The bar runs through the tasks twice: once as their rows are made, once as they are written.
    const int count = int(tasks.Count());
    m_dialog->setRange(0, 2 * count + 1);
    QElapsedTimer clock;
    clock.start();
    qint64 lastPaint = -1;
    const auto show = [&](int position) {
        if (lastPaint >= 0 && clock.elapsed() - lastPaint < kPaintIntervalMs)
            return;
        lastPaint = clock.elapsed();
        m_dialog->setValue(position);
        if (!m_dialog->isVisible() && lastPaint >= kShowAfterMs)
            m_dialog->show();
        QCoreApplication::processEvents();
    };

    workbook::Sheet sheet;
    const bool made = CPlanExport::Fill(sheet, tasks, [&](int task) {
        show(task);
        return !m_dialog->wasCanceled();
    });
    if (!made)
        return Outcome::Cancelled;

    // The sheet is the writer's alone from here: the plan can change while it is written.
    std::atomic<int> written{ 0 };
    std::atomic<bool> stop{ false };
    std::atomic<bool> done{ false };
    bool ok = false;
    QString reason;
    QEventLoop loop;
    std::thread writer([&] {
        ok = workbook::WriteWorkbook(
            m_path, sheet,
            [&](int rows) {
                written = rows;
                return !stop;
            },
            &reason);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer tick;
    tick.setInterval(int(kPaintIntervalMs));
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] { show(count + written); });
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, &loop, [&] { stop = true; });
    tick.start();
    if (!done)
        loop.exec();
    writer.join();
    tick.stop();
    m_dialog->hide();
    if (ok)
        return Outcome::Written;
    if (stop && reason.isEmpty())
        return Outcome::Cancelled;
    if (error)
        *error = reason;
    return Outcome::Failed;
}

} // namespace dravik
