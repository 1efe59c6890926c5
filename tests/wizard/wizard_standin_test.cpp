#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <limits>
#include <optional>

#include "core/reserved_record_io.h"
#include "core/server_call.h"
#include "core/session.h"
#include "core/tagged_text.h"
#include "tests/standin/standin_fixture.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/temp_dir.h"
#include "wizard/new_project_wizard.h"
#include "wizard/ui_config_file.h"
#include "wizard/wizard_pages.h"

namespace dravik::wizard {
namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "wizard_tests";
    static char* argv[] = { name, nullptr };
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct BudgetCase {
    const char* locale; // empty: the program's start-up locale
    QString typed;
    QString stored;
};

// The budget is typed as the user writes numbers and stored with a full stop and three decimals, in
// single precision, from 0 to the largest value that holds.
TEST(WizardBudgetBox, TypedInTheUsersLocaleStoredAsTheProjectKeepsIt)
{
    App();
    const QString largest = QString::number(double(std::numeric_limits<float>::max()), 'f', 0);
    const BudgetCase cases[] = {
        { "", QStringLiteral("1234.5"), QStringLiteral("1234.500") },
        { "", QStringLiteral("0.001"), QStringLiteral("0.001") },
        { "", QStringLiteral("0"), QStringLiteral("0.000") },
        { "", QStringLiteral("-"), QStringLiteral("0.000") }, // no sign: nothing below the lower limit
        { "", largest, largest + QStringLiteral(".000") },
        { "", largest + QStringLiteral("9"), largest + QStringLiteral(".000") }, // beyond it: the digit is refused
        { "de_DE.UTF-8", QStringLiteral("1234,5"), QStringLiteral("1234.500") },
    };
    for (const BudgetCase& c : cases) {
        std::optional<testsupport::ScopedLocale> locale;
        const QLocale before;
        if (*c.locale) {
            locale.emplace(c.locale);
            ASSERT_TRUE(locale->active());
            QLocale::setDefault(QLocale(QString::fromLatin1(c.locale).section(u'.', 0, 0)));
        }
        {
            CProjectInfoPage info;
            WizardDialogs dialogs;
            CProjectResourcesPage page(info, dialogs);
            QDoubleSpinBox* box = page.budgetBox();
            box->clear();
            QTest::keyClicks(box, c.typed);
            EXPECT_EQ(TaggedText::money(page.budget()), c.stored) << c.locale << " " << c.typed.toStdString();
        }
        QLocale::setDefault(before);
    }
}

class WizardStandinTest : public standintest::DemoProjectTest {
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        App();
        LogInToDemo(Session::kAdministrator);
        appDir = QString::fromStdString(dir.path().string()) + QLatin1Char('/');
        session().appDir = appDir;
        QByteArray config(5192, '\0');
        config.replace(4, 5, "Menus");
        writeFile(appDir + UIConfigFileName(), config);
        writeFile(appDir + "templates/calendar.tsw",
            "1\n<NAME>\nOffice\n<ENDNAME>\n<CALENDER>\n<YEARLY>\n<12,25,Christmas>\n<ENDYEARLY>\n<MONTHLY>\n"
            "<1,1,1,1,1,1,1,Sundays>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n<->\n");
        writeFile(
            appDir + "templates/small.tsk", "Small project\n<1,Plan,5,1,0,>\n<2,Build,3,2,5,>\n<3,Test,2,2,8,>\n");
        dialogs.newManager = [this](QWidget*) -> std::optional<NewManager> {
            if (managers.isEmpty())
                return std::nullopt;
            return managers.takeFirst();
        };
    }

    // Fills the pages as a user would and presses Next to the end.
    void fillAndWalk(CNewProjectWizardDlg& w)
    {
        w.show();
        w.infoPage().idBox()->setText(QStringLiteral("Rocket"));
        w.OnNext();
        ASSERT_EQ(w.GetActivePageIndex(), 1);
        w.schedulePage().calendarBox()->setCurrentText(QStringLiteral("Office"));
        w.OnNext();
        managers = { { QStringLiteral("pm1"), QStringLiteral("Pat Manager"), 120.5, QStringLiteral("pat@x.org") },
            { adminId(), QStringLiteral("Admin Again"), 1, QStringLiteral("a@x.org") } };
        w.resourcesPage().AddManager(managers.takeFirst());
        w.resourcesPage().AddManager(managers.takeFirst());
        w.resourcesPage().setTeamSummary(9, 3, 24, 1234.5);
        w.OnNext();
        w.tasksPage().templateBox()->setCurrentText(QStringLiteral("Small project"));
        w.OnNext();
        ASSERT_EQ(w.GetActivePageIndex(), 4);
        ASSERT_TRUE(w.finishButton()->isEnabled());
        w.risksPage().AddRisk({ 0, QStringLiteral("Late parts"), QStringLiteral("Schedule"), QStringLiteral("High"),
            QStringLiteral("Low"), QStringLiteral("Order early") });
        w.risksPage().AddRisk({ 0, QStringLiteral("Staff leave"), QStringLiteral("Resource"), QStringLiteral("Low"),
            QStringLiteral("High"), QStringLiteral("Cross-train") });
    }

    std::optional<ReservedTexts> record(int number)
    {
        const QString previous = session().project;
        session().project = QStringLiteral("rocket");
        auto texts = ReservedRecordIo::read(number);
        session().project = previous;
        return texts;
    }

    testsupport::TempDir dir;
    QString appDir;
    QList<NewManager> managers;
    WizardDialogs dialogs;
    testsupport::ScriptedPrompt answers;
    PromptScope scope{ answers };
};

TEST_F(WizardStandinTest, FinishCreatesTheProjectWithEverythingThePagesHold)
{
    CNewProjectWizardDlg w(dialogs);
    fillAndWalk(w);
    w.OnFinish();
    EXPECT_EQ(w.result(), CWizardHostDlg::kFinished);
    EXPECT_EQ(w.infoPage().projectId(), QStringLiteral("rocket"));
    EXPECT_EQ(session().project, QStringLiteral("Demo")) << "the session's project is left as it was";

    const auto calendar = record(100001);
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->rep.startsWith(QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,Christmas>")));

    const auto resources = record(100002);
    ASSERT_TRUE(resources);
    EXPECT_EQ(resources->rep,
        QStringLiteral("<RE-SOURCE>\n<h,pm1,Pat Manager,Project Manager,1 u/d,120.500 /d,y,n,pat@x.org>\n"
                       "<RE-SOURCE_END>\n"));
    ASSERT_FALSE(answers.texts().isEmpty());
    EXPECT_TRUE(answers.texts().last().startsWith("Could not add user '" + adminId() + "'.\n"));

    const auto info = record(100004);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->rep.startsWith(QStringLiteral("<PROJECT_INFO>\n<[ID]>rocket<[ID_END]>")));
    EXPECT_TRUE(info->rep.contains(QStringLiteral("<[MAXTM]>9<[MAXTM_END]><[MINTM]>3<[MINTM_END]>")));
    EXPECT_TRUE(info->rep.contains(QStringLiteral("<[BUDGET]>1234.500<[BUDGET_END]>")));

    const auto risks = record(100005);
    ASSERT_TRUE(risks);
    EXPECT_EQ(risks->rep,
        QStringLiteral("<RISK_DB>\n<RISK>\n<1,Late parts,Schedule,High,Low,n,0>\n<plan>Order early<endplan>\n"
                       "<ENDRISK>\n<RISK>\n<2,Staff leave,Resource,Low,High,n,0>\n<plan>Cross-train<endplan>\n"
                       "<ENDRISK>\n<ENDRISK_DB>\n"));

    // Ten reserved records, then the template's tasks as the new plan.
    int reserved = 0;
    int planned = 0;
    for (int number = 100001; number <= 100020; ++number)
        if (const auto r = recordDetails(QStringLiteral("rocket"), number))
            ++(number <= 100010 ? reserved : planned);
    EXPECT_EQ(reserved, 10);
    EXPECT_EQ(planned, 3);

    session().project = QStringLiteral("rocket");
    UIConfigRecord config;
    int result = 0;
    ASSERT_TRUE(CServerCall().CheckUICfg(0, config, result));
    EXPECT_EQ(config.bytes.substr(4, 5), "Menus");
}

// A risk the risk database's readers would cut short (an imported one: the add dialog refuses it as
// typed) is named at Finish and nothing of the risks is stored; without it Finish goes on.
TEST_F(WizardStandinTest, ARiskTheDatabaseCannotCarryIsNamedAndStoresNothing)
{
    CNewProjectWizardDlg w(dialogs);
    fillAndWalk(w);
    w.risksPage().AddRisk({ 0, QStringLiteral("Flood<ENDRISK"), QStringLiteral("Others"), QStringLiteral("Low"),
        QStringLiteral("High"), QStringLiteral("Sandbags") });
    w.OnFinish();
    EXPECT_NE(w.result(), CWizardHostDlg::kFinished);
    ASSERT_FALSE(answers.texts().isEmpty());
    EXPECT_TRUE(answers.texts().last().startsWith(
        QStringLiteral("The risk database could not be added.\nRisk 3, 'Flood<ENDRISK': The ")))
        << answers.texts().last().toStdString();
    const auto refused = record(100005);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->rep.contains(QStringLiteral("<RISK>")));

    w.risksPage().RemoveRisk(2);
    w.OnFinish();
    EXPECT_EQ(w.result(), CWizardHostDlg::kFinished);
    const auto risks = record(100005);
    ASSERT_TRUE(risks);
    EXPECT_TRUE(risks->rep.startsWith(QStringLiteral("<RISK_DB>\n<RISK>\n<1,Late parts,")));
    EXPECT_FALSE(risks->rep.contains(QStringLiteral("Flood")));
}

TEST_F(WizardStandinTest, ATakenIdInAnotherCaseIsRefusedAtNext)
{
    CNewProjectWizardDlg w(dialogs);
    w.show();
    w.infoPage().idBox()->setText(QStringLiteral("DEMO"));
    w.OnNext();
    EXPECT_EQ(w.GetActivePageIndex(), 0);
    EXPECT_EQ(answers.texts(),
        QStringList{ QStringLiteral("A Project with the same ID already exists, please enter another ID") });
}

TEST_F(WizardStandinTest, WithoutTheConfigurationFileFinishCreatesNothing)
{
    CNewProjectWizardDlg w(dialogs);
    fillAndWalk(w);
    QFile::remove(appDir + UIConfigFileName());
    w.OnFinish();
    EXPECT_NE(w.result(), CWizardHostDlg::kFinished);
    EXPECT_TRUE(answers.texts().last().startsWith(QStringLiteral("Could not find configurations file")));
    EXPECT_TRUE(listReports(QStringLiteral("rocket")).empty());
}

} // namespace
} // namespace dravik::wizard
