// The risk database and the risk log against raw text: the readers never fail, and what they read is
// written and read back the same. The log is written the way the program writes it: event by event,
// each appended to what is there, with the tasks an event deleted after its changed ones.
#include <QList>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/text/risk_text.h"
#include "fuzz_check.h"

namespace {

using namespace dravik;

// Risk ids are unique in a database the program writes (risks sharing one change places with every
// reading, because the reader puts a risk before the first of its id), and no text holds markup.
bool representable(const QList<CRiskRecord>& risks)
{
    QSet<int> ids;
    for (const CRiskRecord& r : risks) {
        ids.insert(r.id);
        if (!fuzzcheck::plain(r.name) || !fuzzcheck::plain(r.type) || !fuzzcheck::plain(r.probability)
            || !fuzzcheck::plain(r.impact) || !fuzzcheck::plain(r.contingencyPlan))
            return false;
    }
    return ids.size() == risks.size();
}

// The task lines quote their resource lists, so neither a list nor a name may hold a quote; the
// writer drops the trailing comma a list's builder leaves, so a list ends in an id; and a task whose
// resources did not change has its old list written twice.
bool representable(const QList<RiskLogEvent>& events)
{
    const auto quoteless = [](const QString& t) { return fuzzcheck::plain(t) && !t.contains(u'\''); };
    const auto list = [&](const QString& t) { return quoteless(t) && !t.endsWith(u','); };
    for (const RiskLogEvent& e : events) {
        if (!fuzzcheck::plain(e.user) || !fuzzcheck::plain(e.risks))
            return false;
        for (const RiskLogTaskChange& c : e.changes)
            if (!quoteless(c.name) || !list(c.resourcesBefore) || !list(c.resourcesAfter)
                || (!c.resourcesChanged && c.resourcesAfter != c.resourcesBefore))
                return false;
    }
    return true;
}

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
        // Built from nothing, the log never needs repairing.
        const RiskLogAppend appended = appendRiskLogEvent(log, formatRiskLogEvent(event, deleted));
        FUZZ_CHECK(!appended.repaired);
        log = appended.text;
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
    case 0:
        fuzzcheck::expectStable(
            "risk database", ParseRiskDatabase(raw), [](const QString& t) { return ParseRiskDatabase(t); },
            [](const QList<CRiskRecord>& r) { return formatRiskDatabase(r); },
            [](const QList<CRiskRecord>& r) { return representable(r); });
        ParseRiskEntry(raw);
        break;
    case 1:
        fuzzcheck::expectStable(
            "risk log", parseRiskLog(raw), [](const QString& t) { return parseRiskLog(t); }, writeLog,
            [](const QList<RiskLogEvent>& e) { return representable(e); });
        break;
    default:
        ParseRiskLogEvent(raw);
        // Whatever a stored log that is not blank held stays, with the event added.
        FUZZ_CHECK(
            raw.trimmed().isEmpty() || appendRiskLogEvent(raw, raw.left(raw.size() / 2)).text.size() >= raw.size());
        break;
    }
    return 0;
}
