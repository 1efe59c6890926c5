/*
 * Writes a ready-made plan into the database: the project, its members and their accounts, the
 * reserved records, then a record and its links for each task. createDemoProject runs this in one
 * write transaction; writePlan fills the stores in turn, with placeholder and taskRecord building
 * the rows. Order matters, because record numbers are drawn from the project as the rows are
 * written: the reserved records must draw theirs first, or the tasks' numbers would not match
 * those the plan computes.
 */
#include "standin/demo/demo_project.h"

#include <ctime>

#include <sodium.h>

#include "standin/demo/demo_plan.h"
#include "standin/network/server_config.h"
#include "standin/store/account_store.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/member_store.h"
#include "standin/store/password_hash.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"

namespace standin {

namespace {

constexpr int kPlaceholders = 10;
constexpr std::int32_t kFirstRecord = 100001;

std::string randomPassword()
{
    // A repeated call returns 1, which is no error, so only a negative result counts as failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    // l, I, O, 0 and 1 are absent because they are easily misread; 57 characters remain.
    static const char kLetters[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    // The draw excludes the array's closing NUL, and randombytes_uniform has no modulo bias.
    for (int i = 0; i < 15; ++i)
        password += kLetters[randombytes_uniform(sizeof kLetters - 1)];
    return password;
}

// The ten reserved records as the program's new-project flow creates them.
StoredRecord placeholder(std::int32_t number, const std::string& creator, std::int32_t now)
{
    StoredRecord r;
    auto& f = r.fields;
    f.recordNumber = number;
    f.taskNumber = "0";
    f.savedBy = creator;
    f.creationTime = now;
    f.firstTime = now;
    f.milestone = '1';
    f.status = '1';
    f.outlineLevel = 'C';
    f.reviewStatus = '1';
    f.flags = '1';
    f.name = "Tembrel";
    return r;
}

StoredRecord taskRecord(const DemoPlan& plan, const DemoTask& t, const std::string& creator, std::int32_t now)
{
    StoredRecord r;
    auto& f = r.fields;
    // Computed from the row, not drawn from the project. It must equal the number writePlan draws
    // for the same task, since the links are stored under that one.
    f.recordNumber = plan.recordNumberOf(t.row);
    f.taskNumber = std::to_string(t.row);
    f.savedBy = creator;
    f.creationTime = now;
    f.firstTime = now;
    f.secondTime = now;
    f.owner = t.owner;
    f.cost = t.cost;
    f.milestone = t.milestone ? '1' : '2';
    f.priority = '4'; // "High"
    f.status = t.status;
    // Level 0 gives '1', level 2 gives '3'.
    f.outlineLevel = static_cast<char>('1' + t.level);
    f.reviewStatus = '1';
    f.flags = '1';
    f.name = t.name;
    f.summary = t.summary ? "summary" : "";
    f.plannedDuration = "D" + std::to_string(t.days);
    f.plannedStart = static_cast<std::int32_t>(t.start);
    f.plannedEnd = static_cast<std::int32_t>(t.end);
    // A 'C' task of 5 days gets both actual dates and the duration "5", beside the planned "D5".
    // Other statuses except '1' get an actual start only, and '1' gets neither.
    if (t.status == 'C') {
        f.actualStart = f.plannedStart;
        f.actualEnd = f.plannedEnd;
        f.actualDuration = std::to_string(t.days);
    } else if (t.status != '1') {
        f.actualStart = f.plannedStart;
    }
    return r;
}

void writePlan(Database& db, const DemoPlan& plan, const std::string& creator)
{
    const auto now = static_cast<std::int32_t>(std::time(nullptr));
    Project p;
    p.code = DemoPlan::kProjectId;
    p.name = "Demo Project";
    p.description = "Sample project of the stand-in server";
    char start[16];
    const std::time_t startTime = plan.start;
    std::tm tm{};
    localtime_r(&startTime, &tm);
    std::strftime(start, sizeof start, "%d/%m/%Y", &tm);
    p.startDate = start;
    p.software = "3.0";
    p.hardware = "-";
    p.status = "Ongoing";
    // The padding puts the letter at index kClientTypePosition of the comments, so changing its
    // length would move the client type.
    p.comments = std::string(Project::kClientTypePosition, ' ') + "a";
    ProjectStore projects(db);
    const std::int64_t id = projects.create(p);

    AccountStore accounts(db);
    MemberStore members(db);
    for (const DemoMember& m : plan.members) {
        // An account that exists already keeps its password and details; only the membership is
        // set.
        if (!accounts.find(m.userId)) {
            Account a;
            a.userId = m.userId;
            a.realName = m.realName;
            a.email = m.email;
            a.status = m.type;
            a.passwordHash = PasswordHash::make(randomPassword());
            accounts.add(a);
        }
        members.set(id, m.userId, m.type);
    }

    RecordStore records(db);
    for (int i = 0; i < kPlaceholders; ++i) {
        const std::int32_t number = projects.takeRecordNumber(id);
        RecordTexts texts{ "Tembrel", "", "" };
        // The first four reserved records, 100001 to 100004, carry the plan's texts; the rest keep
        // the default text.
        switch (number) {
        case kFirstRecord:
            texts = { plan.calendarText, plan.rightsText, plan.baselineText };
            break;
        case kFirstRecord + 1:
            texts = { plan.resourceText, plan.costText, "" };
            break;
        case kFirstRecord + 2:
            texts = { plan.assignmentText, "", "" };
            break;
        case kFirstRecord + 3:
            texts = { plan.projectInfoText, " ", " " };
            break;
        default:
            break;
        }
        records.insert(id, placeholder(number, creator, now), texts);
    }
    LinkStore links(db);
    for (const DemoTask& t : plan.tasks) {
        const std::int32_t number = projects.takeRecordNumber(id);
        records.insert(id, taskRecord(plan, t, creator, now), RecordTexts{});
        TaskLinks l;
        l.number = number;
        // Stops at whichever list is shorter, so predecessors beyond the slots of TaskLinks are
        // left out.
        for (std::size_t i = 0; i < t.predecessors.size() && i < l.predecessors.size(); ++i)
            l.predecessors[i] = plan.recordNumberOf(t.predecessors[i]);
        links.put(id, l);
    }
}

} // namespace

void createDemoProject(const ServerConfig& config, std::time_t now)
{
    auto db = Database::open(config.databaseFile, config.busyTimeoutMs);
    db->beginWriting();
    try {
        // Looked up inside the transaction, so the check and the creation belong to one unit; an
        // exception undoes a half-written project before it is passed on.
        if (!ProjectStore(*db).find(DemoPlan::kProjectId))
            writePlan(*db, buildDemoPlan(now), config.admin.userId);
        db->commit();
    } catch (...) {
        db->rollback();
        throw;
    }
}

} // namespace standin
