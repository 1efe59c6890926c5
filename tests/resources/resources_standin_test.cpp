// The resource window against the stand-in's demo project, through the registered module: a person
// added with two cost periods is saved, gets an account under their name, and is there with both
// periods when the window is opened again. The plan's dialog hook is installed with the window.
#include "core/open_project.h"
#include "core/project_info_record.h"
#include "core/prompt.h"
#include "core/server_call.h"
#include "core/session.h"
#include "resources/cost_page.h"
#include "resources/cost_period_table.h"
#include "resources/information_page.h"
#include "resources/resource_grid.h"
#include "resources/resource_grid_model.h"
#include "resources/resource_prop_sheet.h"
#include "resources/resource_template.h"
#include "resources/resource_view.h"
#include "shell/delete_resource_hook.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scripted_prompt.h"

#include "resources_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>

namespace dravik {
namespace {

class ResourcesOnStandin : public standintest::DemoProjectTest, private restest::WithApp {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        LogInToDemo(Session::kAdministrator);
        GetProjectInfo();
    }
    void TearDown() override
    {
        setDeleteResourceChooser({});
        Session::reset();
        openProject().reset();
    }
    // Opens the resource window the way the main frame does.
    CResourceView* Open()
    {
        CDocTemplate* docTemplate = app.docTemplate(kViewResourceList);
        EXPECT_TRUE(docTemplate);
        EXPECT_TRUE(docTemplate->openDocument(&area, kViewResourceList));
        return docTemplate->findView<CResourceView>();
    }

    testsupport::ScriptedPrompt prompt;
    PromptScope promptScope{ prompt };
    CProjMgmtApp app;
    QMdiArea area;
};

TEST_F(ResourcesOnStandin, APersonWithTwoCostPeriodsIsSavedAndShownAgain)
{
    setDeleteResourceChooser({});
    registerResourceTemplate(app);
    EXPECT_TRUE(deleteResourceChooserAvailable());

    CResourceView* view = Open();
    ASSERT_TRUE(view);
    const int stored = view->model()->book().lastFilledRow() + 1;
    ASSERT_GT(stored, 0) << "the demo project keeps a resource list";
    const QDate start = g_projectInfo.start.date();
    const QDate end = g_projectInfo.end.date();
    ASSERT_TRUE(start.isValid() && start < end);
    const QDate split = start.addDays(10);

    view->grid()->m_runSheet = [&](CResourcePropSheet& sheet) {
        sheet.informationPage()->idEdit()->setText("rae");
        sheet.informationPage()->nameEdit()->setText("Rae Quill");
        sheet.informationPage()->emailEdit()->setText("rae@example.org");
        sheet.informationPage()->costEdit()->setText("100");
        CCostPage* cost = sheet.ShowCostPage();
        cost->sameBox()->click();
        cost->table()->SetEnd(0, split);
        cost->table()->SetRate(1, "120");
        sheet.accept();
        return sheet.result();
    };
    view->grid()->setCurrentIndex(view->model()->index(stored, 0));
    view->grid()->EditResource();
    ASSERT_TRUE(view->document()->isModified());
    ASSERT_TRUE(view->Save()) << prompt.texts().join('|').toStdString();
    EXPECT_FALSE(view->document()->isModified());
    view->document()->onCloseDocument();

    // The account carries the person's name.
    QList<UserRecord> users;
    int count = 0;
    ASSERT_TRUE(CServerCall().ListUsers(users, count));
    const auto rae = std::find_if(users.begin(), users.end(), [](const UserRecord& u) { return u.userId == "rae"; });
    ASSERT_NE(rae, users.end());
    EXPECT_EQ(rae->realName, QStringLiteral("Rae Quill"));
    EXPECT_EQ(rae->status, 3);

    CResourceView* again = Open();
    ASSERT_TRUE(again);
    const ResourceBook& book = again->model()->book();
    EXPECT_EQ(
        book.rows[stored], (ResourceRow{ "rae", "Rae Quill", "Team Member", "1 u/d", "100 /d", "rae@example.org" }));
    EXPECT_TRUE(book.isSaved("rae"));
    ASSERT_GE(book.recordIndex("rae"), 0);
    EXPECT_TRUE(book.records[book.recordIndex("rae")].costVaries);
    ASSERT_GE(book.costTableIndex("rae"), 0);
    const QList<RatePeriod>& periods = book.costTables[book.costTableIndex("rae")].periods;
    ASSERT_EQ(periods.size(), 2);
    // The sheet stores its rows last first and the reader turns them round again.
    EXPECT_EQ(periods[0].from.date(), start);
    EXPECT_EQ(periods[0].to.date(), split);
    EXPECT_EQ(periods[0].rate, 100.0);
    EXPECT_EQ(periods[1].from.date(), split.addDays(1));
    EXPECT_EQ(periods[1].to.date(), end);
    EXPECT_EQ(periods[1].rate, 120.0);
    again->document()->onCloseDocument();
}

} // namespace
} // namespace dravik
