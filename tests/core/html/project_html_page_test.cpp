// The last step of every "Save as HTML" command about the project (the resource list, My Tasks): the
// page lands under the chosen name with ".htm" added where it lacks it, the page's question offers it
// for opening, and a file that can't be written is reported, never offered. The frame around each
// page is checked byte for byte by the pages' own tests.
#include "core/html/project_html_page.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/prompt.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"

namespace {

using dravik::CHtmlPage;
using dravik::ProjectHtmlPage;
using dravik::PromptAnswer;

class ProjectHtmlPageTest : public testing::Test {
protected:
    ProjectHtmlPageTest()
    {
        page.begin(QStringLiteral("t"));
        page.write(u"<p>%s</p>", { QStringLiteral("body") });
        page.end();
    }

    QString file(const char* name) const { return QString::fromStdString(m_dir.file(name).string()); }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QString m_question = QStringLiteral("Saved in to the file,\n%1.\n\nOpen it now?");
    CHtmlPage page;
    testsupport::TempDir m_dir;
    testsupport::ScriptedPrompt m_prompt;
    dravik::PromptScope m_scope{ m_prompt };
    testsupport::FakeDesktop m_desktop;
};

// The rule both pages' names follow, whatever the folder.
TEST(ProjectHtmlPageNames, HtmIsAddedWhereTheNameLacksIt)
{
    struct Case {
        const char* chosen;
        const char* savedAs;
    };
    const Case cases[] = {
        { "list", "list.htm" },
        { "list.htm", "list.htm" },
        { "list.HTM", "list.HTM" }, // any letter case
        { ".htm", ".htm.htm" }, // shorter than five characters
        { "a.html", "a.html.htm" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(dravik::withHtmExtension(QLatin1String(c.chosen)), QLatin1String(c.savedAs)) << c.chosen;
}

TEST_F(ProjectHtmlPageTest, ThePageLandsUnderTheChosenNameAndIsOfferedForOpening)
{
    struct Case {
        const char* chosen;
        const char* savedAs;
        PromptAnswer answer;
    };
    const Case cases[] = {
        { "list", "list.htm", PromptAnswer::Yes },
        { "report.HTM", "report.HTM", PromptAnswer::No },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        m_prompt.clear();
        m_desktop.opened.clear();
        m_prompt.answer(c.answer);
        const QString path = file(c.savedAs);
        ASSERT_TRUE(ProjectHtmlPage::save(page, file(c.chosen), m_question));
        EXPECT_EQ(read(path), page.text().toUtf8());
        EXPECT_EQ(m_prompt.texts(), QStringList{ m_question.arg(path) });
        EXPECT_EQ(m_desktop.opened, c.answer == PromptAnswer::Yes ? QStringList{ path } : QStringList());
    }
}

TEST_F(ProjectHtmlPageTest, AFailedWriteIsReportedWithItsReasonAndNeverOffered)
{
    EXPECT_FALSE(ProjectHtmlPage::save(page, file("no/such/folder/page"), m_question));
    ASSERT_EQ(m_prompt.texts().size(), 1);
    EXPECT_TRUE(m_prompt.texts()[0].startsWith(ProjectHtmlPage::kCouldNotOpen + QStringLiteral("\nNo such file")))
        << "the reason is told: " << m_prompt.texts()[0].toStdString();
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

} // namespace
