#pragma once

#include "core/model/shared_record_merge.h"

#include <QString>

namespace dravik {

// A rich-text document of a shared record (the phases' notes, the project information) as one
// entry named name: paragraphs added at its end on both sides are all kept, the server's first; any
// other change on both sides is asked about, and the question shows the document's text, never its
// markup.
RecordEntries richTextEntries(const QString& name);

} // namespace dravik
