#include "core/model/user_rights_record.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/model/open_project.h"
#include "core/session.h"
#include "core/text/user_rights_text.h"

namespace dravik {

void LoadUserRights()
{
    const auto texts = ReservedRecordIo::read(kCalendarRecord);
    openProject().setUserRights(texts ? UserRightsText::parse(texts->res) : UserRightsText::defaults());
}

void WriteBaselineFlag(bool saved)
{
    const auto result = ReservedRecordIo::write(
        kCalendarRecord, QString(), QString(), UserRightsText::formatBaselineFlag(saved), ReservedRecordIo::kVer);
    if (result == kServerOk)
        openProject().setBaselineSaved(saved);
}

bool ReadBaselineFlag()
{
    const auto texts = ReservedRecordIo::read(kCalendarRecord);
    return texts && UserRightsText::parseBaselineFlag(texts->ver);
}

bool HasBaselineProject()
{
    QList<ProjectDetailsRecord> projects;
    int count = 0;
    CServerCall call;
    if (!call.ListProjects(projects, count))
        return false;
    for (const ProjectDetailsRecord& project : projects) {
        if (project.projectId.compare(QStringLiteral("Baseline"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace dravik
