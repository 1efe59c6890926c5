/*
 * Checks the text of a risk file, holds the risks read from it and gives out those picked for
 * import; load() comes first, and the positions passed to chosen() count in the list its last
 * success left.
 */
#include "risks/risk_import_list.h"

#include "core/prompt.h"

#include <algorithm>

namespace dravik {

const QString RiskImportList::kNotARiskFile = QStringLiteral("This file does not contain risk information");
const QString RiskImportList::kNothingChosen = QStringLiteral(
    "You have not selected any risks to import, you can select a risk by setting the check box next to it.");

bool RiskImportList::load(const QString& text)
{
    // The first line must be the database tag and nothing else, so a text with no line feed in it
    // counts as no risks.
    const qsizetype lineEnd = text.indexOf(u'\n');
    const QList<CRiskRecord> risks
        = lineEnd >= 0 && text.left(lineEnd) == u"<RISK_DB>" ? ParseRiskDatabase(text) : QList<CRiskRecord>();
    if (risks.isEmpty()) {
        showMessage(kNotARiskFile, PromptIcon::Information);
        return false;
    }
    m_entries = risks;
    return true;
}

QStringList RiskImportList::lines() const
{
    QStringList lines;
    for (const CRiskRecord& r : m_entries)
        lines.append(QStringLiteral("%1-%2,%3,%4,%5,%6")
                         .arg(r.id)
                         .arg(r.name, r.type, r.probability, r.impact, r.contingencyPlan));
    return lines;
}

QList<CRiskRecord> RiskImportList::chosen(const QList<int>& positions) const
{
    // With four entries, positions 3, 0 and 9 give entry 0, then entry 3; 9 is past the end and is
    // dropped.
    QList<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    QList<CRiskRecord> chosen;
    for (int at : sorted) {
        if (at < 0 || at >= m_entries.size())
            continue;
        CRiskRecord risk = m_entries[at];
        risk.occurred = false;
        risk.occurrences = 0;
        chosen.append(risk);
    }
    if (chosen.isEmpty())
        showMessage(kNothingChosen, PromptIcon::Information);
    return chosen;
}

} // namespace dravik
