#pragma once

#include "core/text/risk_text.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// The risk log as its viewer lays it out: per event a row of the risks named, one of the schedule,
// one of the cost, a heading row of the changed tasks and a row per changed task, each dated in its
// first column and captioned in its second.
class RiskLogRows {
public:
    enum class Kind {
        Risks,
        Schedule,
        Cost,
        TaskHeading,
        Task
    };
    struct Row {
        Kind kind;
        QString date;
        QString caption;
        // The texts of the four detail columns; one text for a row that spans them.
        QStringList details;

        bool spans() const { return details.size() == 1; }
        bool operator==(const Row&) const = default;
    };

    static const QString kNoRisksChosen;
    static const QStringList kTaskHeadings;

    static QList<Row> rows(const QList<RiskLogEvent>& events);

    // "Monday 07, December 2026 - 02:05:09 PM"
    static QString eventTime(const QDateTime& time);
    // The sentences of an event and of its task lines.
    static QString scheduleSentence(const RiskLogEvent& event);
    static QString costSentence(const RiskLogEvent& event);
    static QString changeType(const RiskLogTaskChange& change);
    static QString scheduleChange(const RiskLogTaskChange& change);
    static QString resourceChange(const RiskLogTaskChange& change);

    // What a double click on a row's detail columns shows; empty for the heading row.
    static QString detailsText(const Row& row);
};

} // namespace dravik
