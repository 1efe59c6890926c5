/*
 * Holds the usage window's series and filter, and tells the views when to redraw. Opening reads
 * the resources and the daily series; a later refresh reads only the series again and regroups it
 * at the scale in use. Choices in the toolbar combo become the filter and lead to such a refresh,
 * while refilling the combo on activation leaves the graph alone.
 */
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

// Both sources are callables that run at each read, so replacing one affects the next read. The
// default series source refers to the project, which must outlive the document.
ResUsageDoc::ResUsageDoc(COpenProject& project)
    : m_project(project)
    , m_source([&project] { return graphs::BuildDailyCostSeries(project); })
    , m_resources([] { return GetResourceList(); })
{
}

bool ResUsageDoc::onNewDocument()
{
    if (WindowContext* c = context(); c && !m_combo)
        setCombo(c->choices().usageChoiceBox());
    // An empty plan is no failure: the document opens, with its series and resources left unset.
    if (m_project.taskList().isEmpty()) {
        showMessage(QStringLiteral("There are no tasks in the project"), PromptIcon::Information);
        return true;
    }
    WaitCursor wait;
    // A group's usage drawn without the resources it could not read would show them idle.
    const RecordRead<QList<CResourceRecord>> resources = m_resources();
    if (!resources) {
        tellUnread(resources.reason());
        return false;
    }
    const std::optional<QList<CostDayNode>> days = m_source();
    if (!days) {
        showMessage(graphs::unreadRatesText(), PromptIcon::Warning);
        return false;
    }
    // The state is filled only after both reads have succeeded, so a failed opening never leaves
    // it half set.
    m_state.series().setDays(*days);
    m_state.setResources(resources.value());
    return true;
}

void ResUsageDoc::tellUnread(const QString& reason)
{
    if (!m_resourcesUnread)
        showMessage(recordReadFailureText(QStringLiteral("resource list"), reason), PromptIcon::Warning);
    m_resourcesUnread = true;
}

// The old combo is disconnected first, or its changes would still reach this document. Null is
// accepted and just detaches.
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
    // While the flag is down, onScale(Daily) regroups without updating the views; the calling view
    // redraws itself right after.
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
    // The graph keeps what it showed when the rates can't be read again.
    const std::optional<QList<CostDayNode>> days = m_source();
    if (!days) {
        showMessage(graphs::unreadRatesText(), PromptIcon::Warning);
        return;
    }
    m_state.series().setDays(*days);
    // New days have to be grouped again at the current scale, which also updates the views.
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
    // The combo keeps the resources of the last read that succeeded.
    const RecordRead<QList<CResourceRecord>> resources = m_resources();
    if (!resources) {
        tellUnread(resources.reason());
        return;
    }
    m_resourcesUnread = false;
    // The choice is read before clear() wipes it.
    const QString remembered = m_combo->currentIndex() >= 0 ? m_combo->currentText() : QString();
    QStringList ids;
    for (const CResourceRecord& r : resources.value())
        ids.append(r.id);
    const graphs::UsageChoices choices = graphs::makeUsageChoices(ids, remembered);
    // clear() and setCurrentIndex() can emit currentIndexChanged; the flag keeps those from
    // passing as a user's choice and rebuilding the series.
    m_fillingCombo = true;
    m_combo->clear();
    m_combo->addItems(choices.items);
    m_combo->setCurrentIndex(choices.selected);
    m_fillingCombo = false;
}

} // namespace dravik
