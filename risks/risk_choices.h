#pragma once

#include <QString>
#include <QStringList>

namespace dravik {

// The values the program offers for a risk's type, probability and impact. Texts read from the
// server or a risk file may be anything; they show as the first offered value they begin with.
class RiskChoices {
public:
    static const QStringList kTypes;
    static const QStringList kLevels; // probability and impact
    static constexpr int kDefaultType = 3; // "Others"
    static constexpr int kDefaultLevel = 2; // "Average"

    // The first item that begins with value, ignoring case, searched from the second item to the
    // last and then the first; fallback for an empty value or none.
    static int match(const QStringList& items, const QString& value, int fallback);
};

} // namespace dravik
