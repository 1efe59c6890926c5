#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <ostream>
#include <string>

#include "shell/about_dlg.h"
#include "shell/dialog_buttons.h"
#include "widgets/link_label.h"
#include "shell/progress_dlg.h"
#include "shell/splash_dlg.h"
#include "shell/tip_dlg.h"
#include "tests/shell/shell_fixture.h"

namespace {

using dravik::CTipDlg;

class SmallDialogs : public shelltest::ShellTest {
protected:
    QString tipsFile(const QByteArray& text)
    {
        const QString path = QString::fromStdString(m_dir.file("tips.txt").string());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

TEST_F(SmallDialogs, TheProgressWindowIsModelessAndShowsItsTextsAtOnce)
{
    dravik::CProgressDlg progress;
    progress.setWindowTitle(QStringLiteral("Saving Plan"));
    progress.setRange(1, 4);
    progress.setStep(1);
    progress.m_strCaption = QStringLiteral("Please wait while your plan is saved");
    progress.m_strStep = QStringLiteral("Saving Plan");
    progress.showNow();
    progress.updateData(false);
    EXPECT_FALSE(progress.isModal());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.captionText(), QStringLiteral("Please wait while your plan is saved"));
    EXPECT_EQ(progress.stepText(), QStringLiteral("Saving Plan"));
    progress.stepIt();
    progress.stepIt();
    EXPECT_EQ(progress.pos(), 3);
    progress.setPos(0);
    progress.setRange(1, 2);
    EXPECT_EQ(progress.pos(), 1);
}

// Counts the paints of a window and of everything in it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A save of a 10,000-task plan: 20,035 steps, the step line rewritten at every one, a new stage
// halfway. The clock is the test's, so the bound holds on any machine however fast it steps.
class ProgressPaints : public SmallDialogs, public testing::WithParamInterface<int> {
protected:
    ~ProgressPaints() override { dravik::CProgressDlg::setClock({}); }
};

TEST_P(ProgressPaints, AreBoundedByTheClockNotByTheSteps)
{
    const int msPerThousandSteps = GetParam();
    qint64 now = 0;
    dravik::CProgressDlg::setClock([&now] { return now; });
    constexpr int kSteps = 20035;
    dravik::CProgressDlg progress;
    progress.setWindowTitle(QStringLiteral("Saving Plan"));
    progress.setRange(1, kSteps);
    progress.setStep(1);
    progress.m_strCaption = QStringLiteral("Please wait while your plan is saved");
    progress.m_strStep = QStringLiteral("Saving Plan");
    progress.showNow();
    progress.updateData(false);
    PaintCounter counter(&progress);
    int stageShownAt = -1;
    for (int i = 1; i < kSteps; ++i) {
        now = qint64(i) * msPerThousandSteps / 1000;
        if (i == kSteps / 2) {
            progress.m_strStep = QStringLiteral("Saving Predecessor information");
            progress.updateStage();
            stageShownAt = counter.paints;
            EXPECT_EQ(progress.stepText(), progress.m_strStep); // a new stage is shown at once
        } else if (i > kSteps / 2) {
            progress.m_strStep = QStringLiteral("Saving Predecessor information (%1)").arg(i);
            progress.updateData(false);
        }
        progress.stepIt();
    }
    EXPECT_GT(stageShownAt, 0);
    // The end is shown: the bar full and the last step line.
    EXPECT_EQ(progress.progressBar()->value(), kSteps);
    EXPECT_EQ(progress.stepText(), progress.m_strStep);
    // At most one paint of the window every 40 ms of the clock, plus the stage and the end; each
    // paint of the window paints its few controls with it.
    const qint64 draws = now / dravik::CProgressDlg::kPaintIntervalMs + 3;
    EXPECT_LE(counter.paints, draws * 6);
    EXPECT_GT(counter.paints, 0);
}

// A clock standing still (the fastest machine), 0.5 s and 20 s for the whole command.
INSTANTIATE_TEST_SUITE_P(Clocks, ProgressPaints, testing::Values(0, 25, 1000));

// The progress windows' clock reads the test's time while this lives.
class TestClock {
public:
    explicit TestClock(const qint64& now)
    {
        dravik::CProgressDlg::setClock([&now] { return now; });
    }
    ~TestClock() { dravik::CProgressDlg::setClock({}); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
};

// The cancellable form as a print drives it, a page a millisecond on the test's clock.
class CancellableProgress : public SmallDialogs {
protected:
    // Steps until the clock reads until; false once a step was refused.
    bool stepTo(qint64 until)
    {
        for (; m_now < until; ++m_now)
            if (!m_progress.step(int(m_now), 10000))
                return false;
        return true;
    }

    qint64 m_now = 0;
    // Before the window, whose wait for coming up starts on the clock it was made with.
    TestClock m_clock{ m_now };
    dravik::CProgressDlg m_progress{ nullptr, dravik::CProgressDlg::Form::Cancellable };
};

TEST_F(CancellableProgress, ComesUpModalOnceTheWorkOutlastsAMomentAndMakesItsStepLineOnlyToPaintIt)
{
    m_progress.setWindowTitle(QStringLiteral("Printing"));
    int made = 0;
    const auto line = [&made] { return QStringLiteral("Printing page %1 of 2000").arg(++made); };
    for (; m_now < 2000; ++m_now) {
        ASSERT_TRUE(m_progress.step(int(m_now), 2000, line));
        if (m_now < dravik::CProgressDlg::kShowAfterMs) {
            ASSERT_FALSE(m_progress.isVisible()) << m_now;
        }
    }
    EXPECT_TRUE(m_progress.isVisible());
    EXPECT_EQ(m_progress.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(m_progress.wasCanceled());
    // One line for each paint, a paint every 40 ms of the clock: the line shown is the last one made.
    EXPECT_EQ(made, 2000 / dravik::CProgressDlg::kPaintIntervalMs);
    EXPECT_EQ(m_progress.stepText(), QStringLiteral("Printing page %1 of 2000").arg(made));
    EXPECT_EQ(m_progress.progressBar()->maximum(), 2000);
    const auto* cancel = m_progress.findChild<QPushButton*>(QString::number(dravik::button_id::kCancel));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
}

// The ways a user cancels, each queued by the window system as the user's input is while the work
// holds the thread.
struct CancelWay {
    const char* name;
    std::function<void(QDialog&)> queue;

    friend void PrintTo(const CancelWay& way, std::ostream* os) { *os << way.name; }
};

class CancelWays : public CancellableProgress, public testing::WithParamInterface<CancelWay> { };

TEST_P(CancelWays, AreHeardAtTheNextPaintAndTheWindowStaysUntilTheWorkHidesIt)
{
    ASSERT_TRUE(stepTo(2 * dravik::CProgressDlg::kShowAfterMs));
    ASSERT_TRUE(m_progress.isVisible());
    m_now += dravik::CProgressDlg::kPaintIntervalMs;
    ASSERT_TRUE(m_progress.step(int(m_now), 10000)); // a paint
    GetParam().queue(m_progress);
    // Between paints the work goes on without a look at the queue; the next paint hears the user.
    ASSERT_TRUE(m_progress.step(int(m_now), 10000));
    EXPECT_FALSE(stepTo(m_now + dravik::CProgressDlg::kPaintIntervalMs + 1));
    EXPECT_TRUE(m_progress.wasCanceled());
    // Asked once: the window stays, Cancel greyed, so that no other window takes input before the
    // work has ended.
    EXPECT_TRUE(m_progress.isVisible());
    EXPECT_FALSE(m_progress.cancelButton()->isEnabled());

    // The work ends and hides the window: the cancel is still told, and the window stays down.
    m_progress.hide();
    EXPECT_FALSE(stepTo(m_now + 2 * dravik::CProgressDlg::kShowAfterMs));
    EXPECT_TRUE(m_progress.wasCanceled());
    EXPECT_FALSE(m_progress.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Progress, CancelWays,
    testing::Values(
        CancelWay{ "CancelButton",
            [](QDialog& dialog) {
                QWidget* cancel = dialog.findChild<QPushButton*>(QString::number(dravik::button_id::kCancel));
                const QPointF at = cancel->mapTo(&dialog, cancel->rect().center());
                for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
                    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        dialog.windowHandle(), at, dialog.mapToGlobal(at),
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
            } },
        CancelWay{ "Escape",
            [](QDialog& dialog) {
                for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
                    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        dialog.windowHandle(), type, Qt::Key_Escape, Qt::NoModifier);
            } },
        CancelWay{ "CloseButton",
            [](QDialog& dialog) {
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    dialog.windowHandle());
            } }),
    [](const testing::TestParamInfo<CancelWay>& info) { return std::string(info.param.name); });

// An export that fails before its window was due hides it: however long the work or the clock then
// goes on, the window never comes up over the failure message.
TEST_F(CancellableProgress, HiddenBeforeItWasDueItNeverComesUp)
{
    ASSERT_TRUE(stepTo(dravik::CProgressDlg::kShowAfterMs / 2));
    m_progress.hide();
    EXPECT_TRUE(stepTo(4 * dravik::CProgressDlg::kShowAfterMs));
    m_progress.show();
    EXPECT_FALSE(m_progress.isVisible());
    EXPECT_FALSE(m_progress.wasCanceled());
}

// A save's window leaves the user's input queued while it paints: nothing else starts in the middle of
// the save, and the window is not closed under it.
TEST_F(SmallDialogs, TheModelessProgressWindowLeavesTheUsersInputQueued)
{
    dravik::CProgressDlg progress;
    progress.setRange(1, 4);
    progress.showNow();
    for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease })
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            progress.windowHandle(), type, Qt::Key_Escape, Qt::NoModifier);
    progress.m_strStep = QStringLiteral("Saving Predecessor information");
    progress.updateStage();
    progress.setPos(4);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.stepText(), progress.m_strStep);
}

TEST_F(SmallDialogs, TheSplashClosesItself)
{
    dravik::CSplashDlg splash(nullptr, 20);
    // One that stayed would never return from exec: the suite's time-out catches it.
    EXPECT_EQ(splash.exec(), QDialog::Rejected);
}

// Events handled while the splash is being shown, before exec's own loop runs (as a loaded machine
// may do), carry its time up: the close that comes then must still end exec.
TEST_F(SmallDialogs, TheSplashClosesItselfWhenItsTimeIsUpBeforeItsLoopRuns)
{
    struct SlowShowing : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ShowToParent) {
                QElapsedTimer clock;
                clock.start();
                while (clock.elapsed() < 100)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            return false;
        }
    } slowShowing;
    dravik::CSplashDlg splash(nullptr, 20);
    splash.installEventFilter(&slowShowing);
    EXPECT_EQ(splash.exec(), QDialog::Rejected);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SmallDialogs, TipsContinueWhereTheLastShowingStopped)
{
    const QString path = tipsFile("; tips\nFirst\nSecond\n");
    {
        CTipDlg tip(nullptr, path);
        EXPECT_TRUE(tip.m_bStartup);
        EXPECT_EQ(tip.tipLabel()->text(), QStringLiteral("First"));
    }
    CTipDlg again(nullptr, path);
    EXPECT_EQ(again.tipLabel()->text(), QStringLiteral("Second"));
    again.nextButton()->click();
    EXPECT_EQ(again.tipLabel()->text(), QStringLiteral("First"));
}

TEST_F(SmallDialogs, ClosingWithTheBoxClearTurnsStartUpTipsOff)
{
    CTipDlg tip(nullptr, tipsFile("Only\n"));
    tip.findChild<QCheckBox*>(QStringLiteral("1001"))->setChecked(false);
    tip.accept();
    EXPECT_EQ(QSettings().value(QStringLiteral("Tip/StartUp")).toInt(), 1);
    CTipDlg next(nullptr, tipsFile("Only\n"));
    EXPECT_FALSE(next.m_bStartup);
}

TEST_F(SmallDialogs, WithoutATipsFileTheDialogSaysSoAndOffersNoNextTip)
{
    CTipDlg tip(nullptr, QString::fromStdString(m_dir.file("missing.txt").string()));
    EXPECT_EQ(tip.tipLabel()->text(), CTipDlg::kNoTipsFile);
    EXPECT_FALSE(tip.nextButton()->isEnabled());
}

TEST_F(SmallDialogs, TheAboutBoxLinksMailAndWebSite)
{
    dravik::CAboutDlg about;
    EXPECT_TRUE(about.mailLink()->GetURL().startsWith(QStringLiteral("mailto:")));
    EXPECT_FALSE(about.mailLink()->GetUnderline());
    EXPECT_TRUE(about.webLink()->GetUnderline());
}

} // namespace
