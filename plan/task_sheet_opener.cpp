/*
 * Runs the sheet once from start to end: it settles on one resource list, fills the values, shows
 * the sheet modally and, only if it is accepted, confirms the values with that same list.
 */
#include "plan/task_sheet_opener.h"

#include "core/model/open_project.h"
#include "core/model/resource_cost.h"
#include "plan/task_prop_sheet.h"
#include "plan/task_sheet_exchange.h"

namespace dravik {

bool OpenTaskSheet(COpenProject& project, const Session& session, QWidget* parent, int row, int column,
    std::optional<QChar> typed, const QList<ResourceRateRecord>& rates, CTypeAhead* typedKeys)
{
    std::optional<QList<ResourceRateRecord>> known;
    // An empty list counts as not loaded yet, so it is read again.
    if (!rates.isEmpty())
        known = rates;
    else
        known = readResourceRates();

    CTaskList& tasks = project.taskList();
    const CWorkCalendar& calendar = project.workCalendar();
    CTaskSheetExchange exchange(tasks, calendar, project);
    TaskSheetValues values = exchange.open(row, column, typed, CTaskSheetExchange::defaultPredecessorSetting(), known);
    // Declared before the sheet because the sheet holds a pointer to it; null means there are no
    // rates.
    std::optional<ResourceCosts> costs;
    if (known)
        costs.emplace(*known, tasks, calendar);
    CTaskPropSheet sheet(values, tasks, calendar, session, costs ? &*costs : nullptr, parent);
    if (typedKeys)
        sheet.takeTypedKeys(typedKeys, typed.has_value());
    const int result = sheet.exec();
    if (result != QDialog::Accepted)
        return false;
    return exchange.confirm(values, known);
}

} // namespace dravik
