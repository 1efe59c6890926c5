#pragma once

#include <QString>

#include <optional>

namespace dravik {

// What the New Manager dialog accepts: an id (leading blanks dropped), a mail address with an at
// sign or none, a cost per day of 0 or more, and no text with a separator the stored list can't hold.
class NewManagerRules {
public:
    enum Field {
        kId,
        kName,
        kCost,
        kEmail
    };
    struct Fault {
        QString message;
        Field focus;
    };
    static std::optional<Fault> check(const QString& id, const QString& name, double costPerDay, const QString& email);
    static QString trimmedId(const QString& id);
    // The ID box swallows these characters and the editing keys that share their codes.
    static bool idRefuses(QChar c);
};

} // namespace dravik
