#pragma once

#include "richtext/rich_document.h"

#include <QString>
#include <QStringView>

class QTextCharFormat;
class QTextDocument;

namespace dravik::richtext {

// The editors hold their text in a QTextDocument; the stored forms (RTF, the mail HTML) are
// written from and read into the plain document model. These carry a text between the two.

RichDocument fromTextDocument(const QTextDocument& document);
// Replaces the whole content.
void toTextDocument(const RichDocument& rich, QTextDocument& document);

RichCharFormat richFormat(const QTextCharFormat& format, const RichCharFormat& fallback);
QTextCharFormat textFormat(const RichCharFormat& format);

// The document as RTF, and RTF (or plain text) read into it. An empty text empties the document.
QString getRtf(const QTextDocument& document);
void setRtf(QTextDocument& document, QStringView rtf);

// The mail HTML of an editor's document, and such HTML read into it: an empty HTML text leaves the
// document as it is, any other replaces its content.
QString getHtml(const QTextDocument& document);
void setHtml(QTextDocument& document, QStringView html);

// What text without a format of its own is typed in: the document's default font, black.
RichCharFormat defaultFormat(const QTextDocument& document);

} // namespace dravik::richtext
