#include "core/model/project_info_record.h"

#include "core/model/record_read_state.h"
#include "core/model/rich_text_entries.h"

#include "core/text/code_page_check.h"
#include "core/text/code_page_gate.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/model/shared_record_merge.h"
#include "core/model/task_list_queries.h"
#include "core/prompt.h"
#include "core/server/record_last_saved.h"
#include "serverapi/wire/result_codes.h"

#include <QRegularExpression>

#include <memory>
#include <optional>
#include <utility>

namespace dravik {

namespace {

// The information's blocks in the order the text keeps them, and the labels the sheet gives them.
const char* const kInfoTags[] = { "ID", "NAME", "TYPE", "SCOPE", "PURPOSE", "ASSUMPTION", "INFO", "MAXTM", "MINTM",
    "CONTRACT", "CUSTOMER", "PMONTH", "BUDGET", "START", "END", "DEFECTPROJ" };
const std::pair<const char*, const char*> kInfoLabels[] = { { "ID", "ID" }, { "NAME", "Name" }, { "TYPE", "Type" },
    { "SCOPE", "Scope" }, { "PURPOSE", "Purpose" }, { "ASSUMPTION", "Initial Assumptions Made" },
    { "INFO", "Other Information" }, { "MAXTM", "Maximum Team Size" }, { "MINTM", "Minimum Team Size" },
    { "CONTRACT", "Contract Number" }, { "CUSTOMER", "Contract Details" }, { "PMONTH", "Person Months" },
    { "BUDGET", "Budget" }, { "START", "Start" }, { "END", "End" }, { "DEFECTPROJ", "Defect Project" } };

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
    RecordReadState::projectInfo() = texts ? std::optional<QString>(texts->rep) : std::nullopt;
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
    RecordReadState::projectStatus() = g_projectInfo.status;
}

RecordEntries projectInfoEntries()
{
    RecordEntries entries;
    entries.split = [](const QString& text) {
        // A record never stored is shown as a new text's defaults, and met as them here: else each
        // default the sheet showed would count as typed by this session, against the first session
        // that stores the information.
        const QString blocks = ProjectInfoText::hasHeader(text)
            ? text
            : ProjectInfoText::format(ProjectInfoText::headerlessDefaults(session().project));
        QList<RecordEntry> list;
        static const QRegularExpression kBlock(
            QStringLiteral("<\\[([A-Z]+)\\]>(.*?)<\\[\\1_END\\]>"), QRegularExpression::DotMatchesEverythingOption);
        auto it = kBlock.globalMatch(blocks);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            list.append(RecordEntry{ m.captured(1), m.captured(2) });
        }
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        QString text = QStringLiteral("<PROJECT_INFO>\n");
        QList<RecordEntry> rest = list;
        for (const char* tag : kInfoTags) {
            const QString key = QLatin1String(tag);
            for (qsizetype i = 0; i < rest.size(); ++i)
                if (rest[i].key == key) {
                    text += QStringLiteral("<[%1]>%2<[%1_END]>").arg(key, rest.takeAt(i).text);
                    break;
                }
        }
        for (const RecordEntry& e : rest)
            text += QStringLiteral("<[%1]>%2<[%1_END]>").arg(e.key, e.text);
        return text;
    };
    entries.name = [](const QString& key) {
        for (const auto& [tag, label] : kInfoLabels)
            if (key == QLatin1String(tag))
                return QStringLiteral("Project Details, ") + QLatin1String(label);
        return key;
    };
    // The pages append dated notes to these, never overwriting them.
    entries.appendsNotes = [](const QString& key) {
        return key == u"SCOPE" || key == u"PURPOSE" || key == u"ASSUMPTION" || key == u"INFO" || key == u"CUSTOMER";
    };
    // The project's span follows the plan this session has just saved.
    entries.recomputed = [](const QString& key) { return key == u"START" || key == u"END"; };
    return entries;
}

namespace {

// The status as one more field of the information: the server keeps it in its project list.
RecordEntries projectStatusEntries()
{
    RecordEntries entries;
    entries.name = [](const QString&) { return QStringLiteral("Project Details, Status"); };
    return entries;
}

// The information's text and the project's status, read and written as one record: both are merged
// against what this session read, so that a session that changed only one field sets none of the
// others back to what it read.
SharedRecordSave projectInfoAndStatusSave()
{
    struct Held {
        QString text;
        std::optional<ProjectDetailsRecord> entry;
    };
    auto held = std::make_shared<Held>();
    SharedRecordSave::Read read = [held]() -> RecordRead<QStringList> {
        const RecordRead<ReservedTexts> texts = ReservedRecordIo::readTexts(kProjectInfoRecord);
        if (!texts)
            return RecordRead<QStringList>::failed(texts.reason(), texts.code());
        held->text = texts->rep;
        held->entry = projectEntry();
        // Letter case alone is no change of status; a project the list does not name keeps this
        // session's.
        const QString mine = g_projectInfo.status;
        const QString& base = RecordReadState::projectStatus();
        QString status = held->entry ? held->entry->status : mine;
        if (status.compare(mine, Qt::CaseInsensitive) == 0)
            status = mine;
        else if (status.compare(base, Qt::CaseInsensitive) == 0)
            status = base;
        return QStringList{ texts->rep, status };
    };
    SharedRecordSave::Write write = [held](const QStringList& texts) -> std::optional<int> {
        if (texts.value(0) != held->text) {
            const std::optional<int> written
                = ReservedRecordIo::write(kProjectInfoRecord, texts.value(0), kFiller, kFiller, ReservedRecordIo::kRep);
            if (written != kServerOk)
                return written;
        }
        if (held->entry && held->entry->status.compare(texts.value(1), Qt::CaseInsensitive) != 0) {
            int optionResult = 0;
            if (!CServerCall().SetProjectOption(*held->entry, texts.value(1), optionResult))
                return optionResult;
        }
        return kServerOk;
    };
    SharedRecordSave save(QStringLiteral("project details"), { projectInfoEntries(), projectStatusEntries() },
        std::move(read), std::move(write));
    save.setLastSaved([] { return lastSavedText(kProjectInfoRecord); });
    return save;
}

} // namespace

bool SaveProjectInfo(int* result)
{
    // A value holding a block's tag would come back cut; the sheet refuses it as typed, and nothing
    // else may store it. What this session could not read, it does not write back.
    const std::optional<QString>& read = RecordReadState::projectInfo();
    std::optional<int> written;
    bool lockRefused = false;
    if (ProjectInfoText::fault(g_projectInfo)) {
        written = ombrix::kLocalFailure;
    } else if (!read) {
        written = ombrix::kLocalFailure;
        showMessage(recordReadFailureText(QStringLiteral("project information"),
                        QStringLiteral("It was not read when the project was opened.")),
            PromptIcon::Warning);
    } else {
        const SharedRecordSave::Outcome outcome
            = projectInfoAndStatusSave().save({ *read, RecordReadState::projectStatus() },
                { ProjectInfoText::format(g_projectInfo), g_projectInfo.status });
        written = outcome.saved() ? kServerOk : outcome.code;
        lockRefused = outcome.lockRefused;
        if (outcome.saved()) {
            // The information shows what the server holds, other sessions' notes and status merged in.
            const QString stored = outcome.stored.value(0);
            RecordReadState::projectInfo() = stored;
            RecordReadState::projectStatus() = outcome.stored.value(1);
            const bool modified = g_projectInfo.modified;
            ProjectInfoText::parse(stored, session().project, g_projectInfo);
            g_projectInfo.status = outcome.stored.value(1);
            g_projectInfo.modified = modified;
        }
    }
    if (written == kProjectLocked && !lockRefused)
        CServerCall().ShowProjectLockedMessage();
    if (result)
        *result = written == kServerOk ? 0 : written.value_or(0);
    return written == kServerOk;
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

RecordRead<QString> GetProjectInfoDocument()
{
    return ReservedRecordIo::readTexts(kProjectInfoRecord).map([](const ReservedTexts& t) { return t.res; });
}

bool SaveProjectInfoDocument(const QString& read, const QString& document, int& result)
{
    RecordEntries entries = richTextEntries(QStringLiteral("Project information"));
    const auto plain = entries.show;
    entries.show = [plain](const QString& text) {
        const QString shown = plain(text);
        return shown.size() > 200 ? shown.left(200) + QStringLiteral("...") : shown;
    };
    const SharedRecordSave save = SharedRecordSave::reserved(
        kProjectInfoRecord, QStringLiteral("project information"), ReservedRecordIo::kRes, { entries });
    const SharedRecordSave::Outcome outcome = save.save({ read }, { document });
    result = outcome.saved() ? kServerOk : outcome.code;
    return outcome.saved();
}

} // namespace dravik
