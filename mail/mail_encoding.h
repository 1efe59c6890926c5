#pragma once

#include <QByteArray>
#include <QString>

namespace dravik::mail {

// The transfer forms that let any text travel as short lines of 7-bit ASCII.
namespace mailencoding {

// A line of a quoted-printable body holds at most this many characters, soft break included.
inline constexpr int kMaxEncodedLine = 76;

// The text as printable ASCII, nothing but control characters outside "\r\n" and tabs.
bool isPlainAscii(const QString& text);

// The bytes in quoted-printable form: "\r\n" stays a line end, every other line is cut by soft
// breaks into lines within kMaxEncodedLine characters, and "=", bytes outside printable ASCII and
// blanks at a line's end are written as "=XX".
QByteArray quotedPrintable(const QByteArray& bytes);

// A header value: the text itself when it is plain ASCII (and short enough for SMTP's line), else
// UTF-8 encoded words, each within 75
// characters, the first after `used` characters of its header line and the others on continuation
// lines ("\r\n "), never splitting a character.
QString headerText(const QString& text, int used);

} // namespace mailencoding

} // namespace dravik::mail
