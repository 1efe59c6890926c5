#pragma once

#include "core/model/shared_record_merge.h"
#include "core/server/record_read.h"
#include "core/text/risk_text.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

namespace dravik {

class CodePageCheck;

// Record 100005 on the server: the risk database and the risk log. Nothing here shows a message
// of its own.

// The risks sorted by id, or why the record could not be read.
RecordRead<QList<CRiskRecord>> GetRiskDatabase();
// The risk database's entries for a merge: each risk by what identifies it across sessions (its
// key: its place in the list as read), not by its id, which a removal renumbers. Changes to different
// fields of one risk, plans extended on both sides and occurrences counted on both sides are put
// together; the merged list is numbered 1..n.
RecordEntries riskDatabaseEntries();

// The risk database as the merge meets it: base, the list as read, each risk numbered by its place;
// mine, each risk under the number of the risk it was read as (readAt as below), new ones after.
struct RiskMergeTexts {
    QString base;
    QString mine;
};
RiskMergeTexts riskMergeTexts(
    const QList<CRiskRecord>& read, const QList<CRiskRecord>& risks, const QList<int>& readAt = {});

// Writes the risks, merged by risk with what the server holds now (read: the list as this session
// read it; readAt: for each risk, the index in read of the risk it was read as, -1 for one added
// since; empty when each risk still has the id it was read with). The server's code, 0 when no
// client object could be had, or kLocalFailure, with nothing sent, when a risk holds what the text
// can't carry (riskFault). stored, when given, gets what the server holds afterwards (after a failed
// read again: nothing). kProjectLocked: another user was updating the project, which the user has
// been told in one box, as kSaveStopped: other sessions kept saving what the user was asked about.
int SaveRiskDatabase(const QList<CRiskRecord>& read, const QList<CRiskRecord>& risks,
    QList<CRiskRecord>* stored = nullptr, const QList<int>& readAt = {});

// Each text of the risks for the code-page question, named by its risk and field; showRisk, when
// given, takes the user back to the risk at that index of the list.
void addRiskTexts(
    CodePageCheck& check, const QList<CRiskRecord>& risks, const std::function<void(int index)>& showRisk = {});

// The log's events, oldest first, or why the record could not be read.
RecordRead<QList<RiskLogEvent>> GetRiskLog();
// What became of an event handed to AppendRiskLog, and of the events this user's saves kept before it.
struct RiskLogAppendOutcome {
    enum class Kind {
        Stored, // in the log, with every event kept before it
        Kept, // not in the log yet: kept on this machine and appended at the next save or start
        NotWritten // neither written nor kept: the event holds what the log can't carry, or could not be kept
    } kind = Kind::NotWritten;
    // Why the log was not written.
    enum class Reason {
        None,
        HeldByOther, // another user, or this user on another PC, held the project for longer than the wait
        OwnProgram, // another program of this user on this PC did
        Cancelled, // the user stopped waiting for the server
        Failed // the log could not be read or written, or the answer to its write was not seen
    } reason = Reason::None;
    int code = 0; // the server's code of the step that failed; 0 when none came back
    int pending = 0; // the events that still wait to be appended, this one included
    bool repaired = false; // stored after what a log that had lost its end tag held
    bool stored() const { return kind == Kind::Stored; }
};

// Appends one event, stamped with the current time and the session's user, after the last one the
// server holds, and after the events this user's saves kept before it. The event is kept in the user's
// data folder before it is tried, and given up only once the log holds it: an append refused, cancelled
// or failed, or whose write was not seen answered, leaves it for the next save or start. An event the
// log holds already (its write was carried out, its answer lost) is never appended again.
//
// The log is read and written back while the project's update lock is held, so an event another user
// stores at the same time is never written over; while another user's save holds the lock the append
// waits for it, with the waiting window and its Cancel. Nothing is shown while the lock is held, and
// nothing at all: the caller tells what still waits (riskLogWaitingText). Nothing is written, nor kept,
// for an event holding a name the log can't carry (riskLogEventFault).
RiskLogAppendOutcome AppendRiskLog(const QList<RiskLogTaskChange>& changes, const QList<RiskLogDeletedTask>& deleted,
    const QDateTime& oldStart, const QDateTime& newStart, const QDateTime& oldEnd, const QDateTime& newEnd,
    double oldCost, double newCost, const QString& risks);
// Appends the events kept by earlier saves of this user on this machine, in order, each once: the next
// save's and the next start's turn. Stored, asking nothing of the server, when none is kept.
RiskLogAppendOutcome appendKeptRiskLogEvents();

// The one box for events that still wait: why the log was not written now, and how many changes wait
// to be recorded. Empty when none waits.
QString riskLogWaitingText(const RiskLogAppendOutcome& outcome);
// Shows it, when there is anything to say.
void tellRiskLogWaiting(const RiskLogAppendOutcome& outcome);

// How long an append waits for another user's save to give the project back; tests shorten it.
std::chrono::milliseconds riskLogLockWait();
void setRiskLogLockWait(std::chrono::milliseconds wait);

} // namespace dravik
