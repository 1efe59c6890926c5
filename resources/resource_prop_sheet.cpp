#include "resources/resource_prop_sheet.h"

#include "resources/cost_page.h"
#include "resources/information_page.h"
#include "shell/dialog_buttons.h"
#include "widgets/type_ahead.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dravik {

CResourcePropSheet::CResourcePropSheet(
    const ResourceSheetSetup& setup, int role, int focusColumn, QDate projectStart, QDate projectEnd, QWidget* parent)
    : QDialog(parent)
    , m_setup(setup)
    , m_projectStart(projectStart)
    , m_projectEnd(projectEnd)
    , m_tabs(new QTabWidget(this))
    , m_information(new CInformationPage(
          InformationPageRules::open(setup.texts, setup.sharable, setup.idEditable, focusColumn, role), role, this))
    , m_costHolder(new QWidget(this))
{
    setWindowTitle(setup.caption);
    m_tabs->addTab(m_information, QStringLiteral("Information"));
    m_tabs->addTab(m_costHolder, QStringLiteral("Cost"));
    new QVBoxLayout(m_costHolder);
    m_costHolder->layout()->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new DialogButtons(this, { .helpTopic = QStringLiteral("Adding a resource") });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CResourcePropSheet::onTabChanged);
    // The sheet opens in its page's first field, not on the tabs; Ctrl+Tab still turns the pages.
    m_tabs->tabBar()->setFocusPolicy(Qt::ClickFocus);
    m_information->focusField(
        InformationPageRules::open(setup.texts, setup.sharable, setup.idEditable, focusColumn, role).focus);
    resize(460, 420);
}

double CResourcePropSheet::rate() const
{
    return m_rate;
}

void CResourcePropSheet::onTabChanged(int index)
{
    if (m_currentTab == 0 && index != 0) {
        // The Information page is left only with valid data; its cost is then the periods' rate.
        if (!m_information->validate(m_setup.otherIds)) {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(0);
            return;
        }
        m_rate = InformationPageRules::rate(m_information->state().cost);
    }
    m_currentTab = index;
    if (index == 1 && !m_cost) {
        m_cost = new CCostPage(
            m_setup.periods, m_setup.costRemainsSame, m_projectStart, m_projectEnd, [this] { return rate(); },
            m_costHolder);
        m_costHolder->layout()->addWidget(m_cost);
    }
}

CCostPage* CResourcePropSheet::showCostPage()
{
    m_tabs->setCurrentIndex(1);
    return m_cost;
}

void CResourcePropSheet::setVisible(bool visible)
{
    const bool appearing = visible && !isVisible();
    QDialog::setVisible(visible);
    if (!appearing || !m_typedKeys)
        return;
    // Showing a dialog gives its focused field the focus as a Tab would, which selects a line's
    // text: the key that opened the sheet (a new resource's id) would be replaced by the next one typed.
    if (QLineEdit* id = m_information->idEdit();
        focusWidget() == id && m_setup.addMode && !m_setup.texts.id.isEmpty()) {
        id->deselect();
        id->end(false);
    }
    m_typedKeys->setTarget(focusWidget() ? focusWidget() : this);
}

void CResourcePropSheet::done(int result)
{
    // The keys typed after the one that closes the sheet are the grid's, which takes them once the
    // sheet is gone.
    if (m_typedKeys)
        m_typedKeys->holdAsClosing(this);
    QDialog::done(result);
}

void CResourcePropSheet::accept()
{
    if (!m_information->validate(m_setup.otherIds)) {
        m_tabs->setCurrentIndex(0);
        return;
    }
    m_rate = InformationPageRules::rate(m_information->state().cost);
    QDialog::accept();
}

ResourceSheetResult CResourcePropSheet::sheetResult() const
{
    ResourceSheetResult r;
    const InformationPageState state = m_information->state();
    r.texts = InformationPageRules::output(state);
    r.sharable = state.sharable;
    if (m_cost) {
        r.costRemainsSame = m_cost->costRemainsSame();
        r.periods = m_cost->periods();
    } else {
        r.costRemainsSame = m_setup.costRemainsSame;
    }
    return r;
}

} // namespace dravik
