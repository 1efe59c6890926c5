#include "core/model/resource_record.h"

#include "core/server/reserved_record_io.h"

namespace dravik {

QList<CResourceRecord> GetResourceList()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    return texts ? ParseResourceText(texts->rep) : QList<CResourceRecord>();
}

QList<MaterialResourceEntry> GetMaterialResources()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    return texts ? parseMaterialResources(texts->rep) : QList<MaterialResourceEntry>();
}

QList<ResourceRateRecord> LoadResourceRates()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    return texts ? buildResourceRates(texts->rep, texts->res) : QList<ResourceRateRecord>();
}

QList<ResourceCostTable> GetResourceCostTables()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    return texts ? ParseResourceCostText(texts->res) : QList<ResourceCostTable>();
}

} // namespace dravik
