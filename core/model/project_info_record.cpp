#include "core/model/project_info_record.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/task_list_queries.h"
#include "serverapi/wire/result_codes.h"

#include <optional>
#include <utility>

namespace dravik {

namespace {

// The separator the other two texts travel as when only one text is written.
const QString kFiller = QStringLiteral(" ");

// The server's entry for the open project, found without regard to letter case.
std::optional<ProjectDetailsRecord> projectEntry()
{
    QList<ProjectDetailsRecord> projects;
    int count = 0;
    CServerCall call;
    if (!call.ListProjects(projects, count))
        return std::nullopt;
    for (const ProjectDetailsRecord& p : projects) {
        if (p.projectId.compare(session().project, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

} // namespace

void GetProjectInfo()
{
    const QString& project = session().project;
    // A plan without dated tasks says nothing about the project's dates.
    QDateTime planStart, planEnd;
    const bool planDated = getPlannedSpan(planStart, planEnd);
    const QString status = g_projectInfo.status;

    const auto texts = ReservedRecordIo::read(kProjectInfoRecord);
    if (!texts || !ProjectInfoText::hasHeader(texts->rep)) {
        g_projectInfo = texts ? ProjectInfoText::headerlessDefaults(project) : ProjectInfoText::unreadDefaults(project);
        g_projectInfo.status = status;
        // Defaults are dated: an undated plan gives the project ten days from now, never an unset
        // start and end that a save would store as 0.
        if (!planDated)
            GetProjectSpan(planStart, planEnd, PlannedSpan());
        g_projectInfo.start = planStart;
        g_projectInfo.end = planEnd;
    } else {
        ProjectInfoText::parse(texts->rep, project, g_projectInfo);
        if (planDated)
            ProjectInfoText::applyPlanSpan(g_projectInfo, planStart, planEnd);
    }

    if (const auto entry = projectEntry())
        g_projectInfo.status = entry->status;
}

bool SaveProjectInfo(int* result)
{
    // A value holding a block's tag would come back cut; the sheet refuses it as typed, and nothing
    // else may store it.
    const auto written = ProjectInfoText::fault(g_projectInfo)
        ? std::optional<int>(ombrix::kLocalFailure)
        : ReservedRecordIo::write(
            kProjectInfoRecord, ProjectInfoText::format(g_projectInfo), kFiller, kFiller, ReservedRecordIo::kRep);
    if (written == kProjectLocked)
        CServerCall().ShowProjectLockedMessage();
    bool saved = written == kServerOk;
    int failure = saved ? 0 : written.value_or(0);

    const auto entry = projectEntry();
    if (entry && entry->status.compare(g_projectInfo.status, Qt::CaseInsensitive) != 0) {
        int optionResult = 0;
        if (!CServerCall().SetProjectOption(*entry, g_projectInfo.status, optionResult) && saved) {
            saved = false;
            failure = optionResult;
        }
    }
    if (result)
        *result = failure;
    return saved;
}

void addProjectInfoTexts(CodePageCheck& check, const CProjectInfo& info, const ShowProjectInfoField& showField)
{
    static const std::pair<const char*, QString CProjectInfo::*> kFields[] = {
        { "ID", &CProjectInfo::id },
        { "Name", &CProjectInfo::name },
        { "Type", &CProjectInfo::type },
        { "Status", &CProjectInfo::status },
        { "Scope", &CProjectInfo::scope },
        { "Purpose", &CProjectInfo::purpose },
        { "Defect Project", &CProjectInfo::defectProject },
        { "Initial Assumptions Made", &CProjectInfo::assumptions },
        { "Other Information", &CProjectInfo::otherInfo },
        { "Contract Number", &CProjectInfo::contract },
        { "Contract Details", &CProjectInfo::customer },
    };
    for (const auto& [label, field] : kFields) {
        CodePageCheck::ShowField show;
        if (showField)
            show = [showField, field = field] { showField(field); };
        check.add(QStringLiteral("Project Details, ") + QLatin1String(label), info.*field, show);
    }
}

void keepStoredForm(CProjectInfo& info)
{
    for (QString* text : { &info.id, &info.name, &info.type, &info.status, &info.scope, &info.purpose,
             &info.defectProject, &info.assumptions, &info.otherInfo, &info.contract, &info.customer })
        *text = storedForm(*text);
}

QString GetProjectInfoDocument(int& result)
{
    const auto texts = ReservedRecordIo::read(kProjectInfoRecord, &result);
    return texts ? texts->res : QString();
}

bool SaveProjectInfoDocument(const QString& document, int& result)
{
    const auto written
        = ReservedRecordIo::write(kProjectInfoRecord, kFiller, document, kFiller, ReservedRecordIo::kRes);
    if (!written)
        return false;
    result = *written;
    return result == kServerOk;
}

} // namespace dravik
