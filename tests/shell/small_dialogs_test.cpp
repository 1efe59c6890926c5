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

#include "shell/about_dlg.h"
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
        const QString path = QString::fromStdString(dir.file("tips.txt").string());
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
    CTipDlg tip(nullptr, QString::fromStdString(dir.file("missing.txt").string()));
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
