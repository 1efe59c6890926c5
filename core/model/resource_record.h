#pragma once

#include "core/text/resource_text.h"

#include <QList>

namespace dravik {

// Record 100002 on the server: the resources and their dated costs. Every reader gives an empty
// list when the record can't be read.

QList<CResourceRecord> GetResourceList();
QList<MaterialResourceEntry> GetMaterialResources();
QList<ResourceRateRecord> LoadResourceRates();
QList<ResourceCostTable> GetResourceCostTables();

} // namespace dravik
