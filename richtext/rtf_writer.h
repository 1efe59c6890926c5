#pragma once

#include "richtext/rich_document.h"

#include <QString>

namespace dravik::richtext {

// Writes a document in the rich-edit exchange format (font and colour tables, "\pard" per
// paragraph, character properties as they change). The output is plain ASCII: characters of
// Windows-1252 go as "\'hh", the rest as "\uN?", so the text survives the wire's code page
// unchanged. An empty document gives an empty text.
class RtfWriter {
public:
    static QString write(const RichDocument& document);
};

} // namespace dravik::richtext
