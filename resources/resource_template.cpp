#include "resources/resource_template.h"

#include "core/resource_record.h"
#include "resources/delete_resource_dlg.h"
#include "resources/resource_doc.h"
#include "resources/resource_frame.h"
#include "resources/resource_view.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/proj_mgmt_app.h"
#include "shell/view_kind.h"

namespace dravik {

void registerResourceTemplate(CProjMgmtApp& app)
{
    app.AddDocTemplate(
        kViewResourceList, CDocTemplate::create<CResourceDoc, CResourceFrame, CResourceView>(bar::kResourceList));
}

std::optional<QStringList> chooseResourcesToDelete()
{
    CDeleteResourceDlg dlg(GetResourceList(), mainFrame());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedIds();
}

} // namespace dravik
