/*
 * Holds one process-wide chooser function that the setter replaces and chooseResourcesToDelete
 * calls, so the asking side needs no knowledge of the dialog.
 */
#include "shell/delete_resource_hook.h"

namespace dravik {

namespace {

DeleteResourceChooser& chooser()
{
    static DeleteResourceChooser installed;
    return installed;
}

} // namespace

void setDeleteResourceChooser(DeleteResourceChooser c)
{
    chooser() = std::move(c);
}

bool deleteResourceChooserAvailable()
{
    return bool(chooser());
}

DeleteResourceChoice chooseResourcesToDelete()
{
    if (!chooser())
        return DeleteResourceChoice{};
    DeleteResourceChoice choice = chooser()();
    // Overrides whatever the chooser itself left in this field.
    choice.available = true;
    return choice;
}

} // namespace dravik
