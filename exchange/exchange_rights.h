#pragma once

namespace dravik {

class COpenProject;
class Session;

// Who may move the plan in and out of workbooks.
class ExchangeRights {
public:
    // Project leaders, project managers and administrators.
    static bool mayExportPlan(const Session& session);
    // The same with a project open; project leaders only while the project lets them modify the
    // plan, since an import adds tasks to it.
    static bool mayImportPlan(const Session& session, const COpenProject& project);
};

} // namespace dravik
