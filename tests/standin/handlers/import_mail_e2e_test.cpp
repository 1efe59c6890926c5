// Plan import and mail requests through the module: records created one by one in one request,
// an import the stand-in stops at a record it refuses, and mail left in the spool folder.

#include <QStringList>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "serverapi/wire/field_codec.h"
#include "tests/standin/raw_client.h"
#include "serverapi/wire/text_lengths_header.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

using ombrix::TaskListRecord;

// A new task as the program packs it for the import (integers in host order).
TaskListRecord newTask(const std::string& name, char status = '1')
{
    TaskListRecord r;
    r.recordNumber = 1;
    r.taskNumber = "3";
    r.owner = "owner1";
    r.cost = "0.000";
    r.milestone = '2';
    r.priority = '3';
    r.status = status;
    r.outlineLevel = '2';
    r.reviewStatus = '1';
    r.flags = '3';
    r.name = name;
    r.functionalArea = "None";
    r.actualDuration = "0";
    r.plannedDuration = "D5";
    r.plannedStart = 1'700'000'000;
    r.plannedEnd = 1'700'432'000;
    r.attachments = 'n';
    return r;
}

std::vector<std::string> spoolFiles(const std::filesystem::path& dir)
{
    std::vector<std::string> files;
    if (std::filesystem::exists(dir))
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            files.push_back(entry.path().string());
    return files;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class ImportMailTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
    }

    // The import of `tasks`; the records handed back (empty when none came).
    std::vector<TaskListRecord> import(
        const std::vector<TaskListRecord>& tasks, int* result, const QStringList& texts = { "", "", "" })
    {
        com::Variant records(ombrix::wire::encodeList<TaskListRecord>(tasks, ombrix::wire::IntOrder::Host));
        *result = ombrix()->ImportXL("Alpha", adminId(), adminPassword(), static_cast<int>(tasks.size()), texts[0],
            texts[1], texts[2], &records);
        if (!records.bytes())
            return {};
        return ombrix::wire::decodeList<TaskListRecord>(*records.bytes(), ombrix::wire::IntOrder::Host);
    }

    int mail(const QString& text) { return ombrix()->SendMailRequest("Alpha", adminId(), adminPassword(), text); }
};

TEST_F(ImportMailTest, ImportCreatesEachRecordWithItsTexts)
{
    const std::vector<TaskListRecord> tasks{ newTask("Plan"), newTask("Build"), newTask("Ship") };
    int result = 0;
    const auto back = import(tasks, &result, { "Report Template", "", "checked" });
    ASSERT_EQ(result, -406);
    ASSERT_EQ(back.size(), 3u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].recordNumber, 100011 + static_cast<int>(i));
        EXPECT_EQ(back[i].name, tasks[i].name);
    }

    const auto stored = recordDetails("Alpha", 100012);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->name, "Build");
    EXPECT_EQ(stored->owner, "owner1");
    EXPECT_EQ(stored->plannedDuration, "D5");
    EXPECT_EQ(stored->plannedStart, 1'700'000'000);
    EXPECT_EQ(stored->plannedEnd, 1'700'432'000);
    EXPECT_EQ(stored->outlineLevel, '2');
    EXPECT_EQ(stored->savedBy, adminId().toStdString());
    EXPECT_EQ(stored->attachments, '\0') << "no attachments yet, whatever the client's record said";

    QString rep, res, ver;
    ASSERT_EQ(ombrix()->ReadReportDetails("Alpha", adminId(), adminPassword(), 100013, &rep, &res, &ver), -406);
    EXPECT_EQ((QStringList{ rep, res, ver }), (QStringList{ "Report Template", "", "checked" }));
    EXPECT_EQ(listReports("Alpha").size(), 13u);
}

// The stand-in refuses a record whose status is no status of the program; the import ends there,
// and the record numbered before it stays, since the client was told its number.
TEST_F(ImportMailTest, RefusedRecordEndsTheImport)
{
    int result = 0;
    import({ newTask("Good"), newTask("Bad", 'z'), newTask("Never") }, &result);
    EXPECT_EQ(result, -2107);

    const auto live = listReports("Alpha");
    ASSERT_EQ(live.size(), 11u);
    EXPECT_EQ(live.back().recordNumber, 100011);
    EXPECT_EQ(live.back().name, "Good");
    EXPECT_EQ(submitTask("Alpha", "Next"), 100012);
    EXPECT_EQ(integrityCheck(), "ok");
}

// A text length the stand-in won't take ends the import with the size refusal, keeping the records
// already numbered, as any other refused record does.
TEST_F(ImportMailTest, OversizedTextEndsTheImport)
{
    ombrix::ReportRecord request;
    request.command = 3029;
    request.project = "Alpha";
    request.userId = adminId().toStdString();
    request.password = adminPassword().toStdString();
    RawClient client(m_standin->port());
    client.sendRequest(request);
    ASSERT_EQ(client.readInt(), 0);
    client.sendInt(2);
    ombrix::TextLengthsHeader lengths;
    client.send(ombrix::wire::encode(newTask("Good")));
    client.send(ombrix::wire::encode(lengths));
    ASSERT_EQ(client.readInt(), 100011);
    lengths.lengths = { 0, 0x7FFFFFFF, 0 };
    client.send(ombrix::wire::encode(newTask("Huge")));
    client.send(ombrix::wire::encode(lengths));
    EXPECT_EQ(client.readInt(), -310);
    EXPECT_TRUE(client.closedByServer());

    const auto live = listReports("Alpha");
    ASSERT_EQ(live.size(), 11u);
    EXPECT_EQ(live.back().name, "Good");
}

TEST_F(ImportMailTest, MailLandsInTheSpoolUnchanged)
{
    ASSERT_TRUE(spoolFiles(m_standin->spoolDir()).empty());
    ASSERT_EQ(mail("to:ann@example.com,bob@example.com\nsubject:Status of Zürich\nAll done.\n"), -406);
    const auto files = spoolFiles(m_standin->spoolDir());
    ASSERT_EQ(files.size(), 1u);
    // The text as the server received it: in the wire's 8-bit code page.
    EXPECT_EQ(readFile(files[0]), "to:ann@example.com,bob@example.com\nsubject:Status of Z\xFCrich\nAll done.\n");

    ASSERT_EQ(mail("to:ann@example.com\nsame second, same sender\n"), -406);
    EXPECT_EQ(spoolFiles(m_standin->spoolDir()).size(), 2u) << "a second mail never overwrites the first";
}

TEST_F(ImportMailTest, MailWithoutRecipientsIsRefused)
{
    for (const QString& text : { QString(""), QString("subject:none\nbody\n"), QString("to: \nbody\n") })
        EXPECT_EQ(mail(text), -2206) << text.toStdString();
    EXPECT_TRUE(spoolFiles(m_standin->spoolDir()).empty());
}

} // namespace
} // namespace standintest
