#pragma once

#include "shell/document_template.h"

namespace dravik {

class Session;

// The resource list's document: it holds nothing of its own (the view keeps the rows); closing a
// modified one asks the view whether to save.
class CResourceDoc : public CDocument {
    Q_OBJECT
public:
    // "Resource View - <project>".
    static QString title(const Session& session);

    bool saveModified() override;
};

} // namespace dravik
