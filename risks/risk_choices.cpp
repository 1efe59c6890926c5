/*
 * Holds the offered risk values and finds the one that a free text is the beginning of.
 */
#include "risks/risk_choices.h"

namespace dravik {

const QStringList RiskChoices::kTypes{ QStringLiteral("Scope"), QStringLiteral("Resource"), QStringLiteral("Schedule"),
    QStringLiteral("Others") };
const QStringList RiskChoices::kLevels{ QStringLiteral("Lowest"), QStringLiteral("Low"), QStringLiteral("Average"),
    QStringLiteral("High"), QStringLiteral("Highest") };

int RiskChoices::match(const QStringList& items, const QString& value, int fallback)
{
    if (value.isEmpty() || items.isEmpty())
        return fallback;
    // Counting from 1 and wrapping with the remainder leaves index 0 for last. In kLevels "low"
    // therefore gives 1, "Low", although "Lowest" at 0 begins with it too; "lowest" gets past the
    // others and gives 0.
    for (qsizetype k = 1; k <= items.size(); ++k) {
        const qsizetype i = k % items.size();
        if (items[i].startsWith(value, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return fallback;
}

} // namespace dravik
