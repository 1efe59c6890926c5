/*
 * Checks the report view, the status change form, the attachments dialog and the attachment sheet,
 * without the main frame. A test fills the shared current task report and then opens a window,
 * since the view takes its task and texts from there. Uploads, deletions and status changes land
 * in the recording server, questions get queued answers, and opened links go to a fake desktop.
 * The tests then compare those records with what the widgets show.
 */
#include "tests/tracking/tracking_fixture.h"
#include "tests/tracking/widget_app.h"
#include "tests/support/fake_desktop.h"

#include "core/model/open_project.h"
#include "core/files/desktop_actions.h"
#include "core/session.h"
#include "core/model/status_tables.h"
#include "shell/command_ids.h"
#include "shell/view_kind.h"
#include "tracking/attach_sheet.h"
#include "tracking/attachment_choice.h"
#include "tracking/attachments_dlg.h"
#include "tracking/detail_text_edit.h"
#include "tracking/modify_status_form.h"
#include "tracking/task_report_bar.h"
#include "tracking/task_report_context.h"
#include "tracking/task_report_frame.h"
#include "tracking/task_report_view.h"
#include "tracking/tracking_commands.h"
#include "tracking/tracking_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

namespace {

using namespace dravik;
using trackingtest::TrackingTest;

// Opens windows from its own document template inside a bare MDI area. The window kind decides
// what the view becomes: a task report with its bar, or the status change with its form.
class ReportWindow : public TrackingTest {
protected:
    ReportWindow()
    {
        trackingtest::app();
        m_area = new QMdiArea;
        m_previousServer = setTrackingServer(&m_server);
        // This state is shared between tests, so it is reset before being filled; otherwise texts
        // from an earlier test would show up in the next one.
        currentTaskReport() = {};
        currentTaskReport().task.reportNo = 100012;
        currentTaskReport().task.taskId = QStringLiteral("12");
        currentTaskReport().task.name = QStringLiteral("Write the tests");
        currentTaskReport().task.owner = QStringLiteral("bob");
        currentTaskReport().task.statusName = QStringLiteral("Started");
    }
    ~ReportWindow() override
    {
        // The windows go before the server they were using is replaced.
        delete m_area;
        setTrackingServer(m_previousServer);
    }

    // Null when the document could not be opened. The view is made inside this call, so changes to
    // the current task report must come before it.
    CTaskReportView* open(int kind)
    {
        CDocument* doc = m_tmpl.openDocument(m_area, kind);
        return doc ? qobject_cast<CTaskReportView*>(doc->views().first()) : nullptr;
    }
    // Also false when the view has no such command, so a false result alone does not prove that
    // the command exists and is disabled.
    static bool enabled(CTaskReportView* view, int id)
    {
        for (const WindowCommand& c : view->commands())
            if (c.id == id)
                return c.enabled();
        return false;
    }

    QMdiArea* m_area = nullptr;
    CDocTemplate m_tmpl{ 241, [] { return new CReadSupportDoc(dravik::session()); },
        [] { return new CReadSupportFrame; },
        [] { return new CTaskReportView(dravik::openProject(), dravik::session()); } };
    TrackingServer* m_previousServer = nullptr;
};

TEST_F(ReportWindow, ATaskReportShowsTheResponseGuardedUnderItsBar)
{
    currentTaskReport().texts = { QStringLiteral("first\nsecond"), QStringLiteral("checked") };
    CTaskReportView* view = open(kViewTaskReport);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parentFrame()->windowTitle(), QStringLiteral("Task Detailed Info : 12"));
    // The displayed text gains two line ends after its last line: "first\nsecond" becomes
    // "first\nsecond\n\n".
    EXPECT_EQ(view->text(), QStringLiteral("first\nsecond\n\n"));
    EXPECT_EQ(view->taskBar()->nameLabel()->text(), QStringLiteral("Write the tests"));
    // The response is what the window already shows, so there is nothing for this button to switch
    // to.
    EXPECT_FALSE(view->taskBar()->button(trackcmd::kOwnerResponse)->isEnabled());
    EXPECT_FALSE(view->taskBar()->button(trackcmd::kReadAttachments)->isEnabled());
    EXPECT_TRUE(view->taskBar()->button(trackcmd::kReviewerResponse)->isHidden());
    EXPECT_TRUE(view->taskBar()->button(trackcmd::kReviewStatus)->isHidden());
    EXPECT_EQ(view->mailDraft().subject, QStringLiteral("The task details for task 12"));

    // Typing, Backspace and Delete change nothing; the text can still be selected and copied.
    CDetailTextEdit* text = view->textEdit();
    text->setFocus();
    // Key events go to the widget as typing would, so this tests the guard itself and not just a
    // read-only flag.
    QTest::keyClicks(text, QStringLiteral("xyz"));
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClick(text, Qt::Key_Delete);
    EXPECT_EQ(view->text(), QStringLiteral("first\nsecond\n\n"));
    std::unique_ptr<QMenu> menu(text->buildContextMenu());
    QStringList enabledItems;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabledItems.append(a->text());
    // An exact list: an extra enabled item such as Cut or Paste would fail the test too.
    EXPECT_EQ(enabledItems, QStringList({ QStringLiteral("&Copy"), QStringLiteral("Select &All") }));
}

// The task's name as the server keeps it: shown as its characters in the bar and in the status form.
TEST_F(ReportWindow, ATaskNameThatLooksLikeMarkupIsShownAsTyped)
{
    const QString name = QStringLiteral("<h1>Write</h1> the <font color=red>tests</font>");
    currentTaskReport().task.name = name;
    m_server.addTask(100012, 1);
    // The Gantt kind opens the status change form here, so both windows that show the name are
    // covered.
    for (const int kind : { kViewTaskReport, kViewGantt }) {
        CTaskReportView* view = open(kind);
        ASSERT_TRUE(view);
        // The cast gives both branches of the conditional a common type, since form and bar are
        // different classes.
        QWidget* shown = kind == kViewGantt ? static_cast<QWidget*>(view->form()) : view->taskBar();
        ASSERT_TRUE(shown);
        auto* label = shown->findChild<QLabel*>(QStringLiteral("static1047"));
        ASSERT_TRUE(label) << kind;
        EXPECT_EQ(label->text(), name);
        // QLabel detects rich text by default, so text() alone would match even if the tags were
        // rendered; the format has to be checked as well.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << kind;
    }
}

TEST_F(ReportWindow, ModifyStatusFollowsTheOneRuleOfWhoMayChangeAStatus)
{
    // A role, the task's owner, and whether the status may then be changed. The rows for role 3
    // show that "ann" is the signed-in user: the same role is refused on bob's task.
    struct Case {
        int role;
        const char* owner;
        bool enabled;
    };
    const Case cases[] = {
        { 3, "bob", false }, // a team member on another's task
        { 3, "ann", true },
        { 3, "ANN", true }, // user ids without regard to case, as in the task list
        { 2, "ann", true },
        { Session::kProjectLeader, "bob", true },
        { Session::kAdministrator, "bob", true },
    };
    for (const Case& c : cases) {
        // Set before the window opens, so that each case gets a window built for its role and
        // owner.
        session().userRole = c.role;
        currentTaskReport().task.owner = QString::fromLatin1(c.owner);
        CTaskReportView* view = open(kViewTaskReport);
        ASSERT_TRUE(view);
        // The rule is reached by three routes, the bar's command, the menu's command and the bar's
        // button, and all have to agree.
        EXPECT_EQ(enabled(view, trackcmd::kModifyStatusButton), c.enabled) << c.role << c.owner;
        EXPECT_EQ(enabled(view, cmd::kModifyStatus), c.enabled) << c.role << c.owner;
        EXPECT_EQ(view->taskBar()->button(trackcmd::kModifyStatusButton)->isEnabled(), c.enabled);
    }
}

TEST_F(ReportWindow, WithoutAResponseTheVerificationShowsAndAnEmptyTextIsTwoEmptyLines)
{
    // A missing response is nullopt, not an empty string; the view then falls back to the
    // verification and offers the command for the response instead.
    currentTaskReport().texts = { std::nullopt, QStringLiteral("checked") };
    CTaskReportView* view = open(kViewTaskReport);
    EXPECT_EQ(view->text(), QStringLiteral("checked\n\n"));
    EXPECT_TRUE(enabled(view, trackcmd::kOwnerResponse));
    EXPECT_FALSE(enabled(view, trackcmd::kReviewerResponse));
    // Empty texts are still shown, as just the two added line ends.
    currentTaskReport().texts = { QString(), QString() };
    EXPECT_EQ(open(kViewTaskReport)->text(), QStringLiteral("\n\n"));
}

TEST_F(ReportWindow, AStatusChangeSavesTheCommentAndClosesItsWindow)
{
    m_server.addTask(100012, 1);
    CTaskReportView* view = open(kViewGantt);
    ASSERT_TRUE(view);
    CModifyStatus* form = view->form();
    ASSERT_TRUE(form);
    EXPECT_EQ(view->parentFrame()->windowTitle(), QStringLiteral("Modify Status : 12"));
    // The comment starts from the response template, which has this default when there is no
    // template file.
    EXPECT_EQ(view->text(), QStringLiteral("Response Info : "));
    EXPECT_FALSE(view->textEdit()->isReadOnly());
    EXPECT_EQ(form->statusLabel()->text(), QStringLiteral("Started"));
    EXPECT_EQ(view->mailDraft().subject, QStringLiteral("Modified task details"));
    // The command to open a status change is off inside the status change window itself.
    EXPECT_FALSE(enabled(view, cmd::kModifyStatus));

    // Stands in for running the dialog: it changes the choice it is given, and true means the user
    // confirmed.
    form->m_runAttachments = [this](AttachmentChoice& choice) {
        choice.addFile(makeFile(QStringLiteral("log.txt")));
        choice.addLink(QStringLiteral("http://example.org/"));
        return true;
    };
    form->onAttach();
    // Only the file is named; the link does not appear in this label.
    EXPECT_EQ(form->namesLabel()->text(), QStringLiteral("log.txt"));
    // The eighteenth entry after the first status is "Complete (Close)", as the label shows next.
    form->onStatusCommand(trackcmd::kFirstStatus + 18);
    EXPECT_EQ(form->statusLabel()->text(), QStringLiteral("Complete (Close)"));
    view->textEdit()->setPlainText(QStringLiteral("all done"));
    QPointer<QMdiSubWindow> frame = view->parentFrame();
    ASSERT_TRUE(form->OnOK());
    // Only the first line is compared, so the details may carry more text below the comment.
    EXPECT_EQ(m_server.details[100012].section(u'\n', 0, 0), QStringLiteral("all done"));
    // One upload for the chosen file and one for the link.
    EXPECT_EQ(m_server.callsOf(QStringLiteral("AttachFile")).size(), 2);
    // Runs the pending deletions that would otherwise wait for an event loop, so the window is
    // really gone or hidden when checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!frame || !frame->isVisible());
}

TEST_F(ReportWindow, CancelOfTheAttachmentsDialogKeepsWhatWasChosen)
{
    // The form is built without a window around it, so its last argument supplies an empty comment
    // text.
    CModifyStatus form(dravik::g_taskList, dravik::session(), currentTaskReport().task, [] { return QString(); });
    const QString file = makeFile(QStringLiteral("a.txt"));
    form.m_runAttachments = [&](AttachmentChoice& choice) {
        choice.addFile(file);
        choice.addLink(QStringLiteral("http://example.org/"));
        return true;
    };
    form.onAttach();
    // Removes the first file and then cancels. The form must ignore the change, so the dialog has
    // to work on something other than the form's own lists.
    form.m_runAttachments = [](AttachmentChoice& choice) {
        choice.remove(0);
        return false;
    };
    form.onAttach();
    EXPECT_EQ(form.files(), QStringList{ file });
    EXPECT_EQ(form.links(), QStringList{ QStringLiteral("http://example.org/") });
}

TEST_F(ReportWindow, TheAttachmentsDialogRefusesWithItsMessagesAndIgnoresEscape)
{
    // Fifteen files fill one category exactly; the choice starts with fourteen, leaving a single
    // place.
    QStringList files;
    for (int i = 0; i < 15; ++i)
        files.append(makeFile(QStringLiteral("f%1.txt").arg(i)));
    AttachmentChoice choice(files.mid(0, 14), {});
    choice.addStored(m_server, *m_folder, 100011, 'm');
    CAttachmentsDlg dialog(choice);
    dialog.m_chooseFile = [&files] { return files[0]; };
    // Three attempts: files[0] is already listed and is refused, files[14] takes the last place,
    // and files[14] again meets a full list. The last one is a duplicate too, but gets the limit
    // message, so the limit is tested before duplicates.
    dialog.onAddFile();
    dialog.m_chooseFile = [&files] { return files[14]; };
    dialog.onAddFile();
    dialog.onAddFile();
    EXPECT_EQ(m_prompts.texts(),
        QStringList({ QStringLiteral("The File already exists in the list"),
            QStringLiteral("You cannot have more that 15 attachments in one category") }));
    EXPECT_EQ(dialog.list()->count(), 15);
    dialog.show();
    // QDialog closes on Escape by default, so staying visible takes handling of its own.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ReportWindow, TheSheetOpensOnlyWebAndFileTransferLinks)
{
    m_server.addTask(100012, 1);
    // Five links between the markers, mixed so that a refused one stands between accepted ones;
    // one is a local path with no scheme at all.
    m_server.storeLinkList(100012,
        "<URL>\nhttps://example.org/a\nfile:///etc/passwd\nftp://example.org/b\n"
        "/usr/bin/xterm\nhttp://example.org/c\n<URL_END>\n");
    testsupport::FakeDesktop desktop;
    CAttachSheet sheet(QStringLiteral("12"), 100012, *m_server.readAttachmentList(100012), dravik::session());
    ASSERT_EQ(sheet.links()->topLevelItemCount(), 5);
    EXPECT_EQ(sheet.tabs()->count(), 1); // links only: the URL page alone
    for (int row = 0; row < 5; ++row)
        sheet.onOpenUrl(row);
    // Neither the file link nor the bare path may reach the desktop as a file to open.
    EXPECT_TRUE(desktop.opened.isEmpty());
    // Exactly the three web and file transfer links, in row order, so a refusal does not stop the
    // rows after it.
    EXPECT_EQ(desktop.urls,
        QStringList({ QStringLiteral("https://example.org/a"), QStringLiteral("ftp://example.org/b"),
            QStringLiteral("http://example.org/c") }));
    // One message for each of the two refused links.
    EXPECT_EQ(m_prompts.texts().size(), 2);
}

// A file deleted from the sheet's list through the row's context menu: the question's Enter answer is
// No; No keeps the file, Yes deletes it.
TEST_F(ReportWindow, DeletingAnAttachmentAsksWithNoAsTheDefault)
{
    m_server.addTask(100012, 1);
    ASSERT_TRUE(m_server.attachFile(100012, 'm', makeFile(QStringLiteral("notes.txt"))));
    session().userRole = Session::kProjectManager;
    CAttachSheet sheet(QStringLiteral("12"), 100012, *m_server.readAttachmentList(100012), dravik::session());
    sheet.show();
    QTreeWidget* files = sheet.files();
    ASSERT_EQ(files->topLevelItemCount(), 1);
    // No comes first, because the file has to survive that pass for the Yes pass to delete it.
    for (const auto& [answer, left] : { std::pair{ PromptAnswer::No, 1 }, std::pair{ PromptAnswer::Yes, 0 } }) {
        m_prompts.clear();
        m_prompts.answer(answer);
        // Queued before the event is sent: the context menu runs its own event loop and blocks
        // sendEvent until something picks an item, which this callback does.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A fatal assertion here leaves only the callback, not the test around it.
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Delete"))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The item's rectangle is in viewport coordinates, so the event goes to the viewport and
        // not to the tree itself.
        const QPoint at = files->visualItemRect(files->topLevelItem(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, files->viewport()->mapToGlobal(at));
        QApplication::sendEvent(files->viewport(), &event);
        ASSERT_EQ(m_prompts.messages().size(), 1u);
        EXPECT_EQ(m_prompts.messages()[0].text, QStringLiteral("Do you want to delete this Attachment?"));
        EXPECT_EQ(m_prompts.messages()[0].defaultAnswer, PromptAnswer::No);
        EXPECT_EQ(files->topLevelItemCount(), left);
        // The sheet and the server must agree: after No both still have one file, after Yes both
        // have none.
        EXPECT_EQ(m_server.liveNames(100012).size(), left);
    }
}

} // namespace
