#include "shell/side_bar.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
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

    // The small button at the top hides the bar.
    auto* hide = new QToolButton(this);
    hide->setObjectName(QString::number(cmd::kHideSideBar));
    hide->setAutoRaise(true);
    hide->setText(QStringLiteral("x"));
    hide->setToolTip(QStringLiteral("Hide"));
    if (QAction* a = commandAction(cmd::kHideSideBar))
        connect(hide, &QToolButton::clicked, a, &QAction::trigger);
    layout->addWidget(hide, 0, Qt::AlignRight);
    m_buttons.insert(cmd::kHideSideBar, hide);

    addButton(cmd::kViewPlanTasks, QStringLiteral("Plan Tasks"), QStringLiteral("task"), commandAction);
    addButton(cmd::kViewTaskList, QStringLiteral("Task List "), QStringLiteral("tasklist"), commandAction);
    addButton(cmd::kViewResourceList, QStringLiteral("Resource"), QStringLiteral("resource"), commandAction);
    addButton(cmd::kViewGantt, QStringLiteral("Gantt Chart"), QStringLiteral("gantt"), commandAction);
    addButton(cmd::kCalendar, QStringLiteral("Calendar"), QStringLiteral("calendar"), commandAction);
    addButton(cmd::kViewGraphs, QStringLiteral("Graphs"), QStringLiteral("graph"), commandAction);
    addButton(cmd::kViewCostGraphs, QStringLiteral("Cost Graph"), QStringLiteral("costgraph"), commandAction);
    addButton(cmd::kViewUsageGraphs, QStringLiteral("Usage Graph"), QStringLiteral("resusage"), commandAction);
    addButton(cmd::kSideBarPreferences, QStringLiteral("Preferences"), QStringLiteral("preferences"), commandAction);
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
    if (QAction* a = commandAction(id)) {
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
}

} // namespace dravik
