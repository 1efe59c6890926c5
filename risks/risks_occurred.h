#pragma once

#include "core/text/risk_text.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// The risks the user names as the cause of a plan save's changes. A working copy of the database
// carries the plan notes until OK; at OK the checked risks count one more occurrence in the stored
// database, which is saved before the dialog may close.
class RisksOccurred {
public:
    static const QString kCouldNotUpdatePlan;
    static const QString kSaveFailed; // %1: the server's text

    // Reads the database. An unreadable one is told by name with its reason and gives no risks, and
    // OK then stores nothing.
    bool load();
    // Uses the given risks instead of reading them.
    void setRisks(const QList<CRiskRecord>& risks);

    // "id - name, type" per risk, in the database's order.
    QStringList lines() const;
    const QList<CRiskRecord>& working() const { return m_working; }
    // The working risk of a row; null when there is none.
    const CRiskRecord* riskOfRow(int row) const;

    // Appends a dated note to the working plan of the row's risk; an empty note changes nothing.
    // False, with the user told, when the row has no risk.
    bool addPlanNote(int row, const QString& note, const QDate& today);
    bool planUpdated() const { return m_planUpdated; }

    // OK with the checked rows. True when the dialog may close: the database, when anything changed,
    // is stored, merged by risk with what the server holds now. A save that fails is told and changes
    // nothing here, so OK can be pressed again.
    bool finish(const QList<int>& checkedRows);
    // The names of the risks counted at OK, joined by ",", for the risk log.
    QString occurredRisks() const;

private:
    QList<CRiskRecord> m_stored;
    bool m_readFailed = false;
    QList<CRiskRecord> m_working;
    bool m_planUpdated = false;
    QStringList m_occurred;
};

} // namespace dravik
