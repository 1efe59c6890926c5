#pragma once

#include "shell/document_template.h"

namespace dravik {

// The project graphs window's document: it holds nothing; the graphs are drawn from the plan.
class CGraphDoc : public CDocument {
    Q_OBJECT
};

} // namespace dravik
