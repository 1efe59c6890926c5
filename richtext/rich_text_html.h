#pragma once

#include "richtext/rich_document.h"

#include <QString>
#include <QStringView>

namespace dravik::richtext {

// Mail templates and signatures are edited as formatted text but stored on the server as a small
// subset of HTML: bold, italic, underline and strike-out tags, one font tag (size, face, colour),
// the three alignment tags, "<BR>" and "&nbsp". The two directions share one vocabulary, so a text
// written by one is read back by the other unchanged.

// The HTML of a document, character by character, without line breaks of its own. Typed "<", ">"
// and "&" are written as "&lt;", "&gt;" and "&amp;", so they stay text.
QString RichTextToHtml(const RichDocument& document);

// The document an HTML text of that vocabulary describes, typed in from defaultFormat. Anything the
// vocabulary doesn't know (tags, entities) stays text. An editor given an empty HTML text keeps
// what it holds (htmlReplacesText), so a template never stored doesn't wipe what was typed.
RichDocument HtmlToRichText(QStringView html, const RichCharFormat& defaultFormat);

// An empty HTML text leaves the editor as it is; any other replaces its whole content.
inline bool htmlReplacesText(QStringView html)
{
    return !html.isEmpty();
}

// Two hexadecimal digits as a byte; anything but 1-9, A-F and a-f counts as 0.
quint8 HexPairToByte(QStringView pair);

} // namespace dravik::richtext
