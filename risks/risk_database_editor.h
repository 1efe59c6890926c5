#pragma once

#include "core/text/risk_text.h"

#include <QList>
#include <QString>

namespace dravik {

// The risk database as the Update Risk Database dialog edits it: risks kept in ascending id, one grid
// row each in that order, with ids running 1..n after every removal. Nothing reaches the server
// before Save.
class RiskDatabaseEditor {
public:
    static const QString kOccurredCannotBeRemoved; // %1: the name
    static const QString kUpdated;
    static const QString kUpdateFailed; // %1: the server's text
    static const QString kCannotStore; // %1: the risk's id, %2: its name, %3: what it holds

    RiskDatabaseEditor() = default;
    explicit RiskDatabaseEditor(QList<CRiskRecord> risks);

    // Reads the stored database. An unreadable one is told by name with its reason and leaves the
    // editor empty with nothing it may save; false then.
    bool load();
    bool readFailed() const { return m_readFailed; }

    const QList<CRiskRecord>& risks() const { return m_risks; }
    // The id a new risk is offered: one more than the number of risks, or than the highest id where
    // stored ids left gaps, so no two risks share one.
    int nextId() const;

    // A new or imported risk, not occurred, goes after every risk whose id is the same or lower.
    void add(const CRiskRecord& risk);
    // New texts for the risk of a row (0 is the first risk), even where the server holds two risks
    // of its id; its occurrence stays. False when the row has no risk.
    bool editRow(int row, const CRiskRecord& texts);
    // Removes the risk of a row (0 is the first risk) and numbers the rest 1..n again. A risk that
    // has occurred stays, and the user is told; a row without a risk changes nothing. True when one
    // went.
    bool removeRow(int row);
    // Imported risks take the next ids in their order, as not occurred with no occurrences.
    void import(const QList<CRiskRecord>& imported);

    // Writes the list, merged by risk with what the server holds now, each row with the risk it was
    // read as (asking only about a field of one risk changed on both sides); true when stored, and the editor then
    // holds what the server holds (the user is told either way, and may go back to edit characters the server can't
    // store). A risk the database text can't carry (an imported one) is named and nothing is written; nothing is
    // written after a read that failed.
    bool save();

private:
    QList<CRiskRecord> m_read; // as this session read or last stored them
    QList<CRiskRecord> m_risks;
    // For each risk, the index in m_read of the risk it was read as (-1: added here): ids are numbered
    // again at every removal, so they can't tell the merge which risk a row is.
    QList<int> m_readAt;
    bool m_readFailed = false;
};

} // namespace dravik
