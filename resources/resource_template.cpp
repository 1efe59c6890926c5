#include "resources/resource_template.h"

#include "core/resource_record.h"
#include "resources/delete_resource_dlg.h"
#include "resources/resource_commands.h"
#include "resources/resource_doc.h"
#include "resources/resource_frame.h"
#include "resources/resource_view.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"

#include <memory>

namespace dravik {

void registerResourceTemplate(CProjMgmtApp& app, WindowContext& context)
{
    auto resources = std::make_unique<CDocTemplate>(
        bar::kResourceList, [] { return new CResourceDoc; },
        [&context] { return new CResourceFrame(context.project(), context.session()); },
        [&context] { return new CResourceView(context.project(), context.session()); });
    resources->setContext(&context);
    app.AddDocTemplate(kViewResourceList, std::move(resources));

    // The resource list window's own items in the frame's menus; the active resource list carries
    // them out (CResourceFrame::windowCommands).
    constexpr FrameRoute kWindow = FrameRoute::Window;
    const CommandRow rows[] = {
        { { 1060, rescmd::kSaveResourceListHtml, "&File/Save as &HTML", "Resource &List...", FrameRule::Always,
            kWindow } },
        { { 4130, rescmd::kImportResources, "&Options/&Data Exchange", "Import &Resources...", FrameRule::Always,
            kWindow } },
        { { 4140, rescmd::kExportResources, "&Options/&Data Exchange", "Export Res&ources...", FrameRule::Always,
            kWindow } },
    };
    app.addCommands(rows);
}

std::optional<QStringList> chooseResourcesToDelete(QWidget* parent)
{
    CDeleteResourceDlg dlg(GetResourceList(), parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedIds();
}

} // namespace dravik
