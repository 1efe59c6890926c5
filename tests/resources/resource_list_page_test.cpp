// The resource list's HTML page: the whole page for two resources byte for byte, escaping, the name
// offered, and the command's refusals (its saving is tests/core/html/project_html_page_test.cpp's).
#include "resources/resource_list_page.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/prompt.h"
#include "core/session.h"
#include "tests/resources/resources_app.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/program_state_guard.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::CResourceRecord;
using dravik::PromptAnswer;
using dravik::ResourceListPage;

// The pieces as printf once wrote them, from their own format strings.
std::string printf(const char* format, ...)
{
    // Inside this namespace the name hides the C library's printf, so the pieces are returned as
    // strings and not printed. vsnprintf cuts a result that does not fit and still ends it with a
    // zero, so a piece of 8192 bytes or more would come back shortened without any error.
    // Arguments pass through an ellipsis: give it C strings for %s, not QString or std::string.
    char buffer[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The fixture supplies what ResourceListPage::save takes from outside: a clock, the session, the
// project information and a function that stands for the file dialog. Prompts and opened files are
// recorded, so a test can check what the user would have seen.
class ResourceListPageTest : public ::testing::Test, private restest::WithApp {
protected:
    QString file(const char* name) const { return QString::fromStdString(m_dir.file(name).string()); }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a page that was not written shows up as
        // a failed content check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool save(const QList<CResourceRecord>& stored, std::optional<QString> path)
    {
        return ResourceListPage::save(stored, answer(path), m_now, dravik::session(), m_projectInfo);
    }
    // Builds the reply of the file dialog. The name the page proposes is noted in m_proposedNames
    // and the given path is returned; nullopt stands for a cancelled dialog. If the dialog is not
    // reached, the list stays empty, which Refusals relies on. The function holds the fixture's
    // this pointer and must not outlive it.
    ResourceListPage::PathQuestion answer(std::optional<QString> path)
    {
        return [this, path](const QString& proposed) {
            m_proposedNames << proposed;
            return path;
        };
    }

    static QList<CResourceRecord> twoResources()
    {
        // The crane has no e-mail, so the page also has to write a cell for an empty value.
        return { { QStringLiteral("ann"), QStringLiteral("Ann Lee"), QStringLiteral("Team Member"),
                     QStringLiteral("100"), QStringLiteral("40.000"), QStringLiteral("ann@example.org") },
            { QStringLiteral("crane"), QStringLiteral("Crane"), QStringLiteral("Equipment"), QStringLiteral("50"),
                QStringLiteral("300.000"), QString() } };
    }

    // A fixed moment keeps the footer's date the same on each run: it must read "05 March, 2024".
    const QDateTime m_now = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    testsupport::ProgramStateGuard m_programState;
    testsupport::TempDir m_dir;
    testsupport::ScriptedPrompt m_prompt;
    // Has to stay below m_prompt: members are built in the order of declaration and destroyed in
    // reverse, so the prompt exists for as long as the scope that was given it.
    dravik::PromptScope m_scope{ m_prompt };
    testsupport::FakeDesktop m_desktop;
    QStringList m_proposedNames;
    dravik::CProjectInfo m_projectInfo;
};

// Takes seven strings: the id twice, for the anchor and the visible text, then name, type,
// availability, cost and e-mail. A doubled %% comes out as a single one. Tabs and spaces are part
// of the comparison, so reformatting this text breaks the test.
const char* const kResourceRow
    = "<tr> \t\t\t\t\t<td align = \"center\" width=\"20%%\"><font size =\"2\"><a name = "
      "\"%s\">%s&nbsp;</a></font></td> "
      "\t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size "
      "=\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td "
      "width=\"20%%\"><font size =\"2\">%s&nbsp</font></td> \t\t\t\t\t<td width=\"20%%\"><font size "
      "=\"2\">%s&nbsp</font></td> \t\t\t\t\t</tr>";

TEST_F(ResourceListPageTest, TwoResourcesByteForByte)
{
    dravik::CProjectInfo info;
    info.id = QStringLiteral("prj");
    info.name = QStringLiteral("Bridge");
    info.status = QStringLiteral("Active"); // the page leaves the status empty
    // build needs no file, prompt or session, because the project id, user, information, rows and
    // time are all passed in.
    const std::string page
        = ResourceListPage::build(QStringLiteral("prj"), QStringLiteral("ann"), info, twoResources(), m_now)
              .text()
              .toStdString();
    // The pieces stand in page order: head, project id line, heading, project information,
    // resource table, footer. Those containing %% go through printf even without arguments, since
    // that is what turns "50%%" into "50%"; the others are appended as they are.
    const std::string expected = std::string("<html><head><meta charset=\"utf-8\">")
        + printf("<title>Project Resources - %s</title>", "prj") + "</head><body>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td align=\"center\" "
                 "width=\"50%%\"><p align=\"left\"><font size=\"1\" face=\"Arial\">%s</font></p></td><td "
                 "align=\"center\" width=\"50%%\"><p align=\"right\"><font size=\"1\" face=\"Arial\">Quorvex "
                 "Tembrel</font></p></td></tr></table>",
            "prj")
        + "<hr>" + printf("<h3 align=\"center\">Project Resources - %s</h3>", "prj")
        + "<p align=\"left\"><a name=\"Project Information\"><strong>Project Information</strong></a></p>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"50%%\">")
        + printf("<tr> <font size = \"2\">\t\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = \"2\"><strong>ID "
                 ":</strong></font></td> \t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">%s&nbsp;</font></td> "
                 "\t\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t\t<td width=\"25%%\"><font size = "
                 "\"2\"><strong>Name :</strong></font></td> \t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = "
                 "\"2\">%s&nbsp;</font></td> \t\t\t\t\t\t\t\t\t</tr> \t\t\t\t\t\t\t\t\t<tr> \t\t\t\t\t\t\t\t\t<td "
                 "width=\"25%%\"><font size = \"2\"><strong>Current Status :</strong></font></td> "
                 "\t\t\t\t\t\t\t\t\t<td width=\"75%%\"><font size = \"2\">&nbsp;</font></td> "
                 "\t\t\t\t\t\t\t\t\t</font></tr> \t\t\t\t\t\t\t\t\t</table>",
            "prj", "Bridge")
        + "<p><a name=\"Resource List\"><strong>Resource List</strong></a></p>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"1\" width=\"100%%\">")
        + printf("<tr> \t\t\t\t\t<td align = \"center\" width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" "
                 "size =\"2\"><strong>ID</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = "
                 "\"#808080\"><font color = \"#FFFFFF\" size =\"2\"><strong>Name</strong></font></td> \t\t\t\t\t<td "
                 "width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
                 "=\"2\"><strong>Type</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font "
                 "color = \"#FFFFFF\" size =\"2\"><strong>Availability</strong></font></td> \t\t\t\t\t<td "
                 "width=\"20%%\" bgcolor = \"#808080\"><font color = \"#FFFFFF\" size "
                 "=\"2\"><strong>Cost</strong></font></td> \t\t\t\t\t<td width=\"20%%\" bgcolor = \"#808080\"><font "
                 "color = \"#FFFFFF\" size =\"2\"><strong>Email address</strong></font></td> \t\t\t\t\t</tr>")
        + printf(kResourceRow, "ann", "ann", "Ann Lee", "Team Member", "100", "40.000", "ann@example.org")
        + printf(kResourceRow, "crane", "crane", "Crane", "Equipment", "50", "300.000", "") + "</table>" + "<hr>"
        + printf("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"><tr><td width=\"50%%\"><p "
                 "align=\"left\"><font size=\"1\" face=\"Arial\">User - %s</font></p></td><td width=\"50%%\"><p "
                 "align=\"right\"><font size=\"1\">%s</font></p></td></tr></table>",
            "ann", "05 March, 2024")
        + "</body></html>";
    EXPECT_EQ(page, expected);
}

TEST_F(ResourceListPageTest, EveryValueIsEscapedAnchorsToo)
{
    dravik::CProjectInfo info;
    // The "%s" must reach the page unchanged, which shows that a value is not itself taken as a
    // format.
    info.name = QStringLiteral("A \"quoted\" & <tagged> %s name");
    QList<CResourceRecord> odd = { { QStringLiteral("r\"1<&"), QStringLiteral("Nuts & <bolts>"),
        QStringLiteral("Material"), QStringLiteral("1"), QStringLiteral("2"), QString() } };
    // The title takes the project id from the first argument; info.id is left empty here.
    const QString page
        = ResourceListPage::build(QStringLiteral("p<1>"), QStringLiteral("u&1"), info, odd, m_now).text();
    // The id appears both as an attribute and as text. A bare quote would end the attribute early.
    // The ampersand has to be replaced before the other characters, or "<" would end as "&amp;lt;"
    // and not "&lt;".
    EXPECT_TRUE(page.contains(QStringLiteral("<a name = \"r&quot;1&lt;&amp;\">r&quot;1&lt;&amp;&nbsp;</a>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">Nuts &amp; &lt;bolts&gt;&nbsp<")));
    EXPECT_TRUE(page.contains(QStringLiteral(">A &quot;quoted&quot; &amp; &lt;tagged&gt; %s name&nbsp;<")));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Project Resources - p&lt;1&gt;</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("User - u&amp;1")));
}

TEST_F(ResourceListPageTest, SavedPageIsOfferedAndOpenedOnYes)
{
    // The proposed name is built from the session's project: "prj" gives "prj-resources.htm".
    dravik::session().project = QStringLiteral("prj");
    // The answer must be waiting before save runs, because the question is asked inside it.
    m_prompt.answer(PromptAnswer::Yes);
    ASSERT_TRUE(save(twoResources(), file("list")));
    // The dialog returned "list" without an extension; the page is written with ".htm" added, and
    // the question and the desktop get that full path.
    const QString path = file("list.htm");
    EXPECT_EQ(m_proposedNames, QStringList{ QStringLiteral("prj-resources.htm") });
    EXPECT_NE(read(path).indexOf("Ann Lee&nbsp"), -1);
    EXPECT_EQ(m_prompt.texts(), QStringList{ ResourceListPage::kSavedQuestion.arg(path) });
    EXPECT_EQ(m_desktop.opened, QStringList{ path });
}

TEST_F(ResourceListPageTest, Refusals)
{
    // An empty stored list is refused before any file is asked for, whatever the grid shows.
    EXPECT_FALSE(save({}, file("empty")));
    EXPECT_EQ(m_prompt.texts(), QStringList{ ResourceListPage::kNoResources });
    // Checked before the second save below, which does reach the dialog and so records a name.
    EXPECT_TRUE(m_proposedNames.isEmpty());

    // Cancelling the file dialog writes nothing and says nothing.
    m_prompt.clear();
    EXPECT_FALSE(save(twoResources(), std::nullopt));
    EXPECT_TRUE(m_prompt.texts().isEmpty());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

} // namespace
