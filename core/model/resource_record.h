#pragma once

#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/text/resource_text.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace dravik {

// Record 100002 on the server: the resources and their dated costs.

// The resource list and the cost tables, or why the record could not be read: a window that may
// save them must never take a failed read for an empty list.
RecordRead<QList<CResourceRecord>> GetResourceList();
RecordRead<QList<ResourceCostTable>> GetResourceCostTables();
// Both from one read.
struct ResourceListAndCosts {
    QList<CResourceRecord> records;
    QList<ResourceCostTable> costs;
};
RecordRead<ResourceListAndCosts> readResourceListAndCosts();

// The resource list's entries for a merge, each resource by its id; and the cost tables', each
// resource's rates by its id.
RecordEntries resourceListEntries();
RecordEntries resourceCostEntries();

// Writes the resource list and cost texts, merged by resource with what the server holds now (read:
// the two texts as this session read them, asking about a resource changed on both sides). The
// server's code, nullopt when no client object could be had; stored gets what the server holds
// afterwards (nothing after a failed read again).
// kProjectLocked: another user was updating the project, which the user has been told in one box, as
// kSaveStopped: other sessions kept saving what the user was asked about.
std::optional<int> saveResourceRecord(const QString& readResourceText, const QString& readCostText,
    const QString& resourceText, const QString& costText, QStringList* stored = nullptr);

// For what only shows or prices resources: an empty list when the record can't be read.
QList<MaterialResourceEntry> GetMaterialResources();
QList<ResourceRateRecord> LoadResourceRates();

} // namespace dravik
