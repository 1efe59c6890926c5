#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace dravik {

// Cuts a cell's text that does not fit: characters go from its end, one at a time, until what is
// left plus "..." fits beside the margin, or one character is left. A text that fits (its width
// plus the margin at most the space) comes back unchanged. width measures a text as it is drawn.
QString ShortenText(const QString& text, int available, int margin, const std::function<int(QStringView)>& width);

} // namespace dravik
