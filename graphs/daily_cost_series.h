#pragma once

#include "core/model/cost_series.h"

#include <QList>

namespace dravik {
class COpenProject;
}

namespace dravik::graphs {

// The project's plan as a day series, priced with the rates read from the server now. Rates that can't be
// read price every resource at 0: the series still shows which tasks use which resource.
QList<CostDayNode> BuildDailyCostSeries(COpenProject& project);

} // namespace dravik::graphs
