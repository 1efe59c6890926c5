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
    if (isResourceGroupText(text))
        m_series.setType(GraphType::Bar);
}

namespace {

// The remembered entry itself, else the first that begins like it: a resource "A" must not give way
// to "All Resources", which merely begins like it. -1 when none does.
int findRemembered(const QStringList& items, const QString& remembered)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(remembered, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].startsWith(remembered, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace

UsageChoices makeUsageChoices(const QStringList& resourceIds, const QString& remembered)
{
    UsageChoices choices{ resourceGroupTexts() + resourceIds, -1 };
    if (!remembered.isEmpty()) {
        choices.selected = findRemembered(choices.items, remembered);
        if (choices.selected >= 0)
            return choices;
    }
    if (!resourceIds.isEmpty())
        choices.selected = int(resourceGroupTexts().size());
    return choices;
}

} // namespace dravik::graphs
