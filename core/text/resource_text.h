#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/text/tagged_text.h"

namespace dravik {

// One resource of the resource list text (record 100002, rep).
struct CResourceRecord {
    QString id;
    QString name;
    QString type;
    QString availability;
    QString cost;
    QString email;
    bool sharable = false;
    bool costVaries = false;

    bool operator==(const CResourceRecord&) const = default;
};

// A material resource as the assignment grid lists it: the letters and the e-mail stay unparsed.
struct MaterialResourceEntry {
    QString type;
    QString name;
    QString id;
    QString rest;

    bool operator==(const MaterialResourceEntry&) const = default;
};

// One dated rate of a resource whose cost varies over time.
struct RatePeriod {
    QDateTime from;
    QDateTime to;
    double rate = 0.0;

    bool operator==(const RatePeriod&) const = default;
};

// One block of the resource cost text (record 100002, res).
struct ResourceCostTable {
    QString resourceId;
    QList<RatePeriod> periods;

    bool operator==(const ResourceCostTable&) const = default;
};

// A resource as the cost calculation needs it.
struct ResourceRateRecord {
    QString id;
    char kind = 'o'; // 'h' for the three people types, else 'o'
    QString availability;
    QString cost;
    bool sharable = false;
    bool costVaries = false; // only when the line says so and the resource has dated rates
    QList<RatePeriod> periods;

    bool operator==(const ResourceRateRecord&) const = default;
};

// The two texts of record 100002. Readers hand records back in the reverse order of their lines,
// as every caller expects, and give an empty list for a text without its opening tag.

// "Team Member", "Project Manager" and "Project Leader", compared exactly.
bool isPersonResourceType(const QString& type);

// What of a value the resource list text can't carry: a comma, a ">" or a line break (its lines are
// cut at commas and end at ">").
std::optional<TextFault> resourceFieldFault(const QString& field, const QString& value);

// The resource list text, one "<h,...>" or "<o,...>" line per resource.
QList<CResourceRecord> ParseResourceText(const QString& text);
QString formatResourceText(const QList<CResourceRecord>& resources);

// Only the material ("o") lines of a resource list text.
QList<MaterialResourceEntry> parseMaterialResources(const QString& text);

// The resource cost text; tables and each table's periods come back in reverse text order.
QList<ResourceCostTable> ParseResourceCostText(const QString& text);
// Tables are written last first (a text read and written untouched keeps its bytes), each one's
// periods newest first whatever their order in the list; tables without periods get no block.
QString formatResourceCostText(const QList<ResourceCostTable>& tables);

// The rate records of record 100002 from its resource list text and its cost text.
QList<ResourceRateRecord> buildResourceRates(const QString& resourceText, const QString& costText);

// Whether a resource is still used: assigned to a task in the assignment text (its resource id
// field, compared exactly) or owning one of the tasks (owners compared exactly).
bool IsResourceInUse(const QString& assignmentText, const QString& resourceId, const QStringList& taskOwners);

} // namespace dravik
