// Text the server cannot store is never replaced without a word: every path that stores what a user
// typed names the characters and where they are, goes back by default, and stores them as '?' only
// when the user says so. Against the stand-in's demo project, read back as the next load reads it.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "calendar/calendar_store.h"
#include "core/files/ansi_text_file.h"
#include "core/files/attachment_folder.h"
#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/model/open_project.h"
#include "core/server/reserved_record_io.h"
#include "core/model/risk_record.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list.h"
#include "exchange/plan_import.h"
#include "mail/mail_request.h"
#include "mail/recommend_mail.h"
#include "planstore/plan_save.h"
#include "resources/resource_loading.h"
#include "resources/resource_save.h"
#include "resources/server_resource_access.h"
#include "risks/risk_database_editor.h"
#include "shell/message_box_prompt.h"
#include "planstore/plan_loader.h"
#include "tests/app/program_fixture.h"
#include "tests/mail/fake_mail_program.h"
#include "tests/support/temp_dir.h"
#include "core/model/project_info_record.h"
#include "mail/mail_customize_flow.h"
#include "mail/mail_templates.h"
#include "projectinfo/add_phase_dlg.h"
#include "projectinfo/phases_dlg.h"
#include "richtext/rich_document.h"
#include "settings/password_change.h"
#include "settings/template_edit.h"
#include "tracking/status_save.h"
#include "tracking/task_links.h"
#include "tracking/tracking_server.h"
#include "versions/info_page.h"
#include "versions/project_add.h"
#include "versions/project_details_command.h"
#include "versions/save_version_flow.h"
#include "wizard/new_project_saves.h"

namespace {

using namespace dravik;

// Mixes characters the server's text cannot hold (two Chinese ones, U+0141 and U+017A) with two it
// can, U+00F3 and the euro sign. A path that replaced everything outside ASCII would therefore
// fail just as one that replaced nothing.
const QString kTyped = QStringLiteral("Install \u6F22\u5B57 \u0141\u00F3d\u017A \u20AC");
// One '?' stands for one lost character, so the length stays the same: the four letters after the
// Chinese pair become '?', U+00F3, 'd', '?'. The tests look for this text inside what was read
// back, so it must match exactly.
const QString kStored = QStringLiteral("Install ?? ?\u00F3d? \u20AC");
// The lost characters in the order they were typed, with a space between them. The test appends
// this straight to a path's place, which is why the places end in a colon and a space.
const QString kNamed = QStringLiteral("\u6F22 \u5B57 \u0141 \u017A");

// The first task of the plan that is not a summary.
qsizetype firstTask()
{
    // Gives an index into g_taskList, not a report number. The store paths pass it on to at() and
    // edit() without looking at it, so both tests that use it assert that it is not negative right
    // after loading the plan.
    for (qsizetype i = 0; i < g_taskList.count(); ++i)
        if (!g_taskList.at(i).m_bSummary)
            return i;
    return -1;
}

// What one of the server's list calls gives, each record as text.
template <class Record, class Shown> QStringList listed(bool (CServerCall::*list)(QList<Record>&, int&), Shown shown)
{
    // The member pointer chooses the server call and fixes the record type, so one body serves the
    // reports, versions and users. Each call makes a fresh request, so the texts come from the
    // server and not from lists the program holds in memory.
    QList<Record> records;
    int count = 0;
    (CServerCall().*list)(records, count);
    QStringList texts;
    for (const Record& r : records)
        texts << shown(r);
    return texts;
}

QString serverName(int reportNo)
{
    // Only the record asked for gives a text.
    return listed(&CServerCall::ListReports, [reportNo](const TaskListRecord& r) {
        // With reports 1, 2 and 3 and reportNo 2 the list is empty, name, empty, which joins to
        // the name alone. A number that is not listed gives an empty string.
        return r.reportNo == reportNo ? r.name : QString();
    }).join(QString());
}

QString allNames()
{
    // The separator keeps the end of one name and the start of the next from forming a match that
    // no single record holds.
    return listed(&CServerCall::ListReports, [](const TaskListRecord& r) { return r.name; }).join(u'|');
}

QString reservedText(int record)
{
    // The three parts are run together because the tests ask whether a text was stored, not in
    // which part. A record that cannot be read gives an empty string, which looks the same here as
    // an empty record.
    const auto texts = ReservedRecordIo::read(record);
    return texts ? texts->rep + texts->res + texts->ver : QString();
}

QString taskTexts(int reportNo)
{
    // As with the reserved records, the three texts are joined so that a caller can search for a
    // status comment without knowing which of them took it.
    QString rep, res, ver;
    int result = 0;
    CServerCall().ReadReportDetails(reportNo, rep, res, ver, result);
    return rep + res + ver;
}

QString spooledMail(const std::filesystem::path& spool)
{
    QString all;
    // Without a spool directory there is no mail, and directory_iterator would throw on a missing
    // path, so this is checked first.
    if (!std::filesystem::exists(spool))
        return all;
    for (const auto& entry : std::filesystem::directory_iterator(spool)) {
        // Binary mode keeps the bytes as they were spooled, and fromAnsi turns them back to text,
        // so a replaced character shows up as '?'. The order of the files is unspecified, which
        // does no harm because the result is only searched.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        all += fromAnsi(bytes.str());
    }
    return all;
}

QString versions()
{
    // Name and description are both shown, so the check that nothing was stored covers both texts
    // of a version.
    return listed(&CServerCall::GetVersionList, [](const VersionRecord& r) {
        return r.name + u' ' + r.description;
    }).join(u'|');
}

QString users()
{
    return listed(&CServerCall::ListUsers, [](const UserRecord& r) { return r.realName; }).join(u'|');
}

QString mailTemplate(QChar type)
{
    QString text;
    int result = 0;
    CServerCall().GetMailTemplate(type, text, result);
    return text;
}

// A status change of the first task with these details, saved as the status form saves it.
void changeStatusOfFirstTask(const testsupport::TempDir& dir, const QString& comment, const QStringList& links = {})
{
    // A reference into the global list, so the plan must be loaded and hold a task that is not a
    // summary.
    const CTaskRecord& task = g_taskList.at(firstTask());
    StatusChange change;
    change.reportNo = task.m_nReportNo;
    change.owner = session().userId;
    change.oldStatus = task.m_nStatus;
    // Status 1 becomes 2 and any other status becomes 1, so the new status always differs from the
    // old one. That lets the path run twice, first answered No and then Yes, whatever the first
    // run left in the list.
    change.newStatus = task.m_nStatus == 1 ? 2 : 1;
    change.comment = comment;
    change.links = links;
    ServerCallTracking server;
    AttachmentFolder folder(QString::fromStdString(dir.path().string()));
    StatusSave(server, g_taskList, folder, dravik::session()).run(change);
}

richtext::RichDocument plain(const QString& text)
{
    // Text with default formatting, for paths that take a formatted document where only the
    // characters matter.
    richtext::RichDocument doc;
    doc.append(text, richtext::RichCharFormat{});
    return doc;
}

// One path that stores a typed text: how it stores kTyped, what the store holds now, and the place
// the question must name. A path that refuses (a password) names the characters without asking,
// and stores nothing whatever the answer.
struct StorePath {
    // Becomes the last part of the test's name, where Google Test accepts only letters, digits and
    // underscores, and it must be unique within the table.
    const char* name;
    // Called twice in one test unless the path refuses: once answered No, once Yes. It must
    // therefore set up all it needs itself and still work after a run that stored nothing.
    std::function<void(apptest::Program&, const testsupport::TempDir&)> store;
    // Reads the store back afresh. It may return more than the typed text, since the test searches
    // it, but for a refusing path the result has to be the same before and after.
    std::function<QString(apptest::Program&, const testsupport::TempDir&)> stored;
    // The words that come directly before the named characters. It may be just the tail of the
    // place when the part before it depends on the demo data. Refusing paths leave it empty
    // because their branch does not read it.
    QString place;
    // Sends the test down its first branch: one message without Yes and No, and a store that reads
    // the same afterwards.
    bool refuses = false;
};

// Six Cyrillic letters followed by two digits that any code page holds. The refusal is expected to
// name the six letters.
const QString kPassword = QStringLiteral("\u041F\u0430\u0440\u043E\u043B\u044C12");

// Google Test finds this by argument-dependent lookup and prints the path's name for the
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const StorePath& p, std::ostream* os)
{
    *os << p.name;
}

QString exportPath(const testsupport::TempDir& dir)
{
    // The question names the file without its directory, so the file name here has to agree with
    // the place given in the ExportFile row.
    return QString::fromStdString(dir.file("Demo.rsk").string());
}

// The table is built during static initialisation, and the LinkList row already uses kTyped for
// its place. Objects of one source file are initialised in the order they are written, so kTyped
// has to stay above it.
const StorePath kPaths[] = {
    { "Task",
        [](apptest::Program&, const testsupport::TempDir&) {
            {
                // The inner braces end the edit object's life before the plan is saved.
                CTaskList::TaskEdit task = g_taskList.edit(firstTask());
                task->m_strName = kTyped;
            }
            PlanSave(dravik::openProject(), dravik::session()).run();
        },
        [](apptest::Program&, const testsupport::TempDir&) {
            // Asks the server for the name, because g_taskList holds the typed text from the edit
            // on, whether or not the save went through.
            return serverName(g_taskList.at(firstTask()).m_nReportNo);
        },
        QStringLiteral(", Task Name: ") },
    { "Resource",
        [](apptest::Program&, const testsupport::TempDir&) {
            // Read from the server on each run, so the name typed in the run answered No is not
            // carried over into the next one.
            ResourceBook book = ResourceLoading::fromServer(session().userRole);
            for (ResourceRow& row : book.rows)
                if (!row.id.isEmpty() && !row.type.isEmpty() && row.id != session().userId) {
                    // Changes the first row that has an id and a type and is not the signed-in
                    // user, then stops, so a single name is there to be asked about.
                    row.name = kTyped;
                    break;
                }
            ServerResourceAccess server(dravik::session());
            ResourceSave(server).run(
                book, { session().project, session().userId, session().userRole, openProject().userRights() });
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kResourceRecord); },
        QStringLiteral(", Resource Name: ") },
    { "Risk",
        [](apptest::Program&, const testsupport::TempDir&) {
            QList<CRiskRecord> risks = GetRiskDatabase().value();
            CRiskRecord risk;
            // One more than the number of risks: with four in the database the new one gets 5. The
            // database is read again on each run, so a risk that was turned down does not shift
            // the number.
            risk.id = int(risks.size()) + 1;
            risk.name = QStringLiteral("Strike");
            risk.type = QStringLiteral("Others");
            risk.probability = QStringLiteral("Low");
            risk.impact = QStringLiteral("High");
            risk.contingencyPlan = QStringLiteral("Call\n") + kTyped;
            RiskDatabaseEditor editor(risks);
            editor.add(risk);
            editor.save();
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kRiskRecord); },
        QStringLiteral("\"Strike\", Contingency Plan, line 2: ") },
    { "Calendar",
        [](apptest::Program&, const testsupport::TempDir&) {
            // The stored calendar is read first and handed over beside the new text. The entry for
            // month 12, day 25 is what the question calls "every December 25".
            CalendarStore::save(ReservedRecordIo::read(kCalendarRecord).value().rep,
                QStringLiteral("<CALENDER>\n<YEARLY>\n<12,25,") + kTyped
                    + QStringLiteral(">\n<ENDYEARLY>\n<MONTHLY>\n<ENDMONTHLY>\n<OTHER>\n<ENDOTHER>\n<ENDCALENDER>\n"),
                CalendarStore::LoadOutcome::Loaded, dravik::openProject(), dravik::session());
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kCalendarRecord); },
        QStringLiteral("Holiday every December 25, Comment: ") },
    { "Comment", [](apptest::Program&, const testsupport::TempDir& dir) { changeStatusOfFirstTask(dir, kTyped); },
        [](apptest::Program&, const testsupport::TempDir&) {
            return taskTexts(g_taskList.at(firstTask()).m_nReportNo);
        },
        QStringLiteral("Status comment: ") },
    { "Import",
        [](apptest::Program&, const testsupport::TempDir&) {
            workbook::Sheet sheet;
            sheet.setCell(1, 1, workbook::Cell::ofText(QStringLiteral("Task_Name")));
            // A row that needs no question. The place must then say row 3, which shows that rows
            // are counted as in the sheet, with the heading as row 1.
            sheet.setCell(2, 1, workbook::Cell::ofText(QStringLiteral("Plain")));
            sheet.setCell(3, 1, workbook::Cell::ofText(kTyped));
            CPlanImport::run(sheet, { ImportPair{ 1, importfield::kTaskName, QStringLiteral("Task_Name") } }, 2);
        },
        [](apptest::Program&, const testsupport::TempDir&) { return allNames(); },
        QStringLiteral("Row 3, Task Name: ") },
    { "ExportFile",
        [](apptest::Program&, const testsupport::TempDir& dir) { AnsiTextFile::write(exportPath(dir), kTyped); },
        [](apptest::Program&, const testsupport::TempDir& dir) {
            // After a No there may be no file to read; the empty string then counts as nothing
            // stored.
            return AnsiTextFile::read(exportPath(dir)).value_or(QString());
        },
        QStringLiteral("File \"Demo.rsk\": ") },
    { "ServerMail",
        [](apptest::Program&, const testsupport::TempDir&) {
            mail::sendReportMail(QStringLiteral("ann@example.com"), QStringLiteral("Status"), kTyped);
        },
        [](apptest::Program& program, const testsupport::TempDir&) {
            return spooledMail(program.standin().spoolDir());
        },
        QStringLiteral("Body: ") },
    { "RecommendMailThroughTheServer",
        [](apptest::Program&, const testsupport::TempDir&) {
            // No mail program takes it, so the form falls back to the server's mail request.
            mailtest::FakeMailProgram noMailProgram(3);
            // An optional, so that "no answer yet" differs from "answered, not sent". The wait
            // ends on either answer, and the run answered No has to report back as well.
            std::optional<bool> sent;
            mail::sendRecommendation(QStringLiteral("ann@example.com"), QStringLiteral("Try it"), kTyped,
                mail::MailProgramWatch{}, [&sent](bool s) { sent = s; });
            ASSERT_TRUE(QTest::qWaitFor([&sent] { return sent.has_value(); }, 20000));
        },
        [](apptest::Program& program, const testsupport::TempDir&) {
            return spooledMail(program.standin().spoolDir());
        },
        QStringLiteral("Message: ") },
    { "Phase",
        [](apptest::Program&, const testsupport::TempDir&) {
            CPhasesDlg dlg(dravik::openProject(), dravik::session());
            dlg.load();
            // Stands in for showing the add dialog: it fills in the name, presses Set and reports
            // whether the dialog accepted it. The phase is then in the list, and onSave sends the
            // list to the server.
            dlg.setRunPhaseDialog([](CAddPhaseDlg& phase) {
                phase.nameBox()->setText(kTyped);
                phase.onSet();
                return phase.result() == QDialog::Accepted;
            });
            dlg.onAddPhase();
            dlg.onSave();
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kPhaseRecord); },
        QStringLiteral("\", Phase: ") },
    { "ProjectDetails",
        [](apptest::Program&, const testsupport::TempDir&) {
            GetProjectInfo();
            // The function takes the place of showing the sheet. OnOK decides the sheet's result,
            // and the command learns from the returned value whether it was accepted.
            ProjectDetailsCommand::run(dravik::openProject(), [] {
                CProjectAdd sheet(CProjectAdd::kDetailsCaption, dravik::openProject(), dravik::session());
                sheet.infoPage()->nameEdit()->setText(kTyped);
                sheet.OnOK();
                return sheet.result() == QDialog::Accepted;
            });
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kProjectInfoRecord); },
        QStringLiteral("Project Details, Name: ") },
    { "Version",
        [](apptest::Program&, const testsupport::TempDir&) {
            SaveVersionFlow flow(dravik::openProject());
            flow.load();
            // The version's name holds a character that does not fit either. The test still allows
            // just one message, so the name and the description have to share one question.
            flow.save(SaveVersionFlow::kNewVersion, QStringLiteral("Wersja\u0141"), kTyped, QString());
        },
        [](apptest::Program&, const testsupport::TempDir&) { return versions(); }, QStringLiteral("Description: ") },
    { "ResponseTemplate",
        [](apptest::Program&, const testsupport::TempDir& dir) {
            // The current templates are read first and passed along with the new response text.
            // Dereferencing the result requires that this read succeeded.
            TemplateEdit::write(*TemplateEdit::read(dravik::session()), kTyped,
                QString::fromStdString(dir.path().string()), dravik::session());
        },
        [](apptest::Program&, const testsupport::TempDir&) {
            TemplateEdit::Templates t;
            int result = 0;
            CServerCall().ReadTemplates(t.report, t.response, t.review, result);
            return t.response;
        },
        QStringLiteral("Response Template: ") },
    { "MailTemplate",
        [](apptest::Program&, const testsupport::TempDir&) {
            // The body fits the code page, so the subject is the one text with something to name.
            mail::setServerTemplate(0, kTyped, plain(QStringLiteral("Welcome")));
        },
        [](apptest::Program&, const testsupport::TempDir&) {
            return mailTemplate(QLatin1Char(mail::mailTypeRow(0).serverType));
        },
        QStringLiteral("Subject: ") },
    { "Signature",
        [](apptest::Program&, const testsupport::TempDir&) {
            mail::setServerTemplate(mail::kSignatureRow, QString(), plain(kTyped));
        },
        [](apptest::Program&, const testsupport::TempDir&) {
            QString text;
            int result = 0;
            CServerCall().GetSignature(text, result);
            return text;
        },
        QStringLiteral("Signature: ") },
    { "LinkList",
        // A status change needs words of its own; links alone are refused before anything is asked.
        [](apptest::Program&, const testsupport::TempDir& dir) {
            changeStatusOfFirstTask(dir, QStringLiteral("Linked"), { kTyped });
        },
        [](apptest::Program&, const testsupport::TempDir& dir) {
            ServerCallTracking server;
            AttachmentFolder folder(QString::fromStdString(dir.path().string()));
            TaskLinks links(server, folder, g_taskList.at(firstTask()).m_nReportNo);
            links.load();
            return links.links().join(u'|');
        },
        QStringLiteral("Link \"") + kTyped + QStringLiteral("\": ") },
    { "WizardManagers",
        [](apptest::Program&, const testsupport::TempDir&) {
            // As the wizard's Finish does: the texts are asked about before anything is sent.
            const QList<wizard::NewManager> managers{ wizard::NewManager{
                QStringLiteral("wizpm"), kTyped, 10.0, QStringLiteral("pm@example.com") } };
            CodePageCheck check;
            wizard::ManagersSave::addTexts(check, managers);
            // ask() gives a consent when the user agrees and nothing when they go back, so going
            // back skips the run altogether. The scope object must live as long as the run,
            // because the conversions happen during it and text without a consent is refused
            // there, as the CodePageGate test shows.
            if (const std::optional<CodePageConsent> consent = check.ask()) {
                const CodePageConsentScope agreed(*consent);
                wizard::ManagersSave().run(session().project, managers, session());
            }
        },
        // The user list keeps 15 characters of a name; the project's resources keep it whole.
        [](apptest::Program&, const testsupport::TempDir&) { return users() + u'|' + reservedText(kResourceRecord); },
        QStringLiteral("\"wizpm\", Name: ") },
    { "WizardProjectInformation",
        [](apptest::Program&, const testsupport::TempDir&) {
            CProjectInfo info;
            info.id = session().project;
            info.name = kTyped;
            wizard::RisksSave risksSave;
            CodePageCheck check;
            // Unlike the managers' texts, these are gathered by the same object that later runs,
            // and gathering can itself fail. In that case nothing is asked or sent.
            if (!risksSave.check(check, {}, info))
                return;
            if (const std::optional<CodePageConsent> consent = check.ask()) {
                const CodePageConsentScope agreed(*consent);
                risksSave.run(session().project, {}, info, session());
            }
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kProjectInfoRecord); },
        QStringLiteral("Project Details, Name: ") },
    { "WizardRisks",
        [](apptest::Program&, const testsupport::TempDir&) {
            // Fills g_projectInfo, which is stored together with the risks. It is passed on
            // unchanged, so the place expected in the question is the risk's.
            GetProjectInfo();
            const CRiskRecord risk{ 1, QStringLiteral("Strike"), QStringLiteral("Others"), QStringLiteral("Low"),
                QStringLiteral("High"), QStringLiteral("Call\n") + kTyped };
            wizard::RisksSave risksSave;
            CodePageCheck check;
            if (!risksSave.check(check, { risk }, g_projectInfo))
                return;
            if (const std::optional<CodePageConsent> consent = check.ask()) {
                const CodePageConsentScope agreed(*consent);
                risksSave.run(session().project, { risk }, g_projectInfo, session());
            }
        },
        [](apptest::Program&, const testsupport::TempDir&) { return reservedText(kRiskRecord); },
        QStringLiteral("\"Strike\", Contingency Plan, line 2: ") },
    { "OwnPassword",
        [](apptest::Program&, const testsupport::TempDir&) { PasswordChange::changeOwn(dravik::session(), kPassword); },
        [](apptest::Program&, const testsupport::TempDir&) {
            int result = 0;
            CServerCall().Login(session().project, session().userId, QStringLiteral("????????"), result);
            return QString::number(result);
        },
        QString(), true },
    { "UserPassword",
        [](apptest::Program&, const testsupport::TempDir&) {
            PasswordChange::changeUser(QStringLiteral("zoe"), kPassword, kPassword);
        },
        [](apptest::Program&, const testsupport::TempDir&) {
            int result = 0;
            CServerCall().Login(session().project, QStringLiteral("zoe"), QStringLiteral("????????"), result);
            return QString::number(result);
        },
        QString(), true },
};

class StoredText : public testing::TestWithParam<StorePath> { };

// Each path gets its own program and directory. The No run comes before the Yes run on the same
// server, because only then does an untouched store prove anything; after a Yes the replaced text
// would already be there.
TEST_P(StoredText, IsNamedFirstAndReplacedOnlyWhenTheUserSaysSo)
{
    const StorePath& path = GetParam();
    apptest::Program program;
    testsupport::TempDir dir;
    PlanLoader(dravik::openProject()).load();
    ASSERT_GE(firstTask(), 0);
    // Drops whatever loading the plan may have said, so the message count below starts from zero.
    program.prompt.clear();

    if (path.refuses) {
        const QString before = path.stored(program, dir);
        // Cleared again because reading the store also calls the server, and a message from that
        // must not count as the refusal.
        program.prompt.clear();
        path.store(program, dir);
        ASSERT_EQ(program.prompt.messages().size(), 1u) << program.prompt.texts().join('|').toStdString();
        // Buttons other than Yes and No show that the user is told, with no way to store the text
        // anyway.
        EXPECT_NE(program.prompt.messages().front().buttons, PromptButtons::YesNo);
        EXPECT_TRUE(
            program.prompt.texts().front().contains(QStringLiteral("\u041F \u0430 \u0440 \u043E \u043B \u044C")))
            << program.prompt.texts().front().toStdString();
        EXPECT_EQ(path.stored(program, dir), before);
        return;
    }

    // Going back (the default) stores nothing.
    program.prompt.answer(PromptAnswer::No);
    path.store(program, dir);
    // Exactly one message, although four characters are lost: they are gathered into a single
    // question.
    ASSERT_EQ(program.prompt.messages().size(), 1u) << program.prompt.texts().join('|').toStdString();
    const auto& asked = program.prompt.messages().front();
    EXPECT_EQ(asked.caption, CodePageCheck::kCaption);
    EXPECT_EQ(asked.defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(asked.text.contains(path.place + kNamed)) << asked.text.toStdString();
    const QString untouched = path.stored(program, dir);
    // Looks for both ways the text could have slipped in, replaced or whole. "Install ?" is the
    // start of kStored; a bare '?' would be too loose, since other stored text may contain one.
    EXPECT_FALSE(untouched.contains(QStringLiteral("Install ?")) || untouched.contains(kTyped))
        << untouched.toStdString();

    // Storing with the replacements: the next read gives what the server keeps.
    program.prompt.clear();
    program.prompt.answer(PromptAnswer::Yes);
    path.store(program, dir);
    // At least one here, not exactly one, because a store that goes through may have more to say
    // afterwards. The question still has to come first.
    ASSERT_GE(program.prompt.messages().size(), 1u);
    EXPECT_EQ(program.prompt.messages().front().caption, CodePageCheck::kCaption);
    EXPECT_TRUE(path.stored(program, dir).contains(kStored)) << path.stored(program, dir).toStdString();
}

// Uses the path's name instead of an index, so a failing test shows which path broke and can be
// picked by a filter.
INSTANTIATE_TEST_SUITE_P(Paths, StoredText, testing::ValuesIn(kPaths),
    [](const testing::TestParamInfo<StorePath>& info) { return std::string(info.param.name); });

// A store that forgets to ask is refused at the conversion, whichever way it reaches the server: an
// argument, a record, a reserved record's text. Nothing of it is stored.
TEST(CodePageGate, AStoreThatDoesNotAskIsRefused)
{
    apptest::Program program;
    PlanLoader(dravik::openProject()).load();
    ASSERT_GE(firstTask(), 0);
    const QString unasked = QStringLiteral("Forgotten \u0416 \u6F22");
    // These three are the state before, one for each store tried below, and they are compared once
    // all three have been refused.
    const QString versionsBefore = versions();
    const QString phases = reservedText(kPhaseRecord);
    const QString name = serverName(g_taskList.at(firstTask()).m_nReportNo);

    int result = 0;
    TaskListRecord record;
    // The whole record is fetched and just its name changed, so the name is the one thing in it
    // that should cause the refusal.
    ASSERT_TRUE(CServerCall().RecordDetails(g_taskList.at(firstTask()).m_nReportNo, record, result));
    record.name = unasked;
    // The lambdas hold references to record and result, so these must outlive the loop. None of
    // them opens a consent scope, which is what makes each one a store that forgot to ask.
    const std::function<bool()> stores[] = {
        [&] { return CServerCall().CreateVersion(QStringLiteral("Forgotten"), unasked, result); },
        [&] { return ReservedRecordIo::write(kPhaseRecord, unasked, unasked, unasked, 7).has_value(); },
        [&] { return CServerCall().ModifyRecord(record, result); },
    };
    for (const auto& store : stores) {
        program.prompt.clear();
        EXPECT_FALSE(store());
        ASSERT_EQ(program.prompt.messages().size(), 1u) << program.prompt.texts().join('|').toStdString();
        // The refusal has its own caption, which tells it apart from the question that
        // CodePageCheck asks.
        EXPECT_EQ(program.prompt.messages().front().caption, CodePageRefusal::kCaption);
        EXPECT_TRUE(program.prompt.texts().front().contains(QStringLiteral("\u0416 \u6F22")));
    }
    EXPECT_EQ(versions(), versionsBefore);
    EXPECT_EQ(reservedText(kPhaseRecord), phases);
    EXPECT_EQ(serverName(g_taskList.at(firstTask()).m_nReportNo), name);
}

// The real box the program shows: Enter goes back to edit.
TEST(CodePageQuestion, TheRealBoxGoesBackByDefault)
{
    // Qt needs its application object before any widget is made, and this test has no Program to
    // create one.
    apptest::app();
    MessageBoxPrompt boxes;
    PromptScope scope(boxes);
    CodePageCheck check;
    check.add(QStringLiteral("Task 1 \"x\", Task Name"), kTyped);
    QString shownText;
    QString defaultText;
    // Queued before ask() is called, because ask() blocks in the box's own event loop. The timer
    // fires inside that loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        // Return presses the default button, so this goes the way a user goes who just hits Enter.
        // It also closes the box and lets ask() return.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(check.ask());
    EXPECT_TRUE(shownText.contains(QStringLiteral("Task 1 \"x\", Task Name: ") + kNamed)) << shownText.toStdString();
    // Button texts may carry '&' as the mark of their shortcut key, so "&No" is compared as "No".
    EXPECT_EQ(defaultText.remove(u'&'), QStringLiteral("No"));
}

} // namespace
