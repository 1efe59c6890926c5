/*
 * Builds a tab for each requested page and, on OK, hands the edits to the frame, the settings and
 * the server. A page that wasn't requested keeps a null pointer, which is why each use tests it
 * first. m_current and m_shown follow the tab changes: the first lets the sheet turn back to a
 * page that refuses to be left, the second tells OK which pages the user has seen.
 */
#include "settings/preference_sheet.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/model/open_project.h"
#include "core/session.h"
#include "settings/pref_advanced_page.h"
#include "settings/pref_colors_page.h"
#include "settings/pref_privileges_page.h"
#include "settings/pref_task_list_page.h"
#include "settings/privileges_store.h"
#include "shell/dialog_buttons.h"
#include "shell/help_topic.h"
#include "shell/window_services.h"

namespace dravik {

CPropPreferenceSheet::CPropPreferenceSheet(WindowServices& frame, const COpenProject& project, Session& session,
    const QList<PreferencePage>& pages, QWidget* parent)
    : QDialog(parent)
    , m_frame(frame)
    , m_project(project)
    , m_session(session)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Preferences"));
    // The sheet opens in its page's first field, not on the tabs; Ctrl+Tab still turns the pages.
    m_tabs->tabBar()->setFocusPolicy(Qt::ClickFocus);
    const UserRights& rights = project.userRights();
    for (PreferencePage page : pages) {
        QWidget* widget = nullptr;
        switch (page) {
        case PreferencePage::TaskList:
            widget = m_taskList = new CPropPreftlist(frame.viewOptions(), frame.displaySettings().font, m_tabs);
            break;
        case PreferencePage::Colors: {
            const DisplaySettings display = frame.displaySettings();
            widget = m_colors = new CPropPrefcList(display.newTask, display.openTask, display.closedTask, m_tabs);
            break;
        }
        case PreferencePage::Privileges:
            widget = m_privileges = new CPropPrefsList(rights, m_tabs);
            break;
        case PreferencePage::Advanced:
            widget = m_advanced = new CPropPrefaList(m_session, rights, m_tabs);
            break;
        }
        // The page's window title is its tab label, so each page has to set it in its constructor.
        m_tabs->addTab(widget, widget->windowTitle());
    }
    // The slot is connected only below and so misses the first tab's appearance; the tab is
    // counted as shown here, in line with m_current starting at 0.
    if (m_tabs->count() > 0)
        m_shown.insert(m_tabs->widget(0));
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropPreferenceSheet::onTabChanging);

    auto* buttons = new DialogButtons(this, { .helpTopic = QStringLiteral("Preferences") }, [this] { OnOK(); });
    m_ok = buttons->acceptButton();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

// The signal comes after the tab has turned, so m_current still names the page being left. With
// Advanced at 3 and a click on tab 1, a limit of 0 turns the sheet back to 3, and tab 1 isn't
// counted as shown.
void CPropPreferenceSheet::onTabChanging(int index)
{
    // Leaving the Advanced page with a limit of 0 is not allowed.
    if (m_advanced && m_tabs->widget(m_current) == m_advanced && index != m_current && !m_advanced->OnKillActive()) {
        // Blocked so that turning back doesn't run this slot again.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_current);
        return;
    }
    m_current = index;
    m_shown.insert(m_tabs->widget(index));
}

void CPropPreferenceSheet::OnOK()
{
    // Checking the current page is enough: onTabChanging() has already refused to leave Advanced
    // with a limit of 0.
    if (m_advanced && m_tabs->currentWidget() == m_advanced && !m_advanced->OnKillActive())
        return;
    bool display = false;
    if (m_taskList && m_shown.contains(m_taskList)) {
        m_frame.setViewOptions(m_taskList->options());
        m_frame.setTaskListFont(m_taskList->font());
        display = true;
    }
    if (m_colors && m_shown.contains(m_colors)) {
        m_frame.setTaskColours(m_colors->colour(CPropPrefcList::kNewTask), m_colors->colour(CPropPrefcList::kOpenTask),
            m_colors->colour(CPropPrefcList::kClosedTask));
        m_colors->storeChartColours();
        display = true;
    }
    // Unchanged rights cause no server call. An outcome of Failed, unlike Locked and Stopped, lets
    // OK go on to store the Advanced page and close the sheet.
    if (m_privileges && m_shown.contains(m_privileges) && m_privileges->rights() != m_project.userRights()) {
        const PrivilegesStore::Outcome written = PrivilegesStore::write(m_privileges->rights());
        if (written == PrivilegesStore::Outcome::Locked || written == PrivilegesStore::Outcome::Stopped) {
            // Another user was updating the project, or other sessions kept saving the rights, as the
            // save has told: the sheet stays open on the rights as chosen, for another OK.
            m_tabs->setCurrentWidget(m_privileges);
            return;
        }
    }
    // Comes after the privileges, so an OK that ends there writes nothing from the Advanced page.
    if (m_advanced && m_shown.contains(m_advanced))
        m_advanced->store();
    accept();
    // One call serves both display pages, and none is made when neither was shown.
    if (display)
        m_frame.applyDisplaySettings();
}

} // namespace dravik
