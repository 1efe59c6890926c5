#pragma once

#include "core/text/risk_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace dravik {

class CodePageCheck;

// Record 100005 on the server: the risk database and the risk log. Nothing here shows a message
// of its own.

// The risks sorted by id; empty when the record can't be read.
QList<CRiskRecord> GetRiskDatabase();
// Writes the risks in list order; the server's code, 0 when no client object could be had, or
// kLocalFailure, with nothing sent, when a risk holds what the text can't carry (riskFault).
int SaveRiskDatabase(const QList<CRiskRecord>& risks);

// Each text of the risks for the code-page question, named by its risk and field; showRisk, when
// given, takes the user back to the risk at that index of the list.
void addRiskTexts(
    CodePageCheck& check, const QList<CRiskRecord>& risks, const std::function<void(int index)>& showRisk = {});

// The log's events, oldest first; empty when the record can't be read.
QList<RiskLogEvent> GetRiskLog();
// Appends one event, stamped with the current time and the session's user, after the last one.
// Reads the stored log first: nothing is written when it can't be read. A stored log that has lost
// its end tag keeps all it holds and gets the event and the end tag after it; repaired, when given,
// tells whether that happened. Nothing is written for an event holding a name the log can't carry
// (riskLogEventFault). False when the event was not stored.
bool AppendRiskLog(const QList<RiskLogTaskChange>& changes, const QList<RiskLogDeletedTask>& deleted,
    const QDateTime& oldStart, const QDateTime& newStart, const QDateTime& oldEnd, const QDateTime& newEnd,
    double oldCost, double newCost, const QString& risks, bool* repaired = nullptr);

} // namespace dravik
