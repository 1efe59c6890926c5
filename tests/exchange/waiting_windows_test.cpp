// Every window in which the user waits with Cancel is one window: a print's (and an export's) progress,
// an HTML report being written, a workbook being read, and a server call that keeps the program
// waiting each bring up the shared waiting window, whose Escape asks its work to stop.
#include <gtest/gtest.h>

#include "exchange/plan_report_run.h"
#include "exchange/workbook_reading.h"
#include "shell/print_progress_dlg.h"
#include "shell/progress_dlg.h"
#include "shell/server_wait_window.h"
#include "tests/support/temp_dir.h"

#include "exchange_fixture.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace dravik {
namespace {

// Notes each window that comes up and presses Escape in it, from the event loop as a user would.
class EscapeEachWindow : public QObject {
public:
    // A filter on the application sees the events of every object in its thread, so windows made
    // deep inside the work are caught too. The application must exist by now; the fixture's
    // constructor sees to that.
    EscapeEachWindow() { QApplication::instance()->installEventFilter(this); }
    ~EscapeEachWindow() override { QApplication::instance()->removeEventFilter(this); }
    EscapeEachWindow(const EscapeEachWindow&) = delete;
    EscapeEachWindow& operator=(const EscapeEachWindow&) = delete;

    QStringList shown;
    QList<CProgressDlg::Form> forms;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Child widgets such as buttons get Show events as well; isWindow leaves them out, so that
        // only whole windows are counted.
        if (event->type() == QEvent::Show && widget && widget->isWindow()) {
            shown.append(QString::fromLatin1(widget->metaObject()->className()));
            if (auto* presenter = qobject_cast<CProgressDlg*>(widget))
                forms.append(presenter->form());
            // The key waits for the next turn of the event loop, when the window has finished
            // showing. With the widget as its context the timer is dropped if the window goes
            // first. Work that never lets events run would never get the Escape.
            QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
                if (window)
                    QTest::keyClick(window, Qt::Key_Escape);
            });
        }
        // Passes the event on, so watching does not change what the windows do.
        return QObject::eventFilter(watched, event);
    }
};

struct Wait {
    const char* name;
    // Runs the work until its window came up and was answered; true when the work heard the Escape.
    std::function<bool(const testsupport::TempDir&)> run;

    // Makes a failing test print the wait's name; the function beside it has nothing readable to
    // show.
    friend void PrintTo(const Wait& wait, std::ostream* os) { *os << wait.name; }
};

class WaitingWindows : public ::testing::TestWithParam<Wait> {
protected:
    WaitingWindows() { exchangetest::app(); }
    testsupport::TempDir m_dir;
};

TEST_P(WaitingWindows, EachWaitShowsTheOneCancellableWindowAndEscapeStopsItsWork)
{
    // Has to be in place before the work starts, or the window's Show event would be missed.
    EscapeEachWindow escape;
    EXPECT_TRUE(GetParam().run(m_dir));
    // Comparing the whole list also fails when a second window comes up or when none does.
    EXPECT_EQ(escape.shown, QStringList{ QStringLiteral("dravik::CProgressDlg") });
    EXPECT_EQ(escape.forms, QList<CProgressDlg::Form>{ CProgressDlg::Form::Cancellable });
}

INSTANTIATE_TEST_SUITE_P(Waits, WaitingWindows,
    testing::Values(Wait{ "Print",
                        [](const testsupport::TempDir&) {
                            qint64 now = 0;
                            // Time is pretended: each page moves the clock on by 5, so a long
                            // print passes without real waiting.
                            CProgressDlg::setClock([&now] { return now; });
                            bool stopped = false;
                            {
                                CPrintProgressDlg progress(nullptr);
                                // The page count is only an upper bound. If the Escape is never
                                // heard, the loop still ends, with stopped false, and the test
                                // fails instead of hanging.
                                for (int page = 1; page <= 100000 && !stopped; ++page, now += 5)
                                    stopped = !progress.step(page, 100000);
                            }
                            // The clock refers to the local variable now, so it must be put back
                            // before this function returns; the inner block has already ended the
                            // progress window that used it.
                            CProgressDlg::setClock({});
                            return stopped;
                        } },
        Wait{ "WorkbookReading",
            [](const testsupport::TempDir& dir) {
                // A reader that never ends.
                const QString path = exchangetest::pathIn(dir, "sleep.xls");
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly))
                    return false;
                f.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0'));
                f.close();
                CWorkbookReading reading;
                QString error;
                const auto sheet
                    = reading.read(path, workbook::ReadLimits{}, QStringLiteral(MISBEHAVING_READER), &error);
                // A missing sheet alone could also mean a failed read, so the reading is asked
                // whether it was cancelled.
                return !sheet && reading.cancelled();
            } },
        Wait{ "HtmlReport",
            [](const testsupport::TempDir& dir) {
                qint64 now = 0;
                // Each look at the clock moves it on by one, so time passes as the run itself asks
                // for it.
                CProgressDlg::setClock([&now] { return now++; });
                CTaskList tasks;
                for (int no = 1; no <= 20000; ++no)
                    tasks.append(exchangetest::Task(no, QStringLiteral("Step %1").arg(no)));
                PlanReportData data;
                data.projectId = QStringLiteral("P1");
                data.tasks = &tasks;
                const QString path = exchangetest::pathIn(dir, "report.htm");
                const QString written = CPlanReportRun(nullptr, path).run(PlanReportKind::Plan, data);
                CProgressDlg::setClock({});
                // Both must hold: the run reports no file written, and none is left at the path,
                // where there was none before.
                return written.isEmpty() && !QFile::exists(path);
            } },
        Wait{ "ServerCall",
            [](const testsupport::TempDir&) {
                ServerWaitWindow notice;
                bool stopped = false;
                notice.show([&stopped] { stopped = true; });
                // show returns at once, so the event loop has to be run here for the Escape to
                // arrive. The wait has a time limit and gives false when it runs out.
                const bool heard = QTest::qWaitFor([&stopped] { return stopped; });
                notice.hide();
                return heard;
            } }),
    [](const testing::TestParamInfo<Wait>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dravik
