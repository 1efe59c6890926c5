// Whole projects: creating one, its details and flags, the project list, deleting (to the deleted
// state, or for good), undeleting, hiding, locking and emptying.

#include <cctype>

#include "serverapi/wire/command_codes.h"
#include "serverapi/wire/project_details_record.h"
#include "serverapi/wire/result_codes.h"
#include "standin/handlers/handler_support.h"
#include "standin/network/exchange.h"
#include "standin/store/database.h"
#include "standin/store/link_store.h"
#include "standin/store/member_store.h"
#include "standin/store/project_store.h"
#include "standin/store/record_store.h"

namespace standin {
namespace {

// A deleted project is addressed as "*" and the first 14 characters of its id.
constexpr std::size_t kDeletedNameKept = 14;

bool validProjectId(std::string_view id)
{
    if (id.empty() || !std::isalpha(static_cast<unsigned char>(id.front())))
        return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool flagSet(char flag)
{
    return flag == 'y';
}

char flagOf(bool set)
{
    return set ? 'y' : 'n';
}

void takeDetails(Project& p, const ombrix::ProjectDetailsRecord& d)
{
    p.name = d.name;
    p.description = d.description;
    p.startDate = d.startDate;
    p.software = d.software;
    p.hardware = d.hardware;
    p.status = d.status;
    p.comments = d.comments;
    p.locked = flagSet(d.locked);
    p.hidden = flagSet(d.hidden);
    p.security = flagSet(d.security);
    p.activity = flagSet(d.activity);
}

ombrix::ProjectDetailsRecord detailsOf(const Project& p)
{
    ombrix::ProjectDetailsRecord d;
    d.name = p.name;
    d.projectId = p.deleted ? "*" + p.code : p.code;
    d.description = p.description;
    d.startDate = p.startDate;
    d.software = p.software;
    d.hardware = p.hardware;
    d.status = p.status;
    d.comments = p.comments;
    d.locked = flagOf(p.locked);
    d.hidden = flagOf(p.hidden);
    d.security = flagOf(p.security);
    d.activity = flagOf(p.activity);
    return d;
}

ombrix::ProjectDetailsRecord receiveDetails(Exchange& ex)
{
    const ombrix::Bytes block = ex.peer().receiveBlock(ombrix::ProjectDetailsRecord::kSize);
    return ombrix::wire::decode<ombrix::ProjectDetailsRecord>(block);
}

// The text after the "*" of a deleted project's address.
std::string_view deletedAddress(Exchange& ex)
{
    const std::string& field = ex.projectField();
    if (field.size() < 2 || field.front() != '*')
        ex.fail(ombrix::kProjectNotFound);
    return std::string_view(field).substr(1);
}

Reply createProject(Exchange& ex)
{
    const Caller caller = ex.authenticate();
    const std::string& code = ex.projectField();
    if (!validProjectId(code))
        ex.fail(ombrix::kInvalidProjectId);
    ProjectStore projects(ex.db());
    if (projects.find(code))
        ex.fail(ombrix::kProjectExists);
    ex.accept();
    Project p;
    p.code = code;
    takeDetails(p, receiveDetails(ex));
    const std::int64_t id = projects.create(p);
    // Whoever creates a project manages it; the administrator needs no membership.
    if (!caller.admin)
        MemberStore(ex.db()).set(id, caller.userId, usertype::kManager);
    return Reply::result(ombrix::kServerOk);
}

Reply setProjectOption(Exchange& ex)
{
    ProjectAccess access = ex.openProject(Need::Lead);
    ex.accept();
    takeDetails(access.project, receiveDetails(ex));
    ProjectStore(ex.db()).update(access.project);
    return Reply::result(ombrix::kServerOk);
}

// Moves the project to the deleted state, from which it can be undeleted. The project is addressed as a
// deleted one is ("*" and its first characters), the state it is about to take.
Reply deleteProject(Exchange& ex)
{
    const Caller caller = ex.authenticate();
    const std::string_view address = deletedAddress(ex);
    ProjectStore projects(ex.db());
    const auto found = projects.findByCutId(address, kDeletedNameKept, false);
    if (!found)
        ex.fail(ombrix::kProjectNotFound);
    ex.admit(caller, *found, Need::Manage);
    projects.setDeleted(found->id, true);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// Removes the project for good, with its records, links and members. A project already in
// the deleted state can only be removed by the administrator.
Reply purgeProject(Exchange& ex)
{
    const Caller caller = ex.authenticate();
    ProjectStore projects(ex.db());
    const auto project = projects.find(ex.projectField());
    if (!project || ex.projectField().empty())
        ex.fail(ombrix::kProjectNotFound);
    if (project->deleted) {
        if (!caller.admin)
            ex.fail(ombrix::kNotAllowed);
    } else {
        ex.admit(caller, *project, Need::Manage);
    }
    projects.purge(project->id);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

Reply undeleteProject(Exchange& ex)
{
    const Caller caller = ex.authenticate();
    ProjectStore projects(ex.db());
    const auto project = projects.findByCutId(deletedAddress(ex), kDeletedNameKept, true);
    if (!project)
        ex.fail(ombrix::kProjectNotFound);
    if (!caller.admin && MemberStore(ex.db()).typeOf(project->id, caller.userId) != usertype::kManager)
        ex.fail(ombrix::kNotAllowed);
    projects.setDeleted(project->id, false);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

Reply hideUnhide(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Manage);
    ProjectStore(ex.db()).setHidden(access.project.id, ex.command() == ombrix::command::kHideProject);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

Reply lockUnlock(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Manage);
    ProjectStore(ex.db()).setLocked(access.project.id, ex.command() == ombrix::command::kLockProject);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// Every record and link goes; numbering starts again at the first reserved number.
Reply emptyProject(Exchange& ex)
{
    const ProjectAccess access = ex.openProject(Need::Manage);
    RecordStore(ex.db()).removeAll(access.project.id);
    LinkStore(ex.db()).removeAll(access.project.id);
    ProjectStore(ex.db()).resetNumbering(access.project.id);
    ex.accept();
    return Reply::result(ombrix::kServerOk);
}

// The projects open to a user: the caller, or the user named at 34 (only the administrator may ask
// for someone else). The administrator's own list holds every project, deleted ones with their "*"
// id; a member sees the projects they belong to that are not deleted, and hidden ones only when
// they manage them.
Reply listProjects(Exchange& ex)
{
    const Caller caller = ex.authenticate();
    const std::string& forUser = ex.user().userArg;
    if (!forUser.empty() && forUser != caller.userId && !caller.admin)
        ex.fail(ombrix::kNotAllowed);
    const bool everything = caller.admin && (forUser.empty() || forUser == caller.userId);
    const std::string& who = forUser.empty() ? caller.userId : forUser;
    MemberStore members(ex.db());
    std::vector<ombrix::ProjectDetailsRecord> list;
    for (const Project& p : ProjectStore(ex.db()).all()) {
        if (!everything) {
            const auto type = members.typeOf(p.id, who);
            if (!type || p.deleted || (p.hidden && *type != usertype::kManager))
                continue;
        }
        list.push_back(detailsOf(p));
    }
    ex.accept();
    sendList(ex.peer(), ombrix::wire::encodeList<ombrix::ProjectDetailsRecord>(list));
    return Reply::result(ombrix::kServerOk);
}

const Handlers registered{
    { ombrix::command::kCreateProject, createProject, Access::Write },
    { ombrix::command::kSetProjectOption, setProjectOption, Access::Write },
    { ombrix::command::kDeleteProject, deleteProject, Access::Write },
    { ombrix::command::kPurgeProject, purgeProject, Access::Write },
    { ombrix::command::kUndeleteProject, undeleteProject, Access::Write },
    { ombrix::command::kHideProject, hideUnhide, Access::Write },
    { ombrix::command::kUnhideProject, hideUnhide, Access::Write },
    { ombrix::command::kLockProject, lockUnlock, Access::Write },
    { ombrix::command::kUnlockProject, lockUnlock, Access::Write },
    { ombrix::command::kEmptyProject, emptyProject, Access::Write },
    { ombrix::command::kListProjects, listProjects, Access::Read },
};

} // namespace
} // namespace standin
