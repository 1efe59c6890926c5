// The risk database and the risk log against raw text: the readers never fail, and what they read is
// written and read back the same. The log is written the way the program writes it: event by event,
// each appended to what is there, with the tasks an event deleted after its changed ones.
#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/risk_text.h"
#include "fuzz_check.h"

namespace {

using namespace dravik;

QString writeLog(const QList<RiskLogEvent>& events)
{
    QString log;
    for (RiskLogEvent event : events) {
        QList<RiskLogDeletedTask> deleted;
        QList<RiskLogTaskChange> changed;
        for (const RiskLogTaskChange& c : event.changes) {
            if (c.deleted)
                deleted.append({ c.taskNo, c.name });
            else
                changed.append(c);
        }
        event.changes = changed;
        const std::optional<QString> appended = AppendRiskLogEvent(log, FormatRiskLogEvent(event, deleted));
        FUZZ_CHECK(appended.has_value());
        log = *appended;
    }
    return log;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString raw = fuzzcheck::text(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        // Risk ids are unique in a database the program writes; risks sharing one change places
        // with every reading, as the reader has always inserted them.
        const QList<CRiskRecord> risks = ParseRiskDatabase(raw);
        QSet<int> ids;
        bool representable = true;
        for (const CRiskRecord& r : risks) {
            ids.insert(r.id);
            representable = representable && fuzzcheck::plain(r.name) && fuzzcheck::plain(r.type)
                && fuzzcheck::plain(r.probability) && fuzzcheck::plain(r.impact) && fuzzcheck::plain(r.contingencyPlan);
        }
        if (representable && ids.size() == risks.size())
            fuzzcheck::expectStable(
                "risk database", risks, [](const QString& t) { return ParseRiskDatabase(t); },
                [](const QList<CRiskRecord>& r) { return FormatRiskDatabase(r); });
        ParseRiskEntry(raw);
        break;
    }
    case 1: {
        const QList<RiskLogEvent> events = ParseRiskLog(raw);
        bool representable = true;
        for (const RiskLogEvent& e : events) {
            representable = representable && fuzzcheck::plain(e.user) && fuzzcheck::plain(e.risks);
            for (const RiskLogTaskChange& c : e.changes)
                representable = representable && fuzzcheck::plain(c.name) && fuzzcheck::plain(c.resourcesBefore)
                    && fuzzcheck::plain(c.resourcesAfter);
        }
        if (representable)
            fuzzcheck::expectStable(
                "risk log", events, [](const QString& t) { return ParseRiskLog(t); }, writeLog);
        break;
    }
    default:
        ParseRiskLogEvent(raw);
        AppendRiskLogEvent(raw, raw.left(raw.size() / 2));
        break;
    }
    return 0;
}
