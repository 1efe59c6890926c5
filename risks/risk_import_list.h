#pragma once

#include "core/text/risk_text.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravik {

// The risks of a risk file offered for import, one line each, in id order. Each line is its own
// entry: two risks of a file that share an id are still two lines, and choosing one brings that one.
class RiskImportList {
public:
    static const QString kNotARiskFile;
    static const QString kNothingChosen;

    // Takes the file's text; a text that is not a risk database with at least one risk is refused
    // with a message and keeps the list as it was.
    bool load(const QString& text);

    const QList<CRiskRecord>& entries() const { return m_entries; }
    // "id-name,type,probability,impact,plan" per entry.
    QStringList lines() const;

    // The chosen entries (positions in entries()) as new risks, not occurred, in list order; empty,
    // with the user told, when nothing was chosen.
    QList<CRiskRecord> chosen(const QList<int>& positions) const;

private:
    QList<CRiskRecord> m_entries;
};

} // namespace dravik
