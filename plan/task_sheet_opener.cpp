#include "plan/task_sheet_opener.h"

#include "core/open_project.h"
#include "core/resource_cost.h"
#include "plan/task_prop_sheet.h"
#include "plan/task_sheet_exchange.h"
#include "plan/type_ahead.h"

namespace dravik {

bool OpenTaskSheet(COpenProject& project, QWidget* parent, int row, int column, std::optional<QChar> typed,
    const QList<ResourceRateRecord>& rates)
{
    std::optional<QList<ResourceRateRecord>> known;
    if (!rates.isEmpty())
        known = rates;
    else
        known = ReadResourceRates();

    CTaskList& tasks = project.taskList();
    const CWorkCalendar& calendar = project.workCalendar();
    CTaskSheetExchange exchange(tasks, calendar, project);
    TaskSheetValues values = exchange.Open(row, column, typed, CTaskSheetExchange::DefaultPredecessorSetting(), known);
    std::optional<ResourceCosts> costs;
    if (known)
        costs.emplace(*known, tasks, calendar);
    // The rest of a name typed at full speed comes while the sheet is built, shown and handed the
    // keyboard: it is held from here until the sheet's name has it.
    std::optional<CTypeAhead> typedKeys;
    if (typed)
        typedKeys.emplace();
    CTaskPropSheet sheet(values, tasks, calendar, costs ? &*costs : nullptr, parent);
    if (typedKeys)
        sheet.TakeTypedKeys(&*typedKeys);
    const int result = sheet.exec();
    // Keys not handed over by now were meant for a sheet that is gone.
    if (typedKeys)
        typedKeys->SetTarget(nullptr);
    if (result != QDialog::Accepted)
        return false;
    return exchange.Apply(values, known);
}

} // namespace dravik
