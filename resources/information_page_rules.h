#pragma once

#include "resources/resource_book.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// The Information page of the resource sheet as data: what kind of resource it shows, which
// choices its lists offer, which boxes may be changed, and the rules that check it and make the
// grid's texts from it. The page's widgets only show this and read it back.
struct InformationPageState {
    enum Field {
        kNone,
        kId,
        kName,
        kHuman,
        kMaterial,
        kTypeList,
        kAvailability,
        kSharable,
        kCost,
        kUnitList,
        kEmail
    };

    bool human = true;
    QString id;
    QString name;
    QStringList types;
    QString type;
    QStringList units;
    QString unit;
    int availability = 1;
    QString unitsLabel;
    bool sharable = true;
    QString cost;
    QString email;

    bool idEnabled = true;
    bool nameEnabled = true;
    bool kindEnabled = true; // both radio buttons
    bool typeEnabled = true;
    bool availabilityEnabled = false;
    bool sharableEnabled = false;
    bool costEnabled = true;
    bool unitEnabled = true;
    bool emailEnabled = true;
    Field focus = kId;
};

class InformationPageRules {
public:
    static const QStringList kPeopleTypes;
    static const QStringList kThingTypes;

    // The page as it opens on the sheet's texts (the grid's current column picks the focused box).
    static InformationPageState open(
        const ResourceRow& texts, bool sharable, bool idEditable, int focusColumn, int role);
    // "Human Resource" and "Material Resource" clicked.
    static void applyPeople(InformationPageState& page, int role);
    static void applyThings(InformationPageState& page);
    // "Resource Is sharable" clicked.
    static void applySharable(InformationPageState& page, bool sharable);

    struct Fault {
        QString message;
        InformationPageState::Field focus;
    };
    // The first fault of the page, or nullopt when it may be left.
    static std::optional<Fault> check(const InformationPageState& page, const QStringList& otherIds);

    // The six texts the grid gets: availability "%d u/d", cost with " /d", " /h" or " /u".
    static ResourceRow output(const InformationPageState& page);
    // The number at the start of a cost text (0 when none): the sheet's rate.
    static double rate(const QString& cost);

    // Key filters: the ID box swallows these characters (blank and full stop among them); the
    // Cost box takes digits and one full stop.
    static bool idRefuses(QChar c);
    static bool costAccepts(QChar c, const QString& current);
};

} // namespace dravik
