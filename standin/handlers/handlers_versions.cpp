// Named versions of a project's plan: creating one, saving the current plan into it, the list,
// renaming, deleting, and retrieving one, which makes its plan the project's current plan.

#include <algorithm>
#include <set>
#include <string>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/result_codes.h"
#include "serverapi/wire/version_record.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"
#include "standin/store/version_store.h"

namespace standin {
namespace {

// A version name is 15 characters wide, also where it travels in the request's wider field.
constexpr std::size_t kNameWidth = 15;

std::string nameField(const std::string& field)
{
    return field.substr(0, kNameWidth);
}

// The version the request names at 68.
Version requireVersion(Exchange& ex, const ProjectAccess& access)
{
    const auto found = VersionStore(ex.db()).find(access.project.id, nameField(ex.user().email));
    if (!found)
        ex.fail(ombrix::kVersionMissing);
    return *found;
}

PlanSnapshot currentPlan(Exchange& ex, std::int64_t projectId)
{
    RecordStore records(ex.db());
    PlanSnapshot plan;
    for (StoredRecord& r : records.list(projectId, RecordStore::Which::All)) {
        RecordTexts texts = records.texts(projectId, r.number());
        plan.records.push_back({ std::move(r), std::move(texts) });
    }
    plan.links = LinkStore(ex.db()).list(projectId);
    return plan;
}

// The project's reserved records (calendar, resources, assignments, project information, risk log,
// ...) come first; task records follow them.
constexpr std::int32_t kLastReservedRecord = 100010;

bool isTaskRecord(std::int32_t number)
{
    return number > kLastReservedRecord;
}

// The version's task records, their texts and the links replace the current ones; the reserved
// records stay as they stand, since opening a version sets back the tasks, not what the project
// learnt since (a risk-log entry, a holiday, the baseline flag). Only a reserved record the project
// no longer holds at all (it was emptied) comes back from the version. A task record made after the
// version was saved is marked deleted rather than removed, so it can be brought back. Attachments
// are not part of a version: a record keeps its own, and its flag with them.
void restorePlan(Exchange& ex, std::int64_t projectId, const PlanSnapshot& plan)
{
    RecordStore records(ex.db());
    std::set<std::int32_t> restored;
    std::int32_t highest = 0;
    for (const PlanSnapshot::Entry& e : plan.records) {
        StoredRecord record = e.record;
        const auto now = records.find(projectId, record.number());
        if (!isTaskRecord(record.number()) && now)
            continue;
        restored.insert(record.number());
        highest = std::max(highest, record.number());
        if (now) {
            record.fields.attachments = now->fields.attachments;
            records.update(projectId, record);
            records.setTexts(projectId, record.number(), textbit::kRep | textbit::kRes | textbit::kVer, e.texts);
        } else {
            record.fields.attachments = 0;
            records.insert(projectId, record, e.texts);
        }
    }
    for (const StoredRecord& r : records.list(projectId, RecordStore::Which::Live))
        if (isTaskRecord(r.number()) && !restored.contains(r.number()))
            records.setDeleted(projectId, r.number(), true);

    LinkStore links(ex.db());
    links.removeAll(projectId);
    for (const TaskLinks& l : plan.links)
        links.put(projectId, l);
    ProjectStore(ex.db()).keepNumberingAbove(projectId, highest);
}

// The new version's name and description come in a version record after the acknowledgement; the
// current plan is its first content.
Reply createVersion(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    ex.accept();
    const ombrix::Bytes block = ex.peer().receiveBlock(ombrix::VersionRecord::kSize);
    const auto sent = ombrix::wire::decode<ombrix::VersionRecord>(block);
    if (sent.name.empty())
        ex.fail(ombrix::kWrongVersionName);
    VersionStore versions(ex.db());
    if (versions.find(access.project.id, sent.name))
        ex.fail(ombrix::kVersionExists);
    const std::int64_t id = versions.create(access.project.id, sent.name, sent.description, ex.now());
    versions.saveSnapshot(id, currentPlan(ex, access.project.id), ex.now());
    return Reply::result(ombrix::kServerOk);
}

Reply saveVersion(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const Version version = requireVersion(ex, access);
    ex.accept();
    VersionStore(ex.db()).saveSnapshot(version.id, currentPlan(ex, access.project.id), ex.now());
    return Reply::result(ombrix::kServerOk);
}

Reply retrieveVersion(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const Version version = requireVersion(ex, access);
    ex.accept();
    restorePlan(ex, access.project.id, VersionStore(ex.db()).snapshot(version.id));
    return Reply::result(ombrix::kServerOk);
}

Reply deleteVersion(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const Version version = requireVersion(ex, access);
    ex.accept();
    VersionStore(ex.db()).remove(version.id);
    return Reply::result(ombrix::kServerOk);
}

// The new name at 19.
Reply renameVersion(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Write);
    const Version version = requireVersion(ex, access);
    const std::string newName = nameField(ex.user().nameArg);
    if (newName.empty())
        ex.fail(ombrix::kWrongVersionName);
    VersionStore versions(ex.db());
    if (newName != version.name && versions.find(access.project.id, newName))
        ex.fail(ombrix::kVersionExists);
    ex.accept();
    versions.rename(version.id, newName);
    return Reply::result(ombrix::kServerOk);
}

// The number of versions (not bytes), then their records.
Reply getVersionList(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Read);
    std::vector<ombrix::VersionRecord> list;
    for (const Version& v : VersionStore(ex.db()).list(access.project.id)) {
        ombrix::VersionRecord r;
        r.name = v.name;
        r.description = v.description;
        r.created = v.created;
        r.lastSaved = v.lastSaved;
        list.push_back(r);
    }
    ex.accept();
    ex.peer().sendInt(static_cast<std::int32_t>(list.size()));
    ex.peer().sendBlock(ombrix::wire::encodeList<ombrix::VersionRecord>(list));
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kSaveVersion, saveVersion, Access::Write },
    { ombrix::command::kRetrieveVersion, retrieveVersion, Access::Write },
    { ombrix::command::kDeleteVersion, deleteVersion, Access::Write },
    { ombrix::command::kGetVersionList, getVersionList, Access::Read },
    { ombrix::command::kRenameVersion, renameVersion, Access::Write },
    { ombrix::command::kCreateVersion, createVersion, Access::Write },
};

} // namespace
} // namespace standin
