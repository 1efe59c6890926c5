// Records through the module: the three texts under every write_in mask, submitting, the field
// changes, whole-record changes, deleting and undeleting, reminders and the task settings.

#include "serverapi/wire/field_codec.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

// Changes records of the project "Alpha" through the module and reads them back to see what was
// stored. read() and write() handle a record's three texts, details() fetches its fields, and the
// tests combine them with the calls that submit, change, delete and restore. A successful change
// answers -406, while the refusals tried here each have a code of their own. Tests that need a
// task submit one first; those on texts use records the new project already has.
class RecordsTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // A new project already lists ten records, numbered from 100001, so the text tests can use
        // 100001 and 100004 without submitting anything. The first submitted task is 100011.
        createProject("Alpha");
    }

    struct Texts {
        QString rep, res, ver;
        bool operator==(const Texts&) const = default;
    };

    // Qt treats a null string as equal to an empty one, so texts that were never filled look like
    // empty texts. A caller that must tell the two apart passes result and checks it.
    Texts read(int number, int* result = nullptr)
    {
        Texts t;
        const int r = ombrix()->ReadReportDetails("Alpha", adminId(), adminPassword(), number, &t.rep, &t.res, &t.ver);
        if (result)
            *result = r;
        return t;
    }

    // All three texts are handed over whatever the mask says; the mask picks those that are
    // stored: 1 for rep, 2 for res, 4 for ver, and 7 for all three.
    int write(int number, const Texts& t, int mask)
    {
        return ombrix()->WriteReportInfo("Alpha", adminId(), adminPassword(), number, t.rep, t.res, t.ver, mask);
    }

    ombrix::TaskListRecord details(int number)
    {
        auto r = recordDetails("Alpha", number);
        // A fatal assertion cannot be used in a function that returns a value, so a missing record
        // is noted as a failure and the test goes on with an empty one.
        EXPECT_TRUE(r.has_value());
        return r.value_or(ombrix::TaskListRecord{});
    }
};

TEST_F(RecordsTest, EachWriteInMaskStoresExactlyItsTexts)
{
    const Texts old{ "old report", "old response", "old verification" };
    const Texts fresh{ "new report\nsecond line", "new response", "new verification" };
    for (int mask = 0; mask < 8; ++mask) {
        // Puts all three texts back to the old ones in each round; otherwise a text stored under
        // an earlier mask would pass for one stored under this one. With mask 5, rep and ver must
        // then be new and res old. Mask 0 stores nothing and still succeeds.
        ASSERT_EQ(write(100004, old, 7), -406);
        ASSERT_EQ(write(100004, fresh, mask), -406) << mask;
        int result = 0;
        const Texts got = read(100004, &result);
        EXPECT_EQ(result, -406);
        EXPECT_EQ(got.rep, (mask & 1) ? fresh.rep : old.rep) << mask;
        EXPECT_EQ(got.res, (mask & 2) ? fresh.res : old.res) << mask;
        EXPECT_EQ(got.ver, (mask & 4) ? fresh.ver : old.ver) << mask;
    }
}

TEST_F(RecordsTest, TextsKeepEmptyBlankAndEightBitCharacters)
{
    // The single blank must not be trimmed away to an empty text. The dash and the euro sign exist
    // in Windows-1252 but not in Latin-1, so a conversion through Latin-1 would lose them.
    ASSERT_EQ(write(100001, { "", " ", "Zürich – 5 €" }, 7), -406);
    EXPECT_EQ(read(100001), (Texts{ "", " ", "Zürich – 5 €" }));
}

TEST_F(RecordsTest, SubmittedTaskCarriesItsFieldsAndDetails)
{
    int number = 0;
    ASSERT_EQ(ombrix()->SubmitReport(
                  "Alpha", adminId(), adminPassword(), "Write manual", 2, 1, "12", 2, "the details", &number),
        -406);
    EXPECT_EQ(number, 100011);
    const auto r = details(number);
    EXPECT_EQ(r.name, "Write manual");
    EXPECT_EQ(r.taskNumber, "12");
    // Small numbers given to the call are held in the record as digit characters, so a 2 reads
    // back as '2' and not as the value 2.
    EXPECT_EQ(r.milestone, '2');
    EXPECT_EQ(r.outlineLevel, '2');
    EXPECT_EQ(r.flags, '1');
    EXPECT_EQ(r.savedBy, adminId().toStdString());
    EXPECT_GT(r.creationTime, 0);
    EXPECT_EQ(read(number).rep, "the details");
}

// Makes all the changes first and reads the record once at the end, so a call that spoiled a field
// set by an earlier one would show as well.
TEST_F(RecordsTest, FieldChangesReachTheRecord)
{
    const int n = submitTask("Alpha", "Task");
    addUser("Alpha", "max", 9, "pw");
    const auto& P = adminPassword();
    ASSERT_EQ(ombrix()->AssignSolver("Alpha", adminId(), P, n, "max", 4, "Area51"), -406);
    ASSERT_EQ(ombrix()->AssignVerifier("Alpha", adminId(), P, n, "rita"), -406);
    ASSERT_EQ(ombrix()->ModifyCost("Alpha", adminId(), P, n, "12.5"), -406);
    ASSERT_EQ(ombrix()->SetActivityPlan("Alpha", adminId(), P, n, 1'700'000'000, 1'700'500'000, "3", 'd'), -406);
    // Made as max and not as the administrator, because the place a reminder takes in the record
    // goes by who sets it; the check below looks for it at index 4.
    ASSERT_EQ(ombrix()->SetReminder("Alpha", "max", "pw", n, 1'700'100'000), -406);
    ASSERT_EQ(ombrix()->ModifyReportStatus("Alpha", adminId(), P, n, 7, "half way", "R1"), -406);
    ASSERT_EQ(ombrix()->ModifyVerifyStatus("Alpha", adminId(), P, n, 3, "looks fine"), -406);
    ASSERT_EQ(ombrix()->AddSubmitInfo("Alpha", adminId(), P, n, "one more note"), -406);

    const auto r = details(n);
    EXPECT_EQ(r.owner, "max");
    EXPECT_EQ(r.priority, '4');
    EXPECT_EQ(r.functionalArea, "Area51");
    EXPECT_EQ(r.reviewer, "rita");
    // The cost comes back with three decimals, whatever number of them was given.
    EXPECT_EQ(r.cost, "12.500");
    EXPECT_EQ(r.plannedStart, 1'700'000'000);
    EXPECT_EQ(r.plannedEnd, 1'700'500'000);
    // The unit and the number are joined in one text, the unit first and in upper case: 'd' and
    // "3" become "D3.0".
    EXPECT_EQ(r.plannedDuration, "D3.0");
    EXPECT_EQ(r.reminderTimes[4], 1'700'100'000); // a manager's reminder
    EXPECT_EQ(r.status, '7');
    EXPECT_EQ(r.reviewStatus, '3');
    EXPECT_GT(r.thirdTime, 0);
    const Texts t = read(n);
    // The note is added on a new line after the text the task was submitted with; it does not
    // replace it.
    EXPECT_EQ(t.rep, "details\none more note");
    EXPECT_EQ(t.res, "half way");
    EXPECT_EQ(t.ver, "looks fine");
}

TEST_F(RecordsTest, WholeRecordChangeKeepsTheServersOwnFields)
{
    const int n = submitTask("Alpha", "Task");
    // Gives the record a reminder for the change below to clear; without one, the comparison of
    // the reminders at the end would prove nothing.
    ASSERT_EQ(ombrix()->SetReminder("Alpha", adminId(), adminPassword(), n, 1'700'000'000), -406);
    const auto before = details(n);

    // Starts from the stored record, since the whole record is sent and a field left out would go
    // over as empty.
    ombrix::TaskListRecord change = before;
    change.name = "Renamed task";
    change.taskNumber = "7";
    change.owner = "";
    change.summary = "summary";
    change.functionalArea = "Docs";
    change.plannedDuration = "D4";
    change.plannedStart = 1'710'000'000;
    change.plannedEnd = 1'710'300'000;
    // The zero status and the cleared reminders are sent on purpose: the record must come back
    // with status '1' and with the reminders it had.
    change.status = 0;
    change.reminderTimes = {};
    com::Variant bytes(ombrix::wire::encode(change, ombrix::wire::IntOrder::Host));
    ASSERT_EQ(ombrix()->ModifyRecord("Alpha", adminId(), adminPassword(), n, bytes), -406);

    const auto after = details(n);
    EXPECT_EQ(after.name, "Renamed task");
    EXPECT_EQ(after.taskNumber, "7");
    EXPECT_EQ(after.summary, "summary");
    EXPECT_EQ(after.functionalArea, "Docs");
    EXPECT_EQ(after.plannedDuration, "D4");
    EXPECT_EQ(after.plannedStart, 1'710'000'000);
    EXPECT_EQ(after.status, '1');
    EXPECT_EQ(after.reminderTimes, before.reminderTimes);
    EXPECT_EQ(after.creationTime, before.creationTime);
    EXPECT_EQ(after.recordNumber, n);
}

TEST_F(RecordsTest, DeletedRecordLeavesTheListIsRefusedAndComesBack)
{
    const int n = submitTask("Alpha", "Task");
    ASSERT_EQ(ombrix()->DeleteReport("Alpha", adminId(), adminPassword(), n), -406);
    EXPECT_EQ(listReports("Alpha").size(), 10u);
    EXPECT_EQ(ombrix()->RecordCount("Alpha", adminId(), adminPassword()), 10);

    com::Variant deleted(com::ByteArray{});
    // Success here is the number of deleted records, not -406, so 1 means that just this task was
    // found.
    ASSERT_EQ(pallido()->ListDeletedRecords("Alpha", adminId(), adminPassword(), &deleted), 1);
    EXPECT_EQ(
        ombrix::wire::decode<ombrix::TaskListRecord>(*deleted.bytes(), ombrix::wire::IntOrder::Host).recordNumber, n);

    // The three calls are made while this array is filled, in the order written and while the
    // record is still deleted. The loop afterwards only compares their results.
    struct Case {
        const char* what;
        int result;
    } refused[] = {
        { "cost", ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), n, "1") },
        { "texts", write(n, { "a", "b", "c" }, 7) },
        { "delete again", ombrix()->DeleteReport("Alpha", adminId(), adminPassword(), n) },
    };
    for (const Case& c : refused)
        EXPECT_EQ(c.result, -319) << c.what;

    ASSERT_EQ(ombrix()->UndelReport("Alpha", adminId(), adminPassword(), n), -406);
    EXPECT_EQ(listReports("Alpha").size(), 11u);
    // Only the count is looked at; 0 says that the restored record has left the deleted list.
    ASSERT_EQ(pallido()->ListDeletedRecords("Alpha", adminId(), adminPassword(), &deleted), 0);
}

// Each call has one thing wrong and the rest right, so each code can be put down to its cause: a
// record number that does not exist, a user who belongs to another project, a wrong password, and
// a project that was never created.
TEST_F(RecordsTest, UnknownRecordAndStrangersAreRefused)
{
    addUser("Alpha", "mia", 3, "pw");
    createProject("Beta");
    EXPECT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), 123456, "1"), -2101);
    EXPECT_EQ(ombrix()->ModifyCost("Beta", "mia", "pw", 100001, "1"), -311);
    EXPECT_EQ(ombrix()->ModifyCost("Alpha", "mia", "wrong", 100001, "1"), -401);
    EXPECT_EQ(ombrix()->ModifyCost("Gamma", adminId(), adminPassword(), 100001, "1"), -302);
}

TEST_F(RecordsTest, TaskSettingsAreKeptPerProject)
{
    com::Variant settings(com::ByteArray{});
    EXPECT_EQ(ombrix()->ReadTaskSetting("Alpha", adminId(), adminPassword(), &settings), 0);

    // Sixteen integers of four bytes, 0 to 1500 in steps of 100; the fourth, 300, lies at offset
    // 12. Since they all differ, a block that was shifted or cut would not compare equal.
    ombrix::Bytes values(64);
    for (int i = 0; i < 16; ++i)
        ombrix::storeHost32(values.data() + 4 * i, i * 100);
    ASSERT_EQ(ombrix()->TaskManagement("Alpha", adminId(), adminPassword(), com::Variant(values)), -406);
    ASSERT_EQ(ombrix()->ReadTaskSetting("Alpha", adminId(), adminPassword(), &settings), -406);
    ASSERT_NE(settings.bytes(), nullptr);
    EXPECT_EQ(*settings.bytes(), values);
}

} // namespace
} // namespace standintest
