/*
 * Hooks the resource list window into the application and lets the user choose resources to
 * delete. Registration hands over factories for the document, frame and view, and then the
 * window's menu commands. The choice reads the resource list from the server before its dialog is
 * made.
 */
#include "resources/resource_template.h"

#include "core/model/resource_record.h"
#include "core/prompt.h"
#include "resources/delete_resource_dlg.h"
#include "resources/resource_doc.h"
#include "resources/resource_frame.h"
#include "resources/resource_view.h"
#include "shell/command_ids.h"
#include "shell/frame_commands.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"
#include "shell/window_context.h"

#include <memory>
#include <vector>

namespace dravik {

void registerResourceTemplate(CProjMgmtApp& app, WindowContext& context)
{
    // The frame and view factories hold the context by reference and ask it for project and
    // session only when they run, so the context must outlive the registered template.
    auto resources = std::make_unique<CDocTemplate>(
        bar::kResourceList, [] { return new CResourceDoc; },
        [&context] { return new CResourceFrame(context.project(), context.session()); },
        [&context] { return new CResourceView(context.project(), context.session()); });
    resources->setContext(&context);
    app.addDocTemplate(kViewResourceList, std::move(resources));

    // The resource list window's own items in the frame's menus; the active resource list carries
    // them out.
    std::vector<CommandRow> rows;
    for (const FrameCommandEntry& place : CResourceFrame::menuItems())
        rows.push_back({ place });
    app.addCommands(rows);
}

std::optional<QStringList> chooseResourcesToDelete(QWidget* parent)
{
    const RecordRead<QList<CResourceRecord>> read = GetResourceList();
    // A failed read returns nullopt just as a cancel does; the user has been told the reason by
    // then.
    if (!read) {
        showMessage(recordReadFailureText(QStringLiteral("resource list"), read.reason()), PromptIcon::Warning);
        return std::nullopt;
    }
    CDeleteResourceDlg dlg(read.value(), parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedIds();
}

} // namespace dravik
