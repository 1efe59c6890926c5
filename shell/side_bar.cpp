#include "shell/side_bar.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/command_ids.h"
#include "shell/view_pictures.h"

namespace dravik {

CMainDialogBar::CMainDialogBar(const std::function<QAction*(int)>& commandAction, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("103"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(100, 100, 100));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(2);

    // Across the top: a blank push button with no command behind it, so it stays disabled, and at
    // its right end the small button of the hide command, made hidden and disabled: the bar is hidden
    // and shown again through View > Show Side Bar.
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    auto* blank = new QPushButton(this);
    blank->setObjectName(QString::number(kBlankButtonId));
    blank->setEnabled(false);
    blank->setFixedHeight(14);
    blank->setFocusPolicy(Qt::NoFocus);
    top->addWidget(blank, 1);
    auto* hide = new QToolButton(this);
    hide->setObjectName(QString::number(cmd::kHideSideBar));
    hide->setAutoRaise(true);
    hide->setText(QStringLiteral("x"));
    hide->setToolTip(QStringLiteral("Hide"));
    hide->setFixedHeight(14);
    if (QAction* a = commandAction(cmd::kHideSideBar))
        connect(hide, &QToolButton::clicked, a, &QAction::trigger);
    hide->setEnabled(false);
    hide->hide();
    top->addWidget(hide);
    layout->addLayout(top);
    m_buttons.insert(kBlankButtonId, blank);
    m_buttons.insert(cmd::kHideSideBar, hide);

    addButton(cmd::kViewPlanTasks, QStringLiteral("Plan Tasks"), QStringLiteral("task"), commandAction);
    addButton(cmd::kViewTaskList, QStringLiteral("Task List "), QStringLiteral("tasklist"), commandAction);
    addButton(cmd::kViewResourceList, QStringLiteral("Resource"), QStringLiteral("resource"), commandAction);
    addButton(cmd::kViewGantt, QStringLiteral("Gantt Chart"), QStringLiteral("gantt"), commandAction);
    addButton(cmd::kCalendar, QStringLiteral("Calendar"), QStringLiteral("calendar"), commandAction);
    addButton(cmd::kViewGraphs, QStringLiteral("Graphs"), QStringLiteral("graph"), commandAction);
    addButton(cmd::kViewCostGraphs, QStringLiteral("Cost Graph"), QStringLiteral("costgraph"), commandAction);
    addButton(cmd::kViewUsageGraphs, QStringLiteral("Usage Graph"), QStringLiteral("resusage"), commandAction);
    // The Preferences button and its label are made with the bar but kept hidden and disabled: the
    // preferences are reached through the Options menu.
    addButton(cmd::kSideBarPreferences, QStringLiteral("Preferences"), QStringLiteral("preferences"), nullptr);
    m_buttons.value(cmd::kSideBarPreferences)->hide();
    m_labels.value(cmd::kSideBarPreferences)->setEnabled(false);
    m_labels.value(cmd::kSideBarPreferences)->hide();
    layout->addStretch(1);
}

void CMainDialogBar::addButton(
    int id, const QString& label, const QString& pictureName, const std::function<QAction*(int)>& commandAction)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::number(id));
    button->setIcon(ViewPictures::icon(pictureName));
    button->setIconSize(QSize(36, 30));
    button->setAutoRaise(false);
    button->setToolTip(label.trimmed());
    if (QAction* a = commandAction ? commandAction(id) : nullptr) {
        // Enabled with the command; clicked, it runs the command as the menu item does.
        button->setEnabled(a->isEnabled());
        connect(a, &QAction::changed, button, [button, a] { button->setEnabled(a->isEnabled()); });
        connect(button, &QToolButton::clicked, a, &QAction::trigger);
    } else {
        button->setEnabled(false);
    }
    auto* text = new QLabel(label, this);
    text->setAlignment(Qt::AlignHCenter);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    m_buttons.insert(id, button);
    m_labels.insert(id, text);
}

} // namespace dravik
