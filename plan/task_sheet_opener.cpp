#include "plan/task_sheet_opener.h"

#include "core/resource_cost.h"
#include "core/task_list.h"
#include "core/work_calendar.h"
#include "plan/task_prop_sheet.h"
#include "plan/task_sheet_exchange.h"

namespace dravik {

bool OpenTaskSheet(QWidget* parent, int row, int column, std::optional<QChar> typed,
    const QList<ResourceRateRecord>& rates, CTypeAhead* typedKeys)
{
    std::optional<QList<ResourceRateRecord>> known;
    if (!rates.isEmpty())
        known = rates;
    else
        known = ReadResourceRates();

    CTaskSheetExchange exchange(g_taskList, g_workCalendar);
    TaskSheetValues values = exchange.Open(row, column, typed, CTaskSheetExchange::DefaultPredecessorSetting(), known);
    std::optional<ResourceCosts> costs;
    if (known)
        costs.emplace(*known, g_taskList, g_workCalendar);
    CTaskPropSheet sheet(values, g_taskList, g_workCalendar, costs ? &*costs : nullptr, parent);
    if (typedKeys)
        sheet.TakeTypedKeys(typedKeys);
    const int result = sheet.exec();
    if (result != QDialog::Accepted)
        return false;
    return exchange.Apply(values, known);
}

} // namespace dravik
