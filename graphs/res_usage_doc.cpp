#include "graphs/res_usage_doc.h"

#include "core/prompt.h"
#include "core/model/resource_record.h"
#include "core/model/open_project.h"
#include "graphs/daily_cost_series.h"
#include "shell/toolbar_choices.h"
#include "shell/wait_cursor.h"
#include "shell/window_context.h"

#include <QComboBox>

namespace dravik {

ResUsageDoc::ResUsageDoc(COpenProject& project)
    : m_project(project)
    , m_source([&project] { return graphs::BuildDailyCostSeries(project); })
    , m_resources([] { return GetResourceList().valueOr({}); })
{
}

bool ResUsageDoc::onNewDocument()
{
    if (WindowContext* c = context(); c && !m_combo)
        setCombo(c->choices().usageChoiceBox());
    if (m_project.taskList().isEmpty()) {
        showMessage(QStringLiteral("There are no tasks in the project"), PromptIcon::Information);
        return true;
    }
    WaitCursor wait;
    m_state.series().setDays(m_source());
    m_state.setResources(m_resources());
    return true;
}

void ResUsageDoc::setCombo(QComboBox* combo)
{
    if (m_combo)
        disconnect(m_combo, nullptr, this, nullptr);
    m_combo = combo;
    if (m_combo)
        connect(m_combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_fillingCombo)
                OnResourceSelChange();
        });
}

QComboBox* ResUsageDoc::combo() const
{
    return m_combo;
}

void ResUsageDoc::UpdateGraphViews()
{
    updateAllViews(nullptr);
}

void ResUsageDoc::firstUpdate()
{
    if (m_combo && m_combo->currentIndex() >= 0)
        m_state.setFilterText(m_combo->currentText());
    m_viewsReady = false;
    onScale(graphs::Scale::Daily);
    m_viewsReady = true;
}

void ResUsageDoc::onScale(graphs::Scale scale)
{
    WaitCursor wait;
    m_state.runScale(scale);
    if (scale != graphs::Scale::Daily || m_viewsReady)
        UpdateGraphViews();
}

void ResUsageDoc::OnRefresh()
{
    WaitCursor wait;
    m_state.series().setDays(m_source());
    onScale(m_state.series().scale());
}

void ResUsageDoc::onType(graphs::GraphType type)
{
    m_state.series().setType(type);
    UpdateGraphViews();
}

void ResUsageDoc::OnResourceSelChange()
{
    if (!m_combo || m_combo->currentIndex() < 0)
        return;
    m_state.selectFilterText(m_combo->currentText());
    OnRefresh();
}

void ResUsageDoc::refillCombo()
{
    if (!m_combo)
        return;
    const QString remembered = m_combo->currentIndex() >= 0 ? m_combo->currentText() : QString();
    QStringList ids;
    for (const CResourceRecord& r : m_resources())
        ids.append(r.id);
    const graphs::UsageChoices choices = graphs::makeUsageChoices(ids, remembered);
    m_fillingCombo = true;
    m_combo->clear();
    m_combo->addItems(choices.items);
    m_combo->setCurrentIndex(choices.selected);
    m_fillingCombo = false;
}

} // namespace dravik
