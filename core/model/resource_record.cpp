/*
 * Reads, merges and writes the one server record that holds both the resource list and the
 * resource costs. The list travels in the record's rep text and the dated costs in its res text,
 * and the resource id ties the two together. For a merge, each text is split into one entry per
 * resource, joined again afterwards and put into words for the user. A save hands both texts over
 * together, always list first and costs second.
 */
#include "core/model/resource_record.h"

#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/text/wire_time.h"

namespace dravik {

RecordRead<QList<CResourceRecord>> GetResourceList()
{
    return ReservedRecordIo::readTexts(kResourceRecord).map([](const ReservedTexts& t) {
        return ParseResourceText(t.rep);
    });
}

RecordRead<ResourceListAndCosts> readResourceListAndCosts()
{
    return ReservedRecordIo::readTexts(kResourceRecord).map([](const ReservedTexts& t) {
        return ResourceListAndCosts{ ParseResourceText(t.rep), ParseResourceCostText(t.res) };
    });
}

RecordEntries resourceListEntries()
{
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        // Each entry's text is one record formatted on its own, not a slice of the input, so show
        // can take the first record it parses.
        for (const CResourceRecord& r : ParseResourceText(text))
            list.append(RecordEntry{ r.id, formatResourceText({ r }) });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        // The reader lists the text's lines last first: the text is written so that it reads back in
        // the entries' order.
        QList<CResourceRecord> records;
        // Each record is put in front of those before it: entries A, B give records B, A and a
        // text in that order, which reads back as A, B.
        for (const RecordEntry& e : list)
            records = ParseResourceText(e.text) + records;
        return formatResourceText(records);
    };
    entries.name = [](const QString& key) { return QStringLiteral("Resource %1").arg(key); };
    entries.show = [](const QString& text) {
        const QList<CResourceRecord> records = ParseResourceText(text);
        // A text that yields no record is shown as it stands, so the user still sees something.
        if (records.isEmpty())
            return text;
        const CResourceRecord& r = records.first();
        // All five values go in by one arg call, so a name that contains "%2" is shown as typed.
        return QStringLiteral("%1, %2, %3, %4, %5").arg(r.name, r.type, r.availability, r.cost, r.email);
    };
    return entries;
}

RecordEntries resourceCostEntries()
{
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        for (const ResourceCostTable& t : ParseResourceCostText(text))
            list.append(RecordEntry{ t.resourceId, formatResourceCostText({ t }) });
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        QList<ResourceCostTable> tables;
        // Unlike the resource list, the tables are written in the entries' own order.
        for (const RecordEntry& e : list)
            tables += ParseResourceCostText(e.text);
        return formatResourceCostText(tables);
    };
    entries.name = [](const QString& key) { return QStringLiteral("Rates of resource %1").arg(key); };
    entries.show = [](const QString& text) {
        QStringList periods;
        for (const ResourceCostTable& t : ParseResourceCostText(text))
            for (const RatePeriod& p : t.periods)
                periods.append(QStringLiteral("%1 from %2 to %3")
                                   .arg(p.rate)
                                   .arg(WireTime::dayOf(p.from).toString(Qt::ISODate),
                                       WireTime::dayOf(p.to).toString(Qt::ISODate)));
        // A resource without rate periods would give an empty line, so its raw text is shown
        // instead.
        return periods.isEmpty() ? text : periods.join(QStringLiteral("; "));
    };
    return entries;
}

std::optional<int> saveResourceRecord(const QString& readResourceText, const QString& readCostText,
    const QString& resourceText, const QString& costText, QStringList* stored)
{
    // The order of the entry kinds must match the order of the texts given to save below:
    // resources, then costs.
    const SharedRecordSave save = SharedRecordSave::reserved(kResourceRecord, QStringLiteral("resource list"),
        ReservedRecordIo::kRep | ReservedRecordIo::kRes, { resourceListEntries(), resourceCostEntries() }, QString());
    const SharedRecordSave::Outcome outcome = save.save({ readResourceText, readCostText }, { resourceText, costText });
    // Filled before the result is looked at, so the caller gets it after a failed save too.
    if (stored)
        *stored = outcome.stored;
    if (outcome.saved())
        return kServerOk;
    // Tested before the code is returned, so that a call that was never made isn't reported as a
    // server code.
    if (outcome.notCalled)
        return std::nullopt;
    return outcome.code;
}

QList<MaterialResourceEntry> GetMaterialResources()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    return texts ? parseMaterialResources(texts->rep) : QList<MaterialResourceEntry>();
}

QList<ResourceRateRecord> LoadResourceRates()
{
    const auto texts = ReservedRecordIo::read(kResourceRecord);
    // Both texts come from the same read, so the rates belong to the resources they are matched
    // with.
    return texts ? buildResourceRates(texts->rep, texts->res) : QList<ResourceRateRecord>();
}

RecordRead<QList<ResourceCostTable>> GetResourceCostTables()
{
    return ReservedRecordIo::readTexts(kResourceRecord).map([](const ReservedTexts& t) {
        return ParseResourceCostText(t.res);
    });
}

} // namespace dravik
