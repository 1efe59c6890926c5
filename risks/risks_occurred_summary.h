#pragma once

#include "core/model/plan_changes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace dravik {

// The summary of what a plan save changed, as the risks-occurred dialog shows it: the project's
// dates and cost, then the sections Schedule, Scope and Resources, with "\r\n" line ends.
class RisksOccurredSummary {
public:
    // The section headings the dialog makes bold and scrolls to.
    static const QStringList kHeadings;

    static QString text(const PlanSaveChanges& changes);

    // "Monday, 07 Dec 2026"
    static QString date(const QDateTime& time);
    // Whole days from start to end, counted both.
    static int durationDays(const QDateTime& start, const QDateTime& end);
};

} // namespace dravik
