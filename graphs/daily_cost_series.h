#pragma once

#include "core/model/cost_series.h"

#include <QList>
#include <QString>

#include <optional>

namespace dravik {
class COpenProject;
}

namespace dravik::graphs {

// The project's plan as a day series, priced with the rates read from the server now; nullopt when
// the rates can't be read (a series priced at nothing would pass for the project's costs).
std::optional<QList<CostDayNode>> BuildDailyCostSeries(COpenProject& project);

// What a graph says when the rates could not be read.
QString unreadRatesText();

} // namespace dravik::graphs
