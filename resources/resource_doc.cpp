/*
 * Names the document and lets its resource view decide whether a modified list may close.
 */
#include "resources/resource_doc.h"

#include "core/session.h"
#include "resources/resource_view.h"

namespace dravik {

QString CResourceDoc::title(const Session& session)
{
    return QStringLiteral("Resource View - %1").arg(session.project);
}

bool CResourceDoc::saveModified()
{
    if (!isModified())
        return true;
    for (CView* view : views()) {
        if (auto* resources = qobject_cast<CResourceView*>(view)) {
            resources->setFocus();
            // The answer serves twice: true clears the modified flag and lets the document close,
            // false keeps both.
            const bool close = resources->QuerySaveResources();
            setModifiedFlag(!close);
            return close;
        }
    }
    return true;
}

} // namespace dravik
