/*
 * Checks the HTML page that lists one user's tasks: the file name it proposes, its markup and the
 * way it is saved. The markup test builds the expected start and end of the page from templates
 * and compares them exactly, so a change of spacing in the page has to be repeated here. The save
 * test goes through the whole path, from the plan and session to a file on disk, the question to
 * the user and the opening on the desktop.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/model/open_project.h"
#include "core/files/desktop_actions.h"
#include "core/model/project_info_record.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "tasklist/my_tasks_page.h"
#include "tests/support/temp_dir.h"
#include "tests/support/fake_desktop.h"
#include "tests/tasklist/tasklist_fixture.h"

namespace {

using dravik::MyTasksPage;
using dravik::PromptAnswer;

// Returns the formatted text instead of writing it out. Unqualified calls in this namespace find
// it before the C library's function of the same name. The arguments are variadic, so strings must
// be passed as C strings, and a literal percent sign is written "%%".
std::string printf(const char* format, ...)
{
    // Text beyond 8191 characters would be cut by vsnprintf without a sign, and the comparison
    // would then fail.
    char buffer[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

class MyTasksPageTest : public tasklisttest::TaskListTest {
protected:
    QString file(const char* name) const { return QString::fromStdString(m_dir.file(name).string()); }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A file that can't be opened reads as empty, so a search in it gives -1 and the test
        // fails normally.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A fixed time keeps the page repeatable; its date appears as "05 March, 2024" in the footer.
    const QDateTime m_now = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    testsupport::FakeDesktop m_desktop;
    testsupport::TempDir m_dir;
};

TEST_F(MyTasksPageTest, TheNameOfferedNamesTheProject)
{
    EXPECT_EQ(MyTasksPage::proposedName(QStringLiteral("prj")), QStringLiteral("prj-userplan.htm"));
}

TEST_F(MyTasksPageTest, AUserWithoutTasksGetsTheHeadingsAndAnEmptyTable)
{
    dravik::CProjectInfo info;
    info.id = QStringLiteral("prj");
    // The name holds an ampersand and angle brackets so that the expected page shows them escaped.
    info.name = QStringLiteral("Bridge & <Tunnel>");
    info.status = QStringLiteral("Active");
    // The plan isn't empty: its one task belongs to bob, so the empty table proves that tasks are
    // filtered by owner.
    dravik::g_taskList.append(Task(1, QStringLiteral("Someone else's"), 1, QStringLiteral("bob")));

    const std::string page
        = MyTasksPage::build(QStringLiteral("prj"), QStringLiteral("ann"), info, m_now, dravik::g_taskList)
              .text()
              .toStdString();
    const std::string expected = std::string("<html><head><meta charset=\"utf-8\">")
        + printf("<title>My tasks in the project - %s</title>", "prj") + "</head>" + "<body>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
                 "width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td "
                 "align=\"center\" width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex "
                 "Tembrel</font></p></td></tr></table>",
            "prj")
        + "<hr>" + printf("<h3 align=\"center\">Tasks for %s in Plan - %s</h3>", "ann", "prj")
        + "<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\">")
        + printf("<tr> <font size = \"2\">\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>ID "
                 ":</strong></font></td> \t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> "
                 "\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = "
                 "\"2\"><strong>Name :</strong></font></td> \t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = "
                 "\"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t<td "
                 "width=\"25%%\"><font size = \"2\"><strong>Current Status :</strong></font></td> \t\t\t\t\t\t\t\t<td "
                 "width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t</font></tr> "
                 "\t\t\t\t\t\t\t\t</table>",
            "prj", "Bridge &amp; &lt;Tunnel&gt;", "Active");
    ASSERT_EQ(page.substr(0, expected.size()), expected);
    const std::string footer = "<hr>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
                 "align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
                 "align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>",
            "ann", "05 March, 2024")
        + "</body></html>";
    // The sizes are unsigned, so with a page shorter than the footer the subtraction below would
    // wrap around and substr would throw.
    ASSERT_GE(page.size(), footer.size());
    EXPECT_EQ(page.substr(page.size() - footer.size()), footer);
    // The heading row is followed at once by the end of the table, which shows that no task row
    // lies between them.
    EXPECT_NE(page.find("<strong>Cost</strong></font></td> \t\t\t\t\t</tr></table><hr>"), std::string::npos);
    EXPECT_EQ(page.find("Someone"), std::string::npos);
}

TEST_F(MyTasksPageTest, SavedPageIsOfferedAndOpenedOnYes)
{
    dravik::session().userId = QStringLiteral("ann");
    // The owner "ANN" differs in case from the user "ann", and the task must still be on the page.
    dravik::g_taskList.append(Task(1, QStringLiteral("Mine"), 1, QStringLiteral("ANN")));
    // The answer has to be ready before save(), which asks its question during the call.
    m_prompt.answer(PromptAnswer::Yes);
    // The path is given without an extension; the page is expected in "mine.htm".
    ASSERT_TRUE(MyTasksPage::save(file("mine"), m_now, dravik::session(), dravik::openProject()));
    const QString path = file("mine.htm");
    EXPECT_NE(read(path).indexOf(">Mine&nbsp;"), -1);
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_EQ(m_prompt.texts().first(),
        QStringLiteral(
            "The Task list has been saved in to the file,\n%1.\n\nDo you want to open and view this file now?")
            .arg(path));
    EXPECT_EQ(m_desktop.opened, QStringList({ path }));
}

} // namespace
