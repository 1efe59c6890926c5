#include "settings/template_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/modify_status_page.h"
#include "shell/help_topic.h"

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

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("9"));
    HelpTopic::bind(help, QStringLiteral("Modifying Templates"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_page->updateData(true);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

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
