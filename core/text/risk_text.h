#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "core/text/tagged_text.h"

namespace dravik {

// One risk of the risk database (record 100005, rep).
struct CRiskRecord {
    int id = 0;
    QString name;
    QString type;
    QString probability;
    QString impact;
    QString contingencyPlan;
    bool occurred = false;
    int occurrences = 0;

    bool operator==(const CRiskRecord&) const = default;
};

// One task line of a risk-log event.
struct RiskLogTaskChange {
    int taskNo = 0;
    bool isNew = false;
    bool deleted = false;
    QString name;
    bool startChanged = false; // set when reading
    QDateTime oldStart;
    QDateTime newStart;
    bool endChanged = false; // set when reading
    QDateTime oldEnd;
    QDateTime newEnd;
    bool resourcesChanged = false; // set by the writer's caller; never read back
    QString resourcesBefore; // comma-separated resource ids
    QString resourcesAfter;

    bool operator==(const RiskLogTaskChange&) const = default;
};

// A task deleted by the save that the event records.
struct RiskLogDeletedTask {
    int taskNo = 0;
    QString name;

    bool operator==(const RiskLogDeletedTask&) const = default;
};

// One event of the risk log (record 100005, res): a plan save that moved the schedule or cost.
struct RiskLogEvent {
    QDateTime time;
    QString user;
    QDateTime oldStart;
    QDateTime newStart;
    QDateTime oldEnd;
    QDateTime newEnd;
    double oldCost = 0.0;
    double newCost = 0.0;
    QString risks; // the occurred risks the user named
    QList<RiskLogTaskChange> changes;

    bool operator==(const RiskLogEvent&) const = default;
};

// What of a risk the risk database text can't carry: a comma, line break or ">" in the name, type,
// probability or impact (the risk line is cut at commas, and the names of occurred risks go into the
// risk log's list that ends at ">"); a name the risk log can't carry (riskLogNameFault); "<ENDRISK>"
// in the contingency plan, or "<endplan>" ending one of its lines. Nothing when the risk reads back
// as it is.
std::optional<TextFault> riskFault(const CRiskRecord& risk);
// What of a name (a risk's, a task's) the risk log can't carry. Its readers look for the log's tags
// ("<ENDRISK>\n", "<ENDRISKLOG_DB>\n", ...) anywhere, and a name may end a line of the log: a name
// holding a line break or a tag, or ending with the start of one ("Flood<ENDRISK"), would cut its
// event short or move the log's end.
std::optional<TextFault> riskLogNameFault(const QString& field, const QString& name);
// The first name of an event that the log can't carry; the writer refuses such an event.
std::optional<TextFault> riskLogEventFault(const RiskLogEvent& event, const QList<RiskLogDeletedTask>& deleted);
// The part of that rule a contingency plan (or a note added to one) must keep.
std::optional<TextFault> contingencyPlanFault(const QString& plan);
// The first risk of a list that can't be written (its position) and why.
struct RiskListFault {
    qsizetype index = 0;
    TextFault fault;
};
std::optional<RiskListFault> riskDatabaseFault(const QList<CRiskRecord>& risks);

// The risk database text: "<RISK_DB>", per risk "<RISK>", the risk line, "<plan>...<endplan>",
// "<ENDRISK>"; "<ENDRISK_DB>". Tags are compared exactly.
QString formatRiskDatabase(const QList<CRiskRecord>& risks);
// The risks sorted by id; empty when the first line is not exactly "<RISK_DB>".
QList<CRiskRecord> ParseRiskDatabase(const QString& text);
// One "<RISK>" .. "<ENDRISK>" block; nullopt when it does not start with "<RISK>" or its risk
// line has no comma. The name is taken whole, commas included.
std::optional<CRiskRecord> ParseRiskEntry(const QString& block);

// One event as it is appended: "<RISK>", the event line, a line per changed task (in list order),
// a line per deleted task, "<ENDRISK>". The changes' resource lists may carry the trailing comma
// their builder leaves; a task whose resources did not change is written with its old list twice.
QString formatRiskLogEvent(const RiskLogEvent& event, const QList<RiskLogDeletedTask>& deleted);
// The log with the event inserted before its end tag. A blank log starts a fresh one. A log that
// lost its end tag keeps everything it holds: the event and the end tag follow it (and its opening
// tag comes first, should that be gone too), and the log counts as repaired.
struct RiskLogAppend {
    QString text;
    bool repaired = false;
};
RiskLogAppend appendRiskLogEvent(const QString& logText, const QString& eventText);
// The events of a risk log text, oldest first; empty without "<RISKLOG_DB>\n".
QList<RiskLogEvent> parseRiskLog(const QString& text);
// The task lines of one event, in text order, up to "<ENDRISK>". Task names are taken whole.
QList<RiskLogTaskChange> ParseRiskLogEvent(const QString& lines);

} // namespace dravik
