// The task report and status change windows inside the main frame: the Edit menu follows the text
// that holds the focus, the task list's menu carries "Modify status", and an edited comment is not
// lost without a question whichever way its window is closed.
#include "tests/tracking/tracking_fixture.h"
#include "tests/tracking/widget_app.h"

#include "core/session.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/report_mail.h"
#include "tracking/detail_text_edit.h"
#include "tracking/modify_status_form.h"
#include "tracking/task_report_bar.h"
#include "tracking/task_report_context.h"
#include "tracking/task_report_view.h"
#include "tracking/tracking_commands.h"
#include "tracking/tracking_server.h"
#include "tracking/tracking_template.h"
#include "tracking/tracking_windows.h"
#include "tests/support/recorded_report_mail.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using namespace dravik;
using trackingtest::TrackingTest;

// The enabled states of the three clipboard commands, compared as one value so that a failed check
// shows all of them together.
struct EditStates {
    bool cut;
    bool copy;
    bool paste;
    bool operator==(const EditStates&) const = default;
};

// Lets GoogleTest print the states in a failure message instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const EditStates& s)
{
    return os << "cut " << s.cut << ", copy " << s.copy << ", paste " << s.paste;
}

// Runs the real main frame with the tracking template registered, while the server, the prompts
// and the mail form are test doubles. A test opens a window through the app's window context,
// finds it again as the active MDI child, and works the frame's commands as a user would.
class ReportMenus : public TrackingTest {
protected:
    ReportMenus()
    {
        // The application object has to exist before the first widget is made.
        trackingtest::app();
        m_previousServer = setTrackingServer(&m_server);
        // The folder is given with its closing slash, and the folder the app derives from it must
        // exist on disk before windows are opened.
        m_app.setWorkFolder(QString::fromStdString(m_dir.path().string()) + QLatin1Char('/'));
        QDir().mkpath(m_app.dvkFolder());
        registerTrackingTemplate(m_app, m_app.windowContext(), m_mail);
        m_frame = new CMainFrame(m_app);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and a
        // constructor cannot do that.
        EXPECT_TRUE(m_frame->OnCreate());
        m_frame->resize(1000, 700);
        m_frame->show();
        QApplication::setActiveWindow(m_frame);
        m_task.reportNo = 100012;
        m_task.taskId = QStringLiteral("12");
        m_task.name = QStringLiteral("Write the tests");
        m_task.owner = QStringLiteral("ann");
        m_task.statusName = QStringLiteral("Started");
        // The task needs a record on the server as well as the subject passed to the windows,
        // since a status change works on the server's record.
        m_server.addTask(100012, 1);
    }
    ~ReportMenus() override
    {
        // Documents close while their frame still exists, and the previous server comes back last,
        // so that nothing torn down here meets a server already swapped out. A comment left
        // modified at this point would raise the save question.
        m_app.closeAllDocuments();
        delete m_frame;
        setTrackingServer(m_previousServer);
    }

    // Null when no window is active or when the active one shows another kind of view, so callers
    // assert on it before use.
    CTaskReportView* activeView() const
    {
        QMdiSubWindow* sub = m_frame->mdiArea()->activeSubWindow();
        auto* child = qobject_cast<CChildFrame*>(sub);
        return child ? qobject_cast<CTaskReportView*>(child->view()) : nullptr;
    }
    // Finds only a menu that is showing now. Menus come and go with the active window, so a hidden
    // one with the right title counts as absent.
    QMenu* menu(const QString& title) const
    {
        for (QAction* a : m_frame->menuBar()->actions())
            if (a->menu() && a->text() == title && a->isVisible())
                return a->menu();
        return nullptr;
    }
    // The Edit menu's items as the user finds them on opening it.
    EditStates editStates() const
    {
        QMenu* edit = menu(QStringLiteral("&Edit"));
        EXPECT_TRUE(edit);
        // The enabled states are brought up to date when the menu is about to open, so without
        // this signal the actions would still carry the states of an earlier moment.
        if (edit)
            emit edit->aboutToShow();
        return { m_frame->commandAction(cmd::kEditCut)->isEnabled(),
            m_frame->commandAction(cmd::kEditCopy)->isEnabled(), m_frame->commandAction(cmd::kEditPaste)->isEnabled() };
    }

    CProjMgmtApp m_app;
    CMainFrame* m_frame = nullptr;
    TaskReportSubject m_task;
    TrackingServer* m_previousServer = nullptr;
    // Declared before m_mail, whose initializer uses it; members are initialized in the order of
    // their declaration.
    QStringList m_mailed; // what reached the linked mail form
    std::shared_ptr<ReportMail> m_mail = std::make_shared<RecordedMail>(m_mailed);
};

// The mail form belongs to the mail folder: Send Mail hands it the report as the window drafts it.
TEST_F(ReportMenus, SendMailHandsTheReportToTheLinkedMailForm)
{
    OpenTaskReport(m_app.windowContext(), m_task, { QStringLiteral("the response"), QStringLiteral("checked") });
    CTaskReportView* report = activeView();
    ASSERT_TRUE(report);
    QAction* send = m_frame->commandAction(trackcmd::kSendMail);
    ASSERT_TRUE(send);
    send->trigger();
    // Drafted again from the same view after the command ran, so the check compares what was
    // mailed with the window's own draft, subject first and then body.
    const reporttext::MailDraft draft = report->mailDraft();
    EXPECT_FALSE(draft.subject.isEmpty());
    EXPECT_EQ(m_mailed, (QStringList{ draft.subject, draft.body }));
}

TEST_F(ReportMenus, TheEditMenuFollowsTheFocusedTextInEachWindow)
{
    // With text on the clipboard, a disabled Paste can only come from the focused widget and not
    // from an empty clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    OpenTaskReport(m_app.windowContext(), m_task, { QStringLiteral("the response"), QStringLiteral("checked") });
    CTaskReportView* report = activeView();
    ASSERT_TRUE(report);
    CDetailTextEdit* text = report->textEdit();

    struct Step {
        const char* name;
        std::function<void()> act;
        EditStates states;
    };
    // The steps run in order and build on each other: the selection made in the second is still
    // there in the third, where only the focus has gone.
    const Step reportSteps[] = {
        { "report, text focused", [&] { text->setFocus(); }, { false, false, false } },
        { "report, text selected", [&] { text->selectAll(); }, { false, true, false } },
        { "report, focus elsewhere", [&] { text->clearFocus(); }, { false, false, false } },
    };
    for (const Step& s : reportSteps) {
        s.act();
        EXPECT_EQ(editStates(), s.states) << s.name;
    }
    // Focus alone brings Copy back, which shows that the selection outlived the loss of focus.
    text->setFocus();
    EXPECT_EQ(editStates(), (EditStates{ false, true, false }));
    m_frame->commandAction(cmd::kEditCopy)->trigger();
    // The two line ends are part of the displayed text, so Select All copies them too: "the
    // response" becomes "the response\n\n".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the response\n\n"));

    openStatusChange(m_app.windowContext(), m_task);
    CTaskReportView* change = activeView();
    ASSERT_TRUE(change && change->form());
    CDetailTextEdit* comment = change->textEdit();
    comment->setPlainText(QStringLiteral("done"));
    // The comment can be edited, so Paste is enabled as soon as it has the focus; the clipboard
    // now holds the report text copied above. Cut and Copy wait for a selection.
    const Step changeSteps[] = {
        { "status change, comment focused", [&] { comment->setFocus(); }, { false, false, true } },
        { "status change, comment selected", [&] { comment->selectAll(); }, { true, true, true } },
        { "status change, focus on the form",
            [&] { change->form()->findChild<QPushButton*>(QStringLiteral("button1"))->setFocus(); },
            { false, false, false } },
    };
    for (const Step& s : changeSteps) {
        s.act();
        EXPECT_EQ(editStates(), s.states) << s.name;
    }
    comment->setFocus();
    comment->selectAll();
    EXPECT_EQ(editStates(), (EditStates{ true, true, true }));
    m_frame->commandAction(cmd::kEditCut)->trigger();
    EXPECT_EQ(comment->toPlainText(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("done"));
    // Cutting removed the selection along with the text, so only Paste is left.
    EXPECT_EQ(editStates(), (EditStates{ false, false, true }));
    m_frame->commandAction(cmd::kEditPaste)->trigger();
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("done"));
    // The comment was edited; clearing the flag keeps the fixture's closing of documents from
    // asking whether to save.
    change->document()->setModifiedFlag(false);
}

TEST_F(ReportMenus, TheTaskListMenuOfTheReportOpensTheStatusChange)
{
    OpenTaskReport(m_app.windowContext(), m_task, { QStringLiteral("the response"), QStringLiteral("checked") });
    QMenu* list = menu(QStringLiteral("&Task List"));
    ASSERT_TRUE(list) << "the task list's menu shows while the task report is active";
    QAction* modify = nullptr;
    for (QAction* a : list->actions())
        if (a->text() == QStringLiteral("&Modify status"))
            modify = a;
    ASSERT_TRUE(modify);
    // Refreshes the enabled state, as opening the menu would, before it is read.
    emit list->aboutToShow();
    ASSERT_TRUE(modify->isEnabled());
    modify->trigger();
    CTaskReportView* change = activeView();
    ASSERT_TRUE(change && change->form()) << "the status change window opened";
    EXPECT_EQ(change->form()->task().taskId, QStringLiteral("12"));
    // The same menu and action are asked again after the active window changed, so the new answer
    // comes from the refresh alone.
    emit list->aboutToShow();
    EXPECT_FALSE(modify->isEnabled()) << "disabled in the status change window itself";
}

TEST_F(ReportMenus, ClosingAnEditedCommentAsksWhicheverWayItCloses)
{
    // One way to close the window, whether the comment was typed into first, the answer waiting
    // for the question, and whether the window should be gone afterwards.
    struct Case {
        const char* name;
        bool edit;
        std::function<void(CTaskReportView&)> close;
        std::optional<PromptAnswer> answer; // none: nothing is asked
        bool closed;
    };
    // Both ways must lead to the same question: one closes the MDI window itself, the other clicks
    // a button on the form.
    const auto closeBox = [](CTaskReportView& v) { v.parentFrame()->close(); };
    const auto cancel = [](CTaskReportView& v) {
        QTest::mouseClick(v.form()->findChild<QPushButton*>(QStringLiteral("button2")), Qt::LeftButton);
    };
    const Case cases[] = {
        { "close box, unedited", false, closeBox, std::nullopt, true },
        { "close box, edited, Cancel", true, closeBox, PromptAnswer::Cancel, false },
        { "close box, edited, No", true, closeBox, PromptAnswer::No, true },
        { "close box, edited, Yes", true, closeBox, PromptAnswer::Yes, true },
        { "Cancel button, edited, Cancel", true, cancel, PromptAnswer::Cancel, false },
        { "Cancel button, edited, No", true, cancel, PromptAnswer::No, true },
        { "Cancel button, unedited", false, cancel, std::nullopt, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.clear();
        openStatusChange(m_app.windowContext(), m_task);
        CTaskReportView* change = activeView();
        ASSERT_TRUE(change && change->form());
        // Closing may destroy the window, and a QPointer then turns null where a plain pointer
        // would dangle.
        QPointer<QMdiSubWindow> window = change->parentFrame();
        if (c.edit) {
            change->textEdit()->setFocus();
            // Typed as key events, so that the document becomes modified the way a user's editing
            // would make it.
            QTest::keyClicks(change->textEdit(), QStringLiteral("half a thought"));
        }
        // Has to be queued before the close, because the question is asked and answered inside
        // that call.
        if (c.answer)
            m_prompts.answer(*c.answer);
        c.close(*change);
        // Objects handed to deleteLater wait for an event loop, which the test does not run, so
        // their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_prompts.texts(),
            c.answer ? QStringList{ QStringLiteral("Save changes to Tembrel - prj?") } : QStringList{});
        // Closed means either destroyed or merely hidden.
        EXPECT_EQ(!window || !window->isVisible(), c.closed);
        // After a Cancel the window is still open. It is closed here without a question, so that
        // the next case starts with a window of its own.
        if (window && window->isVisible()) {
            change->document()->setModifiedFlag(false);
            window->close();
        }
    }
}

TEST_F(ReportMenus, ASavedCommentClosesWithoutAQuestion)
{
    openStatusChange(m_app.windowContext(), m_task);
    CTaskReportView* change = activeView();
    ASSERT_TRUE(change && change->form());
    QPointer<QMdiSubWindow> window = change->parentFrame();
    change->textEdit()->setFocus();
    QTest::keyClicks(change->textEdit(), QStringLiteral(" all done"));
    // Picks the status by its offset from the first status command, as the status menu would,
    // before the button is clicked.
    change->form()->onStatusCommand(trackcmd::kFirstStatus + 18);
    QTest::mouseClick(change->form()->findChild<QPushButton*>(QStringLiteral("button1")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!window || !window->isVisible());
    // The comment was typed and so modified, yet saving it must leave nothing to ask when the
    // window closes.
    EXPECT_EQ(m_prompts.texts(), QStringList{});
}

} // namespace
