#pragma once

#include <QString>

namespace dravik {

// The text without its leading white space (blanks, tabs, line breaks); the end is kept, since the
// dialogs that trim only ever trimmed the front.
QString trimLeadingSpace(const QString& text);
// The text without its leading blanks and tabs; line breaks stay.
QString trimLeadingBlanks(const QString& text);

} // namespace dravik
