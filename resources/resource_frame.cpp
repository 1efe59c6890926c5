#include "resources/resource_frame.h"

#include "core/model/open_project.h"
#include "core/session.h"
#include "resources/resource_commands.h"
#include "resources/resource_rules.h"
#include "resources/resource_view.h"
#include "shell/command_ids.h"
#include "shell/window_services.h"
#include "shell/view_kind.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QToolBar>

namespace dravik {

namespace {

const QString kResourcesMenu = QStringLiteral("resourcesMenu");

void fillResourceToolBar(WindowServices& frame, QToolBar& bar)
{
    if (!bar.actions().isEmpty())
        return;
    bar.addAction(frame.windowCommandAction(cmd::kRefresh, QStringLiteral("Re&fresh")));
    bar.addAction(frame.windowCommandAction(rescmd::kSpareButton, QStringLiteral("Resource List")));
}

// The "Resources" menu of the menu bar, shown only while the resource list is active.
QMenu* resourcesMenu(WindowServices& frame)
{
    if (auto* menu = frame.menuBar()->findChild<QMenu*>(kResourcesMenu))
        return menu;
    auto* menu = new QMenu(QStringLiteral("Re&sources"), frame.menuBar());
    menu->setObjectName(kResourcesMenu);
    menu->setProperty(WindowServices::kMenuOwnerProperty, kViewResourceList);
    const QList<QAction*> menus = frame.menuBar()->actions();
    frame.menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), menu);
    menu->addAction(frame.windowCommandAction(cmd::kCommit, QStringLiteral("&Commit")));
    return menu;
}

constexpr FrameRoute kWindow = FrameRoute::Window;

// The resource list's items in the frame's menus: place, text and rule. windowCommands() carries them
// out, with the commands the window offers only on its toolbar and its own menu.
constexpr FrameCommandEntry kMenuItems[] = {
    { 1060, rescmd::kSaveResourceListHtml, "&File/Save as &HTML", "Resource &List...", FrameRule::Always, kWindow },
    { 4130, rescmd::kImportResources, "&Options/&Data Exchange", "Import &Resources...", FrameRule::Always, kWindow },
    { 4140, rescmd::kExportResources, "&Options/&Data Exchange", "Export Res&ources...", FrameRule::Always, kWindow },
};

} // namespace

CResourceFrame::CResourceFrame(COpenProject& project, const Session& session, QWidget* parent)
    : CChildFrame(parent)
    , m_project(project)
    , m_session(session)
{
}

void CResourceFrame::showEvent(QShowEvent* event)
{
    CChildFrame::showEvent(event);
    if (!isMaximized())
        showMaximized();
}

CResourceView* CResourceFrame::resourceView() const
{
    return qobject_cast<CResourceView*>(view());
}

void CResourceFrame::onActivate(bool active)
{
    // The frame shows the menu only while a window of its kind is active.
    WindowServices* frame = frameServices();
    if (frame && active) {
        if (QToolBar* bar = frame->toolBar(bar::kResourceList))
            fillResourceToolBar(*frame, *bar);
        resourcesMenu(*frame);
    }
    CChildFrame::onActivate(active);
}

std::span<const FrameCommandEntry> CResourceFrame::menuItems()
{
    return kMenuItems;
}

WindowCommands CResourceFrame::windowCommands()
{
    CResourceView* resources = resourceView();
    const auto onView = [resources](auto member) -> std::function<void()> {
        if (!resources)
            return {};
        return [resources, member] { (resources->*member)(); };
    };
    const auto mayChange = [this, resources] {
        return (!resources || resources->readOk())
            && ResourceRules::mayChangeResources(m_session.project, m_session.userRole, m_project.userRights());
    };
    // An import fills a list that could not be saved, an export writes one the window never read.
    const auto mayExchange = [this, resources] {
        return (!resources || resources->readOk())
            && ResourceRules::mayExchangeResources(m_session.project, m_session.userRole);
    };
    std::function<void()> save;
    if (resources)
        save = [resources] { resources->save(); };
    return {
        { cmd::kFileSave, QString(), mayChange, save },
        { cmd::kCommit, QString(), mayChange, save },
        { cmd::kFilePrint, QString(), {}, onView(&CResourceView::OnFilePrint) },
        { cmd::kFilePrintPreview, QString(), {}, onView(&CResourceView::OnFilePrintPreview) },
        { rescmd::kSaveResourceListHtml, QString(), mayChange, onView(&CResourceView::onSaveAsHtml) },
        { rescmd::kImportResources, QString(), mayExchange, onView(&CResourceView::onImportResources) },
        { rescmd::kExportResources, QString(), mayExchange, onView(&CResourceView::onExportResources) },
        { rescmd::kDoNothing, QString(), {}, [] {} },
        // Once a read failed, Refresh reads again: the window can write the list only once it was read.
        { cmd::kRefresh, QString(), [resources] { return resources && !resources->readOk(); },
            onView(&CResourceView::refresh) },
        { rescmd::kSpareButton, QString(), {}, {} },
    };
}

} // namespace dravik
