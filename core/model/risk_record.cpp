#include "core/model/risk_record.h"

#include "core/text/code_page_check.h"
#include "core/server/reserved_record_io.h"
#include "core/server/server_call.h"
#include "core/session.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

namespace {

const QString kFiller = QStringLiteral(" ");

} // namespace

QList<CRiskRecord> GetRiskDatabase()
{
    const auto texts = ReservedRecordIo::read(kRiskRecord);
    return texts ? ParseRiskDatabase(texts->rep) : QList<CRiskRecord>();
}

int SaveRiskDatabase(const QList<CRiskRecord>& risks)
{
    // A risk the text can't carry would be stored cut or shifted; the editors refuse it where it
    // is typed, and nothing else may store it.
    if (riskDatabaseFault(risks))
        return ombrix::kLocalFailure;
    return ReservedRecordIo::write(kRiskRecord, formatRiskDatabase(risks), kFiller, kFiller, ReservedRecordIo::kRep)
        .value_or(0);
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

QList<RiskLogEvent> GetRiskLog()
{
    const auto texts = ReservedRecordIo::read(kRiskRecord);
    return texts ? parseRiskLog(texts->res) : QList<RiskLogEvent>();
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
