// Two sessions on one stand-in open the same shared record, each changes it and confirms: whatever
// the order, a change of one is never lost to the other's save. Changes to different entries both
// reach the server without a question; changes to one entry ask once, and each answer does what it
// says (Yes keeps this session's, No the server's).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calendar/calendar_store.h"
#include "core/model/merge_rounds.h"
#include "core/model/record_read_state.h"
#include "core/model/open_project.h"
#include "core/model/phase_record.h"
#include "core/model/project_info_record.h"
#include "core/model/resource_record.h"
#include "core/model/risk_record.h"
#include "core/model/user_rights_record.h"
#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/holiday_calendar_text.h"
#include "mail/mail_customize_flow.h"
#include "mail/mailing_options.h"
#include "projectinfo/add_phase_dlg.h"
#include "projectinfo/phases_dlg.h"
#include "projectinfo/project_info_dlg.h"
#include "resources/resource_loading.h"
#include "resources/resource_save.h"
#include "resources/server_resource_access.h"
#include "risks/risk_database_editor.h"
#include "risks/risks_occurred.h"
#include "serverapi/wire/result_codes.h"
#include "settings/pref_privileges_page.h"
#include "settings/preference_pages.h"
#include "settings/preference_sheet.h"
#include "settings/privilege_boxes.h"
#include "settings/template_edit.h"
#include "shell/main_frame.h"
#include "versions/project_details_command.h"
#include "widgets/rtf_edit_ctrl.h"
#include "tests/app/program_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace dravik;

// One session's window on the record: change makes one of the table's edits (0: this session's own
// entry when it is session A, 1: when it is B; 2 and 3: A's and B's value for one shared entry, and
// any later one another value for that entry), save confirms.
struct Editor {
    // The edits live in objects that both functions hold by shared pointer, or in the open project
    // itself. Copying an Editor therefore gives a second handle on the same edits, and a save made
    // later sees every change made before it.
    std::function<void(int edit)> change;
    // An empty function has a meaning here: windowOf returns an Editor without a save when a
    // record has no window of its own, and the lock test then uses the row's open instead.
    std::function<bool()> save;
    // False for a window whose save tells its failures but reports none (it stays open whatever came).
    bool reportsFailure = true;
};

struct Row {
    // Also the test's name and the key windowOf compares with, so it may hold letters, digits and
    // underscores, and a rename has to be made in windowOf too. A name windowOf does not know
    // falls back to the record's writer without any failure.
    const char* name;
    // May be empty, so each test checks it before the call. It runs after the program has signed
    // in, because the seeds use the session to reach the server.
    std::function<void()> seed; // what both sessions find
    std::function<Editor()> open;
    // Reads the server anew at each call and looks at no editor, so it shows what was stored and
    // not what a window believes. The tests ask it about edits 0 to 3; the later edits have no
    // entry in kNames.
    std::function<bool(int edit)> holds; // whether the server holds that edit now
    bool sharedEntries = true; // false: a record of switches, where both sides can only agree
    // The stand-in's administrator is no account of its own; a record kept per account needs it enrolled,
    // and a window only a manager saves from needs it a manager.
    const char* adminAs = "";
    // A reserved record, whose question names who saved it last and when.
    bool reserved = true;
    // One text: every edit changes the same entry.
    bool oneText = false;
};

// A window over a record's texts: read when opened, written through the record's writer.
Editor textEditor(const std::function<QStringList()>& read,
    const std::function<QStringList(QStringList texts, int edit)>& edit,
    const std::function<bool(const QStringList& base, const QStringList& mine)>& write)
{
    // Two copies of the same read: base stays as it was, mine takes the edits. The writer gets
    // both, and the difference between them is this session's own change, while the difference
    // between base and the server is what others did. The base is not moved on after a save, so a
    // save repeated after a refusal still compares with the texts first read.
    auto base = std::make_shared<QStringList>(read());
    auto mine = std::make_shared<QStringList>(*base);
    return { [=](int e) { *mine = edit(*mine, e); }, [=] { return write(*base, *mine); } };
}

// Returns the asked parts as a list, with rep before res. With both bits set, rep is at 0 and res
// at 1; with kRes alone, res is at 0. Callers index the list by that order, so the read and edit
// functions of a row must agree on the bits.
QStringList recordTexts(int record, int writeIn)
{
    const std::optional<ReservedTexts> t = ReservedRecordIo::read(record);
    EXPECT_TRUE(t);
    QStringList texts;
    if (writeIn & ReservedRecordIo::kRep)
        texts.append(t->rep);
    if (writeIn & ReservedRecordIo::kRes)
        texts.append(t->res);
    return texts;
}

// The first name of each session is contained in its shared one: "A's shared" holds "A's". A row
// that searches with contains therefore keeps the two in different fields, as ProjectDetails does
// with scope and name, or is a oneText row, where no test sets both.
const char* const kNames[] = { "A's", "B's", "A's shared", "B's shared" };

// The value an edit sets: the names above, and for each later edit (another session that keeps saving
// the shared entry) a value of its own.
QString nameOf(int edit)
{
    if (edit < int(std::size(kNames)))
        return QString::fromLatin1(kNames[edit]);
    // The number makes each value new: edit 4 gives "Other 4" and edit 5 "Other 5", so the second
    // is a real change against the first.
    return QStringLiteral("Other %1").arg(edit);
}

// The same body for the seed and for both sessions, so that the subject is the one part of the
// mail in which they can differ.
richtext::RichDocument mailBody()
{
    richtext::RichDocument body;
    body.append(QStringLiteral("Hello"), richtext::RichCharFormat{});
    return body;
}

QList<CRiskRecord> risksOnServer()
{
    return GetRiskDatabase().value();
}

// Leaves two risks, since one row edits the first and the second separately. The list just read is
// passed as the base, so this save meets no change by another session. A failed ASSERT ends this
// function but not the test that called it.
void seedRisks()
{
    CRiskRecord first;
    first.id = 1;
    first.name = QStringLiteral("Rain");
    CRiskRecord second = first;
    second.id = 2;
    second.name = QStringLiteral("Strike");
    ASSERT_EQ(SaveRiskDatabase(risksOnServer(), { first, second }), kServerOk);
}

// Each row's place here is the parameter of the three suites below, so a new row joins all of them
// by itself. Its edits have to keep the pattern: 0 and 1 must merge without a question, while 2
// and 3 must give one entry two different values, unless the row has sharedEntries false.
const Row kRows[] = {
    { "RiskDatabase", seedRisks,
        [] {
            return textEditor([] { return recordTexts(kRiskRecord, ReservedRecordIo::kRep); },
                [](QStringList texts, int e) {
                    QList<CRiskRecord> risks = ParseRiskDatabase(texts[0]);
                    if (e < 2) {
                        // Each session's new risk takes the next id of the list it read: the same one.
                        CRiskRecord added;
                        // With the seeded ids 1 and 2, both sessions give their new risk the id 3.
                        // The check below goes by name, so it passes when both risks are stored,
                        // whatever ids they end with.
                        added.id = risks.last().id + 1;
                        added.name = nameOf(e);
                        risks.append(added);
                    } else {
                        risks[0].contingencyPlan = nameOf(e);
                    }
                    return QStringList{ formatRiskDatabase(risks) };
                },
                [](const QStringList& base, const QStringList& mine) {
                    return SaveRiskDatabase(ParseRiskDatabase(base[0]), ParseRiskDatabase(mine[0])) == kServerOk;
                });
        },
        [](int e) {
            // Edits 0 and 1 are looked for among the names and edits 2 and 3 among the contingency
            // plans, the fields the edit function above writes them to.
            const QList<CRiskRecord> risks = risksOnServer();
            for (const CRiskRecord& r : risks)
                if ((e < 2 ? r.name : r.contingencyPlan) == QLatin1String(kNames[e]))
                    return true;
            return false;
        } },
    { "RiskCountsOfAPlanSave", seedRisks,
        [] {
            return textEditor([] { return recordTexts(kRiskRecord, ReservedRecordIo::kRep); },
                [](QStringList texts, int e) {
                    QList<CRiskRecord> risks = ParseRiskDatabase(texts[0]);
                    // Edit 0 counts an occurrence on the first risk and edit 1 renames the second.
                    // Edits 2 and 3 rename the first risk, so when a third window makes edit 0
                    // during a question, the count and the name of one risk have to be merged
                    // separately.
                    if (e == 0) {
                        risks[0].occurred = true;
                        ++risks[0].occurrences;
                    } else {
                        risks[e == 1 ? 1 : 0].name = nameOf(e);
                    }
                    return QStringList{ formatRiskDatabase(risks) };
                },
                [](const QStringList& base, const QStringList& mine) {
                    return SaveRiskDatabase(ParseRiskDatabase(base[0]), ParseRiskDatabase(mine[0])) == kServerOk;
                });
        },
        [](int e) {
            const QList<CRiskRecord> risks = risksOnServer();
            // The count must be exactly 1: a merge that lost the occurrence, or a repeated save
            // that added it twice, fails here.
            if (e == 0)
                return risks[0].occurred && risks[0].occurrences == 1;
            return risks[e == 1 ? 1 : 0].name == QLatin1String(kNames[e]);
        } },
    { "Calendar",
        [] {
            // One yearly holiday is needed because edits 2 and 3 change the comment of
            // lists.yearly[0].
            HolidayLists lists;
            lists.yearly.append({ 12, 25, QStringLiteral("Christmas") });
            ASSERT_EQ(
                CalendarStore::save(recordTexts(kCalendarRecord, ReservedRecordIo::kRep)[0],
                    HolidayCalendarText::write(lists), CalendarStore::LoadOutcome::Loaded, openProject(), session()),
                CalendarStore::SaveOutcome::Saved);
        },
        [] {
            return textEditor([] { return recordTexts(kCalendarRecord, ReservedRecordIo::kRep); },
                [](QStringList texts, int e) {
                    HolidayLists lists = HolidayCalendarText::read(texts[0]).lists;
                    // The second number is 3 for session A and 4 for session B, so the two
                    // sessions add holidays on different dates, which are two entries and no
                    // conflict.
                    if (e < 2)
                        lists.dated.append({ 1, 3 + e, 2027, nameOf(e) });
                    else
                        lists.yearly[0].comment = nameOf(e);
                    return QStringList{ HolidayCalendarText::write(lists) };
                },
                [](const QStringList& base, const QStringList& mine) {
                    return CalendarStore::save(
                               base[0], mine[0], CalendarStore::LoadOutcome::Loaded, openProject(), session())
                        == CalendarStore::SaveOutcome::Saved;
                });
        },
        [](int e) {
            // Both lists are searched for each edit. The four names differ and are compared whole,
            // so a match in either list can come from one edit alone.
            const HolidayLists lists
                = HolidayCalendarText::read(recordTexts(kCalendarRecord, ReservedRecordIo::kRep)[0]).lists;
            for (const DateHoliday& h : lists.dated)
                if (h.comment == QLatin1String(kNames[e]))
                    return true;
            for (const YearlyHoliday& h : lists.yearly)
                if (h.comment == QLatin1String(kNames[e]))
                    return true;
            return false;
        } },
    { "ResourcesAndRates", {},
        [] {
            // Resources and rates are two texts of one record: the resources come at index 0 and
            // the rates at index 1, and both are written by one call.
            const int both = ReservedRecordIo::kRep | ReservedRecordIo::kRes;
            return textEditor([both] { return recordTexts(kResourceRecord, both); },
                [](QStringList texts, int e) {
                    QList<CResourceRecord> records = ParseResourceText(texts[0]);
                    QList<ResourceCostTable> costs = ParseResourceCostText(texts[1]);
                    // The copy of the first resource gets a new id, which makes it another entry
                    // and not a change to the first. Edits 2 and 3 do rename the first one.
                    if (e == 0) {
                        CResourceRecord added = records[0];
                        added.id = QStringLiteral("newA");
                        added.name = nameOf(e);
                        records.append(added);
                    } else if (e == 1) {
                        // B's new rate period for a resource.
                        ResourceCostTable table;
                        // The rate goes to the second resource, which no other edit touches.
                        // Session A's change is in the resource text and this one in the rate
                        // text, so the test needs the save to merge both texts.
                        table.resourceId = records[1].id;
                        table.periods.append(
                            { QDateTime(QDate(2027, 1, 1), QTime()), QDateTime(QDate(2027, 12, 31), QTime()), 410.0 });
                        costs.append(table);
                    } else {
                        records[0].name = nameOf(e);
                    }
                    return QStringList{ formatResourceText(records), formatResourceCostText(costs) };
                },
                [](const QStringList& base, const QStringList& mine) {
                    return saveResourceRecord(base[0], base[1], mine[0], mine[1]) == kServerOk;
                });
        },
        [](int e) {
            const QStringList texts = recordTexts(kResourceRecord, ReservedRecordIo::kRep | ReservedRecordIo::kRes);
            const QList<CResourceRecord> records = ParseResourceText(texts[0]);
            // The new rate is recognised by its value, 410.0, and by the id of the second resource
            // on the server. That relies on session A's added resource being stored after the
            // second one, not before it.
            if (e == 1) {
                for (const ResourceCostTable& t : ParseResourceCostText(texts[1]))
                    if (t.resourceId == records[1].id)
                        for (const RatePeriod& p : t.periods)
                            if (p.rate == 410.0)
                                return true;
                return false;
            }
            for (const CResourceRecord& r : records)
                if (r.name == QLatin1String(kNames[e]))
                    return true;
            return false;
        } },
    { "PhasesAndTheirNotes",
        [] {
            // One phase is needed for edits 2 and 3, which change its reviewer, and it is saved
            // against the list just read.
            int result = 0;
            const RecordRead<PhaseDatabase> read = GetPhaseDatabase();
            ASSERT_TRUE(read.ok());
            ASSERT_TRUE(SavePhaseDatabase(read.value(), { { 1, QStringLiteral("Design"), QStringLiteral("ann"), {} } },
                QStringLiteral("notes"), result));
        },
        [] {
            const int both = ReservedRecordIo::kRep | ReservedRecordIo::kRes;
            return textEditor([both] { return recordTexts(kPhaseRecord, both); },
                [](QStringList texts, int e) {
                    // Edit 0 adds a phase in the first text and edit 1 replaces the notes in the
                    // second, so each session changes a different half of the record.
                    QList<PhaseRecord> phases = parsePhaseDatabase(texts[0]);
                    if (e == 0)
                        phases.append({ 2, nameOf(e), QString(), {} });
                    else if (e == 1)
                        texts[1] = nameOf(e);
                    else // a phase keeps its name once added: its reviewers change
                        phases[0].reviewer = nameOf(e);
                    texts[0] = formatPhaseDatabase(phases);
                    return texts;
                },
                [](const QStringList& base, const QStringList& mine) {
                    int result = 0;
                    return SavePhaseDatabase(
                        { parsePhaseDatabase(base[0]), base[1] }, parsePhaseDatabase(mine[0]), mine[1], result);
                });
        },
        [](int e) {
            const QStringList texts = recordTexts(kPhaseRecord, ReservedRecordIo::kRep | ReservedRecordIo::kRes);
            if (e == 1)
                return texts[1] == QLatin1String(kNames[e]);
            for (const PhaseRecord& p : parsePhaseDatabase(texts[0]))
                if ((e < 2 ? p.name : p.reviewer) == QLatin1String(kNames[e]))
                    return true;
            return false;
        } },
    { "ProjectDetails", [] { GetProjectInfo(); },
        [] {
            return textEditor([] { return recordTexts(kProjectInfoRecord, ReservedRecordIo::kRep); },
                [](QStringList texts, int e) {
                    CProjectInfo info;
                    // Edits 0 and 1 both append to scope, so here the same field changes on both
                    // sides and still must not raise a question: with both saved, scope has to
                    // hold both added lines. Edits 2 and 3 overwrite the name, which can keep one
                    // value.
                    ProjectInfoText::parse(texts[0], session().project, info);
                    // The pages append dated notes; the name is overwritten.
                    if (e < 2)
                        info.scope += QStringLiteral("\r\n") + nameOf(e);
                    else
                        info.name = nameOf(e);
                    return QStringList{ ProjectInfoText::format(info) };
                },
                [](const QStringList& base, const QStringList& mine) {
                    // SaveProjectInfo takes no arguments and both sessions share g_projectInfo, so
                    // each save first puts its own state there. The status just read is set aside
                    // before the parse and put back after it, whatever the parse does to that
                    // field. The base is set last, so that the save compares with what this
                    // session read when it opened and not with the refresh above.
                    GetProjectInfo();
                    const QString status = g_projectInfo.status;
                    ProjectInfoText::parse(mine[0], session().project, g_projectInfo);
                    g_projectInfo.status = status;
                    RecordReadState::projectInfo() = base[0];
                    return SaveProjectInfo();
                });
        },
        [](int e) {
            CProjectInfo info;
            ProjectInfoText::parse(recordTexts(kProjectInfoRecord, ReservedRecordIo::kRep)[0], session().project, info);
            // A search with contains, because scope holds earlier text and the other session's
            // line beside this one.
            return (e < 2 ? info.scope : info.name).contains(QLatin1String(kNames[e]));
        } },
    { "ProjectInformationDocument", {},
        [] {
            // One text: B's own edit is to leave it as read, which must not undo A's.
            return textEditor([] { return recordTexts(kProjectInfoRecord, ReservedRecordIo::kRes); },
                [](QStringList texts, int e) {
                    // Session B still saves after edit 1, with base and mine equal. Writing its
                    // old text back would wipe out session A's, which the check of edit 0 shows.
                    if (e != 1)
                        texts[0] = QStringLiteral("{\\rtf1 %1}").arg(nameOf(e));
                    return texts;
                },
                [](const QStringList& base, const QStringList& mine) {
                    int result = 0;
                    return SaveProjectInfoDocument(base[0], mine[0], result);
                });
        },
        [](int e) {
            // Edit 1 leaves nothing of its own to find, so it counts as held.
            const QString text = recordTexts(kProjectInfoRecord, ReservedRecordIo::kRes)[0];
            return e == 1 || text.contains(QLatin1String(kNames[e]));
        },
        true, "Demo:9", true, true },
    { "Templates", {},
        [] {
            // Both functions share the read and the response. The temporary folder is held by the
            // save function as well, so it exists as long as the Editor does and a second save can
            // use it again.
            auto read = std::make_shared<TemplateEdit::Templates>(TemplateEdit::read(dravik::session()).value());
            auto response = std::make_shared<QString>(read->response);
            auto folder = std::make_shared<testsupport::TempDir>();
            return Editor{ [response](int e) {
                              if (e != 1)
                                  *response = nameOf(e);
                          },
                [read, response, folder] {
                    return TemplateEdit::write(
                        *read, *response, QString::fromStdString(folder->path().string()) + u'/', session());
                } };
        },
        [](int e) {
            return e == 1 || TemplateEdit::read(dravik::session()).value().response == QLatin1String(kNames[e]);
        },
        true, "", false, true },
    { "CustomizeMails",
        [] {
            // The seed stores "Welcome" as subject, and the editors below begin with the same
            // word. The two must stay equal, or edit 1, which should leave the template as read,
            // would be a change.
            std::optional<QString> read = mail::loadServerTemplate(0).stored;
            ASSERT_TRUE(read);
            mail::setServerTemplate(0, QStringLiteral("Welcome"), mailBody(), nullptr, &read);
        },
        [] {
            // A mail type's template is one text: B's own edit is to leave it as read.
            auto read = std::make_shared<std::optional<QString>>(mail::loadServerTemplate(0).stored);
            auto subject = std::make_shared<QString>(QStringLiteral("Welcome"));
            return Editor{ [subject](int e) {
                              if (e != 1)
                                  *subject = nameOf(e);
                          },
                [read, subject] {
                    // A template that could not be read stops the save here, before anything is
                    // sent. The false after this function sets reportsFailure, so the lock and
                    // rounds tests judge this row by its message and by the server and not by the
                    // returned value.
                    return read->has_value()
                        && mail::setServerTemplate(0, *subject, mailBody(), nullptr, read.get())
                        == mail::CustomizeStop::None;
                },
                false };
        },
        [](int e) { return e == 1 || mail::loadServerTemplate(0).subject == QLatin1String(kNames[e]); }, true, "",
        false, true },
    { "MailingOptions", {},
        [] {
            auto form = std::make_shared<mail::MailingOptionsForm>();
            form->load(1);
            EXPECT_TRUE(form->setEnabled());
            // Edit 0 flips one box and edit 1 another. The check below asks whether the option is
            // on, not whether it changed, so the row relies on both options being off when the
            // account is new.
            return Editor{ [form](int e) {
                              mail::MailingOptionBoxes boxes = form->boxes();
                              (e == 0 ? boxes.assigned : boxes.warnings) = !(e == 0 ? boxes.assigned : boxes.warnings);
                              form->setBoxes(boxes);
                          },
                [form] { return form->set(); } };
        },
        [](int e) {
            int flags = 0;
            int status = 0;
            EXPECT_TRUE(CServerCall().GetOptMail(flags, status));
            return (flags & (e == 0 ? mail::kMailAssigned : mail::kMailWarnings)) != 0;
        },
        false, "Demo:9", false },
    { "Privileges",
        [] {
            // The rights are the res text of the calendar record, whose rep text the Calendar row
            // uses. Seeding the defaults gives the check a known start: a right that differs from
            // its default has been flipped.
            const QString read = recordTexts(kCalendarRecord, ReservedRecordIo::kRes)[0];
            ASSERT_EQ(saveUserRights(read, UserRightsText::defaults()), kServerOk);
        },
        [] {
            auto read = std::make_shared<QString>(recordTexts(kCalendarRecord, ReservedRecordIo::kRes)[0]);
            auto rights = std::make_shared<UserRights>(UserRightsText::parse(*read));
            // Right 0 belongs to session A and right 3 to session B. Each save sends the whole
            // set, so without a merge the later one would put the other's right back to its
            // default.
            return Editor{ [rights](int e) { (*rights)[e == 0 ? 0 : 3] = !(*rights)[e == 0 ? 0 : 3]; },
                [read, rights] { return saveUserRights(*read, *rights) == kServerOk; } };
        },
        [](int e) {
            const UserRights stored = UserRightsText::parse(recordTexts(kCalendarRecord, ReservedRecordIo::kRes)[0]);
            const UserRights defaults = UserRightsText::defaults();
            const int i = e == 0 ? 0 : 3;
            return stored[i] != defaults[i];
        },
        false },
};

// A question is a box with Yes and No. Boxes with other buttons are left out, so a plain notice
// does not count as one.
std::size_t questionsAsked(const testsupport::ScriptedPrompt& prompt)
{
    std::size_t n = 0;
    for (const auto& m : prompt.messages())
        n += m.buttons == PromptButtons::YesNo ? 1 : 0;
    return n;
}

// The parameter is a row's index and a flag. The flag swaps the order of the saves in the first
// test; in the tests that ask a question it chooses the answer instead.
class SharedRecordMergeTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    const Row& row() const { return kRows[std::get<0>(GetParam())]; }
    bool bFirst() const { return std::get<1>(GetParam()); }
};

TEST_P(SharedRecordMergeTest, ChangesToDifferentEntriesBothReachTheServerWithoutAQuestion)
{
    apptest::Program program(row().adminAs);
    if (row().seed)
        row().seed();
    // Both sessions open before either saves, so they start from the same texts and the later save
    // has a base that is out of date. Opening the second one after the first save would leave
    // nothing to merge.
    Editor a = row().open();
    Editor b = row().open();
    a.change(0);
    b.change(1);
    // Messages from opening are dropped here, so the count below covers the two saves alone.
    program.prompt.clear();
    EXPECT_TRUE(bFirst() ? b.save() : a.save());
    EXPECT_TRUE(bFirst() ? a.save() : b.save());
    EXPECT_EQ(questionsAsked(program.prompt), 0u) << program.prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(row().holds(0));
    EXPECT_TRUE(row().holds(1));
}

TEST_P(SharedRecordMergeTest, ChangesToOneEntryAskOnceAndEachAnswerDoesWhatItSays)
{
    if (!row().sharedEntries)
        GTEST_SKIP() << "a switch changed on both sides can only have been changed to the same value";
    // bFirst here chooses the answer: Yes keeps the later session's value, No the server's.
    const bool keepMine = bFirst();
    apptest::Program program(row().adminAs);
    if (row().seed)
        row().seed();
    Editor a = row().open();
    Editor b = row().open();
    a.change(2);
    b.change(3);
    program.prompt.clear();
    // Nothing has changed on the server since session A opened, so its save must go through
    // without a question. The conflict arises in the next save, whose answer is queued first
    // because the script has to reply while save is running.
    EXPECT_TRUE(a.save());
    EXPECT_EQ(questionsAsked(program.prompt), 0u);
    program.prompt.answer(keepMine ? PromptAnswer::Yes : PromptAnswer::No);
    EXPECT_TRUE(b.save());
    ASSERT_EQ(questionsAsked(program.prompt), 1u);
    for (const auto& m : program.prompt.messages())
        if (m.buttons == PromptButtons::YesNo) {
            // No leaves the server's value in place, so a question closed by its default button
            // must not overwrite what the other session stored.
            EXPECT_EQ(m.defaultAnswer, PromptAnswer::No);
            EXPECT_TRUE(m.text.contains(QLatin1String(kNames[2])) && m.text.contains(QLatin1String(kNames[3])))
                << m.text.toStdString();
            // Both sessions sign in with the same account, so the last saver named in the question
            // is this session's own user.
            if (row().reserved)
                EXPECT_TRUE(m.text.contains(QStringLiteral("saved by %1 on ").arg(session().userId)))
                    << m.text.toStdString();
        }
    // Exactly one of the two values may remain: after Yes edit 3 is held and edit 2 is not, after
    // No the other way round.
    EXPECT_EQ(row().holds(3), keepMine);
    EXPECT_EQ(row().holds(2), !keepMine);
}

// Answers this session's questions, each after running what another session does while it is open
// (given the number of questions asked before it); every other box goes to the script.
class WhileAsked final : public Prompt {
public:
    // The other prompt is held by reference and has to outlive this object. An empty meanwhile is
    // allowed and makes it a plain fixed answer.
    WhileAsked(Prompt& others, PromptAnswer answer, std::function<void(int asked)> meanwhile)
        : m_others(others)
        , m_answer(answer)
        , m_meanwhile(std::move(meanwhile))
    {
    }
    using Prompt::message;
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon,
        PromptAnswer defaultAnswer) override
    {
        if (buttons != PromptButtons::YesNo)
            return m_others.message(caption, text, buttons, icon, defaultAnswer);
        // Runs before the answer is returned, so the save that asked is still waiting and finds
        // the server changed when it goes on. The question is added to the list afterwards, so the
        // first call gets 0 and the second 1.
        if (m_meanwhile)
            m_meanwhile(int(m_questions.size()));
        m_questions.append(text);
        return m_answer;
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override
    {
        return m_others.askText(caption, label, initial);
    }
    const QStringList& questions() const { return m_questions; }

private:
    Prompt& m_others;
    PromptAnswer m_answer;
    std::function<void(int asked)> m_meanwhile;
    QStringList m_questions;
};

TEST_P(SharedRecordMergeTest, AnAnswerGivenAfterAnotherSessionSavedKeepsThatSessionsChange)
{
    if (!row().sharedEntries || row().oneText)
        GTEST_SKIP() << "every change of this record is to the one entry the question is about";
    const bool keepMine = bFirst();
    apptest::Program program(row().adminAs);
    if (row().seed)
        row().seed();
    Editor a = row().open();
    Editor b = row().open();
    a.change(2);
    // Session A saves after session B has opened, so session B's base is already old when it makes
    // its own change, and its save has to ask.
    EXPECT_TRUE(a.save());
    b.change(3);
    // While B's question is open, a third window saves an entry nobody else touched.
    WhileAsked asked(program.prompt, keepMine ? PromptAnswer::Yes : PromptAnswer::No, [this](int) {
        // Opened during the question, this window reads what session A saved and changes another
        // entry, so its own save has nothing to ask. A question from it would come back to the
        // same prompt and run this function again.
        Editor c = row().open();
        c.change(0);
        EXPECT_TRUE(c.save());
    });
    const PromptScope scope(asked);
    EXPECT_TRUE(b.save());
    // One question is enough: the third window's save changed the record again but not the entry
    // that was answered. The answer must still be applied to the newest record, or the third
    // window's entry would be lost, which the next check would show.
    EXPECT_EQ(asked.questions().size(), 1) << asked.questions().join(u'|').toStdString();
    EXPECT_TRUE(row().holds(0));
    EXPECT_EQ(row().holds(3), keepMine);
    EXPECT_EQ(row().holds(2), !keepMine);
}

// Another user's account on the demo project, allowed to write.
void addWriter(const QString& userId, const QString& password)
{
    // Goes to the server with a client of its own, using the session's host, port and
    // administrator account. It therefore has to run after the program has signed in, and before
    // lockAs is called for the new user.
    IOmbrix7 client;
    client.CreateDispatch();
    client.SetPort(session().serverPort);
    client.SetHost(session().serverHost);
    ASSERT_EQ(client.AddUser(session().project, session().userId, session().password, QStringLiteral("Bob Writer"),
                  userId, Session::kProjectManager, QStringLiteral("bob@example.com"), password),
        kServerOk);
}

// Takes the project's update lock when take is true and gives it back when it is false. Each call
// makes a new client, so the lock is released under the same user but through another object than
// the one that took it. The caller compares the returned code.
int lockAs(const QString& userId, const QString& password, bool take)
{
    IQuorvex2 client;
    client.CreateDispatch();
    client.SetPort(session().serverPort);
    client.SetHost(session().serverHost);
    return take ? client.LockUserUpdate(session().project, userId, password)
                : client.UnlockUserUpdate(session().project, userId, password);
}

// The window each record is saved from, where that is more than the record's writer: its save tells
// its own failures, and keeps its edits after one. Change 0 is the row's edit 0.
Editor windowOf(const std::string& name, apptest::Program& program)
{
    // The change functions below ignore their argument and make edit 0, the one the lock test
    // uses. What they store has to satisfy the row's check of edit 0, even where the window gets
    // there by another way than the row's own editor.
    if (name == "RiskDatabase") {
        auto editor = std::make_shared<RiskDatabaseEditor>();
        EXPECT_TRUE(editor->load());
        return { [editor](int) {
                    CRiskRecord added;
                    added.id = editor->nextId();
                    added.name = QString::fromLatin1(kNames[0]);
                    editor->add(added);
                },
            [editor] { return editor->save(); } };
    }
    if (name == "RiskCountsOfAPlanSave") {
        auto occurred = std::make_shared<RisksOccurred>();
        EXPECT_TRUE(occurred->load());
        // There is nothing to change beforehand, because finish both marks the risk and saves. The
        // lock test calls it twice, the first time refused, and the row then wants a count of
        // exactly 1, so the refused call must not leave its occurrence behind to be added again.
        return { [](int) {}, [occurred] { return occurred->finish({ 0 }); } };
    }
    if (name == "ResourcesAndRates") {
        auto book = std::make_shared<ResourceBook>(ResourceLoading::fromServer(session().userRole));
        return { [book](int) {
                    // Renames the first resource that has an id and is not the signed-in user,
                    // where the row's own edit adds one. The row's check accepts either, as it
                    // looks for the name among all the resources. Without such a resource nothing
                    // changes and that check fails.
                    for (ResourceRow& row : book->rows)
                        if (!row.id.isEmpty() && row.id != session().userId) {
                            row.name = QString::fromLatin1(kNames[0]);
                            break;
                        }
                },
            [book] {
                // Server access is made anew for each save while the book is kept, so the edits
                // outlast a refused save.
                ServerResourceAccess server(session());
                return ResourceSave(server).run(*book,
                           { session().project, session().userId, session().userRole, openProject().userRights() })
                    == ResourceSave::Outcome::Saved;
            } };
    }
    if (name == "PhasesAndTheirNotes") {
        auto dlg = std::make_shared<CPhasesDlg>(openProject(), session());
        EXPECT_TRUE(dlg->load());
        return { [dlg](int) {
                    // Stands in for running the dialog: it fills in the name, sets it and reports
                    // the result without waiting for a user. It has to be in place before
                    // onAddPhase, which would otherwise open the real dialog.
                    dlg->setRunPhaseDialog([](CAddPhaseDlg& phase) {
                        phase.nameBox()->setText(QString::fromLatin1(kNames[0]));
                        phase.onSet();
                        return phase.result() == QDialog::Accepted;
                    });
                    dlg->onAddPhase();
                },
            [dlg] { return dlg->onSave(); } };
    }
    if (name == "ProjectDetails") {
        // This window has no object of its own: its edits sit in the open project, so they are
        // read from the server first and then changed there.
        GetProjectInfo();
        return { [](int) {
                    openProject().projectInfo().scope += QStringLiteral("\r\n") + QString::fromLatin1(kNames[0]);
                    openProject().projectInfo().modified = true;
                },
            [] {
                // Success is read from the modified flag. The change function sets it, and a
                // refused save has to leave it set so that the notes still count as unsaved.
                ProjectDetailsCommand::run(openProject(), [] { return true; });
                return !openProject().projectInfo().modified;
            } };
    }
    if (name == "ProjectInformationDocument") {
        auto dlg = std::make_shared<CProjectInfoDlg>(openProject(), session());
        EXPECT_TRUE(dlg->load());
        // The row signs in as user type 9 for this button. If it were disabled, the test would be
        // trying a save that the window does not offer.
        EXPECT_TRUE(dlg->saveButton()->isEnabled()) << session().userRole;
        return { [dlg](int) { dlg->editor()->SetRTF(QStringLiteral("{\\rtf1 %1}").arg(QLatin1String(kNames[0]))); },
            [dlg] {
                dlg->onSaveInformation();
                return dlg->result() == QDialog::Accepted;
            } };
    }
    if (name == "Privileges") {
        // The rights are loaded before the sheet is built, because its pages are chosen from the
        // rights the open project holds at that moment.
        LoadUserRights();
        auto sheet = std::make_shared<CPropPreferenceSheet>(program.frame(), openProject(), session(),
            PreferencePages::forMenu(session().userRole, openProject().userRights()));
        return { [sheet](int) {
                    // The privileges page is brought to the front before its box is toggled. The
                    // first box has to stand for right 0, the one the row's check of edit 0
                    // compares with its default.
                    sheet->tabs()->setCurrentWidget(sheet->privilegesPage());
                    sheet->privilegesPage()->box(PrivilegeBoxes::kBoxes[0].id)->toggle();
                },
            [sheet] {
                sheet->OnOK();
                return sheet->result() == QDialog::Accepted;
            } };
    }
    // An Editor without a save tells the caller that the row's own open is all there is, as for
    // the Calendar and Templates rows.
    return {};
}

class SharedRecordLockTest : public ::testing::TestWithParam<int> {
protected:
    const Row& row() const { return kRows[GetParam()]; }
};

// Another user holds the project's update lock while a window saves: the save writes nothing and
// shows one box, which names the holder; the window keeps its edits, so the same save, made once the
// lock is gone, stores them.
TEST_P(SharedRecordLockTest, ASaveRefusedByAnotherUsersLockShowsOneBoxNamingTheHolderWritesNothingAndCanBeMadeAgain)
{
    apptest::Program program(row().adminAs);
    if (row().seed)
        row().seed();
    addWriter(QStringLiteral("lockholder"), QStringLiteral("holderpw"));
    Editor a = windowOf(row().name, program);
    if (!a.save)
        a = row().open();
    a.change(0);
    // Taken after the edit and before the lock, so the later comparison covers the refused save
    // alone. All five reserved records are kept, not just the row's own, so a stray write to
    // another one is noticed as well.
    std::vector<std::optional<ReservedTexts>> before;
    for (int record : { kCalendarRecord, kResourceRecord, kProjectInfoRecord, kRiskRecord, kPhaseRecord })
        before.push_back(ReservedRecordIo::read(record));
    ASSERT_EQ(lockAs(QStringLiteral("lockholder"), QStringLiteral("holderpw"), true), kServerOk);
    program.prompt.clear();
    const bool saved = a.save();
    // A window that reports no failure may return true here; for it the message and the server
    // checks decide.
    EXPECT_FALSE(saved && a.reportsFailure);
    const QStringList told = program.prompt.texts();
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("by user 'lockholder'"))
        && told.first().contains(QStringLiteral("were not saved")) && told.first().contains(QStringLiteral("kept")))
        << told.first().toStdString();
    // Released before the checks, so that the lock is out of the way for the reads below and for
    // the second save.
    ASSERT_EQ(lockAs(QStringLiteral("lockholder"), QStringLiteral("holderpw"), false), kServerOk);
    EXPECT_FALSE(row().holds(0));
    // The records come in the same order as in the list above, and i walks along with them; a
    // record added to one list must be added to the other. The version is compared too, so writing
    // the same text again would also show. Rows kept outside these records are covered by the
    // holds check just before.
    for (std::size_t i = 0;
         const int record : { kCalendarRecord, kResourceRecord, kProjectInfoRecord, kRiskRecord, kPhaseRecord }) {
        const std::optional<ReservedTexts> after = ReservedRecordIo::read(record);
        ASSERT_TRUE(before[i] && after);
        EXPECT_EQ(
            std::tie(before[i]->rep, before[i]->res, before[i]->ver), std::tie(after->rep, after->res, after->ver))
            << record;
        ++i;
    }

    program.prompt.clear();
    // No change is made in between, so this can pass only if the refused save kept the edit in the
    // window.
    EXPECT_TRUE(a.save()) << program.prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(row().holds(0));
}

// Another session saves the entry this session asks about anew while each question is open: the save
// stops after as many questions as a plan's save asks, tells it in one box, writes nothing and leaves
// the project unlocked; this session's change is kept, and saved once the other session is quiet.
class SharedRecordRoundsTest : public ::testing::TestWithParam<int> {
protected:
    const Row& row() const { return kRows[GetParam()]; }
};

TEST_P(SharedRecordRoundsTest, ASaveWhoseAnswersEachMeetANewChangeStopsAfterTheBoundAndCanBeMadeAgain)
{
    if (!row().sharedEntries)
        GTEST_SKIP() << "a switch changed on both sides can only have been changed to the same value";
    apptest::Program program(row().adminAs);
    if (row().seed)
        row().seed();
    // Enrolled early although it is used after the refused save, where it shows that another user
    // can take the lock.
    addWriter(QStringLiteral("lockreader"), QStringLiteral("readerpw"));
    Editor a = row().open();
    Editor b = row().open();
    a.change(2);
    EXPECT_TRUE(a.save());
    b.change(3);
    program.prompt.clear();
    {
        // The block ends the scope of this prompt, so the boxes of the repeated save go to the
        // script again.
        WhileAsked asked(program.prompt, PromptAnswer::Yes, [this](int before) {
            // The third session gets a prompt of its own while it saves. Its boxes would otherwise
            // count as this session's questions or show up among the texts that are checked below.
            testsupport::ScriptedPrompt theirs;
            const PromptScope quiet(theirs);
            Editor c = row().open();
            // Question 1 brings "Other 4", question 2 "Other 5" and so on. Each is a new value for
            // the entry just asked about, so the Yes given for the previous value no longer fits
            // and the save has to ask again. Every such window opens anew, which gives it the
            // latest base and no question of its own.
            c.change(4 + before);
            EXPECT_TRUE(c.save()) << theirs.texts().join(u'|').toStdString();
        });
        const PromptScope scope(asked);
        const bool saved = b.save();
        EXPECT_FALSE(saved && b.reportsFailure);
        // Every round asks exactly once, so the number of questions is the bound itself. One more
        // would mean that the save went past it, one fewer that it gave up early.
        EXPECT_EQ(asked.questions().size(), kMostMergeRounds);
    }
    const QStringList told = program.prompt.texts();
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral(" were not saved: other sessions kept saving"))
        && told.first().contains(QStringLiteral("kept here")))
        << told.first().toStdString();
    EXPECT_FALSE(row().holds(3));
    // Nobody holds the project: another user takes its lock at once.
    EXPECT_EQ(lockAs(QStringLiteral("lockreader"), QStringLiteral("readerpw"), true), kServerOk);
    // The lock is given back at once, since the repeated save below needs the project free.
    EXPECT_EQ(lockAs(QStringLiteral("lockreader"), QStringLiteral("readerpw"), false), kServerOk);

    program.prompt.clear();
    // The last value of the other session still stands against this one's, so the repeated save
    // has to ask again. The Yes is queued for that question, and the value of edit 3 then replaces
    // the other one.
    program.prompt.answer(PromptAnswer::Yes);
    EXPECT_TRUE(b.save()) << program.prompt.texts().join(u'|').toStdString();
    EXPECT_TRUE(row().holds(3));
}

// Every row is paired with both flag values, which gives names such as "Calendar_First" for false
// and "Calendar_Second" for true. GoogleTest needs them unique, so no two rows may share a name.
INSTANTIATE_TEST_SUITE_P(EverySharedRecord, SharedRecordMergeTest,
    testing::Combine(testing::Range(0, int(std::size(kRows))), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
        return std::string(kRows[std::get<0>(info.param)].name) + (std::get<1>(info.param) ? "_Second" : "_First");
    });

// The row's index is the whole parameter here: the order of two saves plays no part when one
// window saves against a lock.
INSTANTIATE_TEST_SUITE_P(EverySharedRecord, SharedRecordLockTest, testing::Range(0, int(std::size(kRows))),
    [](const testing::TestParamInfo<int>& info) { return std::string(kRows[info.param].name); });

INSTANTIATE_TEST_SUITE_P(EverySharedRecord, SharedRecordRoundsTest, testing::Range(0, int(std::size(kRows))),
    [](const testing::TestParamInfo<int>& info) { return std::string(kRows[info.param].name); });

} // namespace
