#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include "core/prompt.h"
#include "shell/command_ids.h"
#include "shell/document_template.h"
#include "shell/frame_commands.h"
#include "shell/main_frame.h"
#include "tests/app/fit_check.h"
#include "tests/app/program_fixture.h"

namespace {

namespace cmd = dravik::cmd;

std::string lines(const QStringList& texts)
{
    return texts.join(u'\n').toStdString();
}

std::string shownText(QString text)
{
    return text.remove(u'&').toStdString();
}

// The window's own area: the offscreen screen draws no frame around it.
bool fitsScreen(const QWidget& window)
{
    const QSize size = window.size();
    return size.width() <= apptest::kSmallScreen.width() && size.height() <= apptest::kSmallScreen.height();
}

TEST(ProgramFit, EveryWindowFitsASmallScreenAndShowsItsTextsWhole)
{
    apptest::Program program;
    dravik::CMainFrame& frame = program.frame();
    for (int view : { cmd::kViewPlanTasks, cmd::kViewResourceList, cmd::kViewGantt, cmd::kViewGraphs,
             cmd::kViewCostGraphs, cmd::kViewUsageGraphs, cmd::kViewTaskList }) {
        ASSERT_TRUE(program.choose(view)) << view;
        QApplication::processEvents();
        dravik::CChildFrame* active = frame.activeChildFrame();
        ASSERT_NE(active, nullptr) << view;
        const std::string at = "window kind " + std::to_string(active->viewKind());
        EXPECT_TRUE(fitsScreen(frame)) << at;
        // The toolbars share one row: together they fit the frame's width.
        int toolBars = 0;
        for (QToolBar* bar : frame.findChildren<QToolBar*>())
            if (bar->isVisible() && frame.toolBarArea(bar) == Qt::TopToolBarArea)
                toolBars += bar->sizeHint().width();
        EXPECT_LE(toolBars, frame.width()) << at;
        const QStringList cut = apptest::cutTexts(*active);
        EXPECT_TRUE(cut.isEmpty()) << at << "\n" << lines(cut);
    }
}

// Opens the dialogs a menu command shows, one after the other as each appears: each is checked,
// then cancelled. File choosers, colour choosers and message boxes are the system's own and only
// closed.
class DialogChecker : public QObject {
public:
    explicit DialogChecker(std::string at)
        : at_(std::move(at))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    int checked() const { return checked_; }

    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen_.contains(modal))
            return;
        seen_.insert(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        const bool ours = dialog && !qobject_cast<QFileDialog*>(dialog) && !qobject_cast<QColorDialog*>(dialog)
            && !qobject_cast<QMessageBox*>(dialog) && !qobject_cast<QProgressDialog*>(dialog);
        if (ours) {
            ++checked_;
            const std::string what = at_ + " > " + modal->windowTitle().toStdString();
            EXPECT_TRUE(fitsScreen(*modal)) << what << " is " << modal->width() << "x" << modal->height();
            const QStringList cut = apptest::cutTexts(*modal);
            EXPECT_TRUE(cut.isEmpty()) << what << "\n" << lines(cut);
        }
        if (dialog)
            dialog->reject();
        else
            modal->close();
    }

private:
    std::string at_;
    QTimer timer_;
    QSet<QWidget*> seen_;
    int checked_ = 0;
};

TEST(ProgramFit, EveryDialogOfTheMenusFitsASmallScreenAndShowsItsTextsWhole)
{
    apptest::Program program;
    dravik::CMainFrame& frame = program.frame();
    QList<int> commands{ cmd::kLogin, cmd::kAbout, cmd::kTipOfTheDay };
    for (const dravik::FrameCommandEntry& entry : dravik::FrameCommands::table())
        if (entry.id != 0 && entry.route == dravik::FrameRoute::Folder && entry.id != cmd::kUnlockProject)
            commands.append(entry.id);
    int dialogs = 0;
    for (int id : commands) {
        frame.UpdateCommandUI();
        QAction* action = frame.commandAction(id);
        if (!action || !action->isEnabled())
            continue;
        const std::string at = shownText(action->text());
        // The import warns first that it replaces the calendar; no is the answer.
        if (id == cmd::kImportCalendar)
            program.prompt.answer(dravik::PromptAnswer::No);
        DialogChecker checker(at);
        action->trigger();
        QApplication::processEvents();
        dialogs += checker.checked();
        // A window that is not modal stays after the command: checked and closed here.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &frame && top->isVisible() && qobject_cast<QDialog*>(top)) {
                ++dialogs;
                EXPECT_TRUE(fitsScreen(*top)) << at;
                const QStringList cut = apptest::cutTexts(*top);
                EXPECT_TRUE(cut.isEmpty()) << at << " > " << top->windowTitle().toStdString() << "\n" << lines(cut);
                top->close();
            }
        program.prompt.clear();
    }
    EXPECT_GT(dialogs, 15);
}

} // namespace
