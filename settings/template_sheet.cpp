/*
 * Wraps one template page in a dialog and moves its text both ways: showing the sheet calls
 * updateData(false) on the page, and the accept button calls updateData(true) before closing. A
 * caller sets the page's text before exec, reads it after acceptance and may run the same sheet
 * again.
 */
#include "settings/template_sheet.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/modify_status_page.h"
#include "shell/dialog_buttons.h"

namespace dravik {

CTemplatePps::CTemplatePps(const QString& caption, QWidget* parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
    , m_page(new CModifyStatusPpg(m_tabs))
{
    setWindowTitle(caption);
    // The sheet opens in its page's first field, not on the tabs; Ctrl+Tab still turns the pages.
    m_tabs->tabBar()->setFocusPolicy(Qt::ClickFocus);
    m_tabs->addTab(m_page, m_page->windowTitle());
    m_tabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 20px; min-height: 20px; }"));

    auto* buttons = new DialogButtons(
        this, { .accept = QStringLiteral("Apply"), .helpTopic = QStringLiteral("Modifying Templates") }, [this] {
            // This must come before accept, because the caller reads the page's text as soon as
            // exec returns.
            m_page->updateData(true);
            accept();
        });
    m_ok = buttons->acceptButton();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

void CTemplatePps::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_page->updateData(false);
    m_page->OnSetActive();
}

} // namespace dravik
