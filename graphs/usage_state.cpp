#include "graphs/usage_state.h"

namespace dravik::graphs {

void UsageState::runScale(Scale scale)
{
    m_series.setScale(scale);
    m_filter = BuildResourceFilter(m_filterText, m_resources);
}

void UsageState::refresh(QList<CostDayNode> days)
{
    m_series.setDays(std::move(days));
    runScale(m_series.scale());
}

void UsageState::selectFilterText(const QString& text)
{
    m_filterText = text;
    if (IsResourceGroupText(text))
        m_series.setType(GraphType::Bar);
}

UsageChoices MakeUsageChoices(const QStringList& resourceIds, const QString& remembered)
{
    UsageChoices choices{ ResourceGroupTexts() + resourceIds, -1 };
    if (!remembered.isEmpty())
        for (int i = 0; i < choices.items.size(); ++i)
            if (choices.items[i].startsWith(remembered, Qt::CaseInsensitive)) {
                choices.selected = i;
                return choices;
            }
    if (!resourceIds.isEmpty())
        choices.selected = int(ResourceGroupTexts().size());
    return choices;
}

} // namespace dravik::graphs
