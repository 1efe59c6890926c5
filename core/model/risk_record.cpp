#include "core/model/risk_record.h"

#include "core/text/code_page_check.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "core/text/tagged_text.h"

#include <QHash>

#include <algorithm>
#include "serverapi/wire/result_codes.h"

namespace dravik {

namespace {

const QString kFiller = QStringLiteral(" ");

} // namespace

RecordRead<QList<CRiskRecord>> GetRiskDatabase()
{
    return ReservedRecordIo::readTexts(kRiskRecord).map([](const ReservedTexts& t) {
        return ParseRiskDatabase(t.rep);
    });
}

RecordEntries riskDatabaseEntries()
{
    static const QString kCount = QStringLiteral("#occurred");
    RecordEntries entries;
    entries.split = [](const QString& text) {
        QList<RecordEntry> list;
        for (CRiskRecord risk : ParseRiskDatabase(text)) {
            const QString key = QString::number(risk.id);
            const QString count = TaggedText::flag(risk.occurred) + u',' + QString::number(risk.occurrences);
            risk.occurred = false;
            risk.occurrences = 0;
            list.append(RecordEntry{ key, formatRiskDatabase({ risk }) });
            list.append(RecordEntry{ key + kCount, count });
        }
        return list;
    };
    entries.join = [](const QList<RecordEntry>& list) {
        QList<CRiskRecord> risks;
        QHash<QString, QString> counts;
        for (const RecordEntry& e : list) {
            if (e.key.endsWith(kCount))
                counts.insert(e.key.chopped(kCount.size()), e.text);
            else
                risks += ParseRiskDatabase(e.text);
        }
        for (CRiskRecord& risk : risks) {
            const QStringList count = counts.value(QString::number(risk.id)).split(u',');
            risk.occurred = count.value(0) == u"y";
            risk.occurrences = count.value(1).toInt();
        }
        std::stable_sort(
            risks.begin(), risks.end(), [](const CRiskRecord& a, const CRiskRecord& b) { return a.id < b.id; });
        return formatRiskDatabase(risks);
    };
    entries.name = [](const QString& key) {
        return key.endsWith(kCount) ? QStringLiteral("Occurrences of risk %1").arg(key.chopped(kCount.size()))
                                    : QStringLiteral("Risk %1").arg(key);
    };
    entries.show = [](const QString& text) {
        const QList<CRiskRecord> risks = ParseRiskDatabase(text);
        if (risks.isEmpty())
            return text;
        const CRiskRecord& r = risks.first();
        return QStringLiteral("%1, %2, %3, %4, %5").arg(r.name, r.type, r.probability, r.impact, r.contingencyPlan);
    };
    entries.renumber = [](const RecordEntry& entry, const QList<RecordEntry>& held) {
        int highest = 0;
        for (const RecordEntry& e : held)
            highest = std::max(highest, e.key.section(u'#', 0, 0).toInt());
        QList<CRiskRecord> risks = ParseRiskDatabase(entry.text);
        if (risks.isEmpty() || entry.key.endsWith(kCount))
            return entry;
        risks.first().id = highest + 1;
        return RecordEntry{ QString::number(highest + 1), formatRiskDatabase(risks) };
    };
    return entries;
}

int SaveRiskDatabase(const QList<CRiskRecord>& read, const QList<CRiskRecord>& risks, QList<CRiskRecord>* stored)
{
    // A risk the text can't carry would be stored cut or shifted; the editors refuse it where it
    // is typed, and nothing else may store it.
    if (riskDatabaseFault(risks))
        return ombrix::kLocalFailure;
    const SharedRecordSave save = SharedRecordSave::reserved(
        kRiskRecord, QStringLiteral("risk database"), ReservedRecordIo::kRep, { riskDatabaseEntries() });
    const SharedRecordSave::Outcome outcome = save.save({ formatRiskDatabase(read) }, { formatRiskDatabase(risks) });
    if (stored)
        *stored = outcome.stored.isEmpty() ? QList<CRiskRecord>() : ParseRiskDatabase(outcome.stored.first());
    return outcome.saved() ? kServerOk : outcome.code;
}

void addRiskTexts(CodePageCheck& check, const QList<CRiskRecord>& risks, const std::function<void(int)>& showRisk)
{
    for (int i = 0; i < risks.size(); ++i) {
        const CRiskRecord& r = risks[i];
        CodePageCheck::ShowField show;
        if (showRisk)
            show = [showRisk, i] { showRisk(i); };
        const QString where = QStringLiteral("Risk %1 \"%2\", ").arg(r.id).arg(r.name);
        check.add(where + QStringLiteral("Name"), r.name, show);
        check.add(where + QStringLiteral("Type"), r.type, show);
        check.add(where + QStringLiteral("Probability"), r.probability, show);
        check.add(where + QStringLiteral("Impact"), r.impact, show);
        check.add(where + QStringLiteral("Contingency Plan"), r.contingencyPlan, show);
    }
}

RecordRead<QList<RiskLogEvent>> GetRiskLog()
{
    return ReservedRecordIo::readTexts(kRiskRecord).map([](const ReservedTexts& t) { return parseRiskLog(t.res); });
}

bool AppendRiskLog(const QList<RiskLogTaskChange>& changes, const QList<RiskLogDeletedTask>& deleted,
    const QDateTime& oldStart, const QDateTime& newStart, const QDateTime& oldEnd, const QDateTime& newEnd,
    double oldCost, double newCost, const QString& risks, bool* repaired)
{
    RiskLogEvent event;
    event.time = QDateTime::currentDateTime();
    event.user = session().userId;
    event.oldStart = oldStart;
    event.newStart = newStart;
    event.oldEnd = oldEnd;
    event.newEnd = newEnd;
    event.oldCost = oldCost;
    event.newCost = newCost;
    event.risks = risks;
    event.changes = changes;
    // A name the log can't carry would cut this event short, or a later one; the task sheet and the
    // risk editors refuse it where it is typed, and nothing else may store it.
    if (riskLogEventFault(event, deleted))
        return false;
    const QString eventText = formatRiskLogEvent(event, deleted);

    const auto texts = ReservedRecordIo::read(kRiskRecord);
    if (!texts)
        return false;
    const RiskLogAppend log = appendRiskLogEvent(texts->res, eventText);
    const bool stored
        = ReservedRecordIo::write(kRiskRecord, kFiller, log.text, kFiller, ReservedRecordIo::kRes) == kServerOk;
    if (repaired)
        *repaired = stored && log.repaired;
    return stored;
}

} // namespace dravik
