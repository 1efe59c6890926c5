#pragma once

#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/text/risk_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace dravik {

class CodePageCheck;

// Record 100005 on the server: the risk database and the risk log. Nothing here shows a message
// of its own.

// The risks sorted by id, or why the record could not be read.
RecordRead<QList<CRiskRecord>> GetRiskDatabase();
// The risk database's entries for a merge: each risk by its id, and apart from it the occurrence a
// plan save counts, so that either side's count survives the other's edit of the risk. A risk this
// session added under an id the server now holds for another takes the next free id.
RecordEntries riskDatabaseEntries();

// Writes the risks, merged by risk with what the server holds now (read: the list as this session
// read it); the server's code, 0 when no client object could be had, or kLocalFailure, with nothing
// sent, when a risk holds what the text can't carry (riskFault). stored, when given, gets what the
// server holds afterwards (after a failed read again: nothing).
int SaveRiskDatabase(
    const QList<CRiskRecord>& read, const QList<CRiskRecord>& risks, QList<CRiskRecord>* stored = nullptr);

// Each text of the risks for the code-page question, named by its risk and field; showRisk, when
// given, takes the user back to the risk at that index of the list.
void addRiskTexts(
    CodePageCheck& check, const QList<CRiskRecord>& risks, const std::function<void(int index)>& showRisk = {});

// The log's events, oldest first, or why the record could not be read.
RecordRead<QList<RiskLogEvent>> GetRiskLog();
// Appends one event, stamped with the current time and the session's user, after the last one.
// Reads the stored log first: nothing is written when it can't be read. A stored log that has lost
// its end tag keeps all it holds and gets the event and the end tag after it; repaired, when given,
// tells whether that happened. Nothing is written for an event holding a name the log can't carry
// (riskLogEventFault). False when the event was not stored.
bool AppendRiskLog(const QList<RiskLogTaskChange>& changes, const QList<RiskLogDeletedTask>& deleted,
    const QDateTime& oldStart, const QDateTime& newStart, const QDateTime& oldEnd, const QDateTime& newEnd,
    double oldCost, double newCost, const QString& risks, bool* repaired = nullptr);

} // namespace dravik
