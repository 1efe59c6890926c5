// The phases report: the phase table's markup, and every value escaped.
#include "core/html/html_page.h"
#include "projectinfo/phases_page.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Renders phases to HTML and compares the text with the expected markup. The table tests go
// through this helper, which writes only the phase table into a fresh page; the later ones call
// PhasesPage for the whole report and for its file name. Runs of spaces and tabs in the expected
// strings are part of the match, so reindenting the writer's markup breaks them.
QString table(const QList<PhaseRecord>& phases)
{
    CHtmlPage page;
    WritePhasesHtml(page, QStringLiteral("Bridge"), phases);
    return page.text();
}

TEST(PhasesHtml, AnEmptyListHasTheHeadingAndHeaderRowOnly)
{
    const QString html = table({});
    EXPECT_TRUE(html.startsWith(QStringLiteral("<h3 align=\"center\"><a name=\"Phases and Documents\"><font size=\"4\" "
                                               "\t\t\t\t\t\t\tface=\"Arial\"><u>Phases and Documents - Bridge</u>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("<strong>Documents</strong></font></td> \t\t\t\t\t\t</tr></table>")));
    // The percent sign has to reach the page once, as it stands.
    EXPECT_TRUE(html.contains(QStringLiteral("width=\"100%\">")));
}

TEST(PhasesHtml, PhasesWithAndWithoutDocuments)
{
    const QString html = table({ { 1, "Design", "ann", { { "Spec", "Peer review", "" }, { "Plan", "Walk", "" } } },
        { 2, "Build", "bob", {} } });
    EXPECT_TRUE(html.contains(QStringLiteral("<tr>         <td align=\"center\" width=\"10%\"><font "
                                             "size=\"2\"></font>1&nbsp;</td>         <td width=\"25%\"><font "
                                             "size=\"2\"></font>Design&nbsp;</td>")));
    const qsizetype spec = html.indexOf(QStringLiteral("<tr><td width=\"50%\">Spec&nbsp;</td>"));
    const qsizetype plan = html.indexOf(QStringLiteral("<tr><td width=\"50%\">Plan&nbsp;</td>"));
    // indexOf gives -1 for a missing text, so this proves Spec was found, and the next line proves
    // both that Plan was found and that it comes later.
    EXPECT_GT(spec, 0);
    EXPECT_GT(plan, spec);
    // The inner table has one header for both documents, and Build, having none, adds no second
    // one.
    EXPECT_EQ(html.count(QStringLiteral("<strong>Document Name</strong>")), 1);
    EXPECT_TRUE(html.contains(QStringLiteral("bob&nbsp;</td>         <td width=\"40%\"><font size=\"2\"></font>No "
                                             "documents are associated with this phase</td></table>")));
}

TEST(PhasesHtml, EveryValueIsEscaped)
{
    // The %s checks that a value is not read as a format.
    const QString html = table({ { 1, "<b>R&D</b>", "\"ann\" %s", { { "a<b", "x>y", "" } } } });
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;R&amp;D&lt;/b&gt;&nbsp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("&quot;ann&quot; %s&nbsp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;b&nbsp;")));
    // The table's own bold text uses strong, so a raw b tag could only come from the phase name.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
}

TEST(PhasesPage, FrameAroundTheProjectAndAnEmptyStatus)
{
    CProjectInfo info;
    info.id = QStringLiteral("BR-1");
    info.name = QStringLiteral("Bridge & Co");
    info.status = QStringLiteral("Running");
    // A fixed date makes the printed day predictable, padded to two digits.
    const QString html = PhasesPage::build("Bridge", "ann", info, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), {}).text();
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("BR-1&nbsp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("Bridge &amp; Co&nbsp;")));
    // The status is filled in above only to show that its value stays out of the page.
    EXPECT_FALSE(html.contains(QStringLiteral("Running")));
    EXPECT_TRUE(html.contains(QStringLiteral("User - ann")));
    EXPECT_TRUE(html.contains(QStringLiteral("05 March, 2026")));
}

TEST(PhasesPage, NamesGetTheirExtension)
{
    EXPECT_EQ(PhasesPage::proposedName("Bridge"), QStringLiteral("Bridge-phases.htm"));
    EXPECT_EQ(PhasesPage::withExtension("a.htm"), QStringLiteral("a.htm"));
    // A name that is nothing but the extension counts as having none, so it gets one more.
    EXPECT_EQ(PhasesPage::withExtension(".htm"), QStringLiteral(".htm.htm"));
    // An extension in capitals is recognised and kept as typed.
    EXPECT_EQ(PhasesPage::withExtension("report.HTM"), QStringLiteral("report.HTM"));
}

} // namespace
} // namespace dravik
