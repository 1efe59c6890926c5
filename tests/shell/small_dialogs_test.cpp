#include <gtest/gtest.h>

#include <QCheckBox>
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

TEST_F(SmallDialogs, TheProgressWindowIsModelessAndShowsEveryStepAtOnce)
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

TEST_F(SmallDialogs, TheSplashClosesItself)
{
    dravik::CSplashDlg splash(nullptr, 20);
    // One that stayed would never return from exec: the suite's time-out catches it.
    EXPECT_EQ(splash.exec(), QDialog::Rejected);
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
