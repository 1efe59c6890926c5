/*
 * Works out what the information page shows, allows and gives back, without touching a control.
 * open() turns the texts of a table row into a page state, the apply functions change that state
 * when the user switches kind or sharing, check() looks for the first fault, and output() makes
 * row texts again. Units are part of the row texts: open() cuts them off and output() adds them.
 * output() tests nothing itself, so check() has to come first.
 */
#include "resources/information_page_rules.h"

#include "core/text/resource_text.h"
#include "core/session.h"
#include "core/text/tagged_text.h"
#include "resources/resource_rules.h"

namespace dravik {

const QStringList InformationPageRules::kPeopleTypes{ QStringLiteral("Project Manager"),
    QStringLiteral("Project Leader"), QStringLiteral("Team Member") };
const QStringList InformationPageRules::kThingTypes{ QStringLiteral("Equipment"), QStringLiteral("Material"),
    QStringLiteral("Machine"), QStringLiteral("Software"), QStringLiteral("Hardware") };

namespace {

// Cuts by count without looking at what is cut; a text of n characters or fewer becomes empty.
QString withoutLast(const QString& text, int n)
{
    return text.size() > n ? text.left(text.size() - n) : QString();
}

// Leaves sharableEnabled alone; open() turns that off for each person anyway.
void disableAll(InformationPageState& page)
{
    page.idEnabled = page.nameEnabled = page.kindEnabled = page.typeEnabled = false;
    page.availabilityEnabled = page.costEnabled = page.unitEnabled = page.emailEnabled = false;
}

} // namespace

void InformationPageRules::applyPeople(InformationPageState& page, int role)
{
    page.human = true;
    // The role decides which types may be given to a new person: an administrator has all three, a
    // project manager the two below his own, anyone else only Team Member. Team Member is in each
    // list, so the default type below can always be selected.
    if (role == Session::kAdministrator)
        page.types = kPeopleTypes;
    else if (role == Session::kProjectManager)
        page.types = { QStringLiteral("Project Leader"), QStringLiteral("Team Member") };
    else
        page.types = { QStringLiteral("Team Member") };
    page.type = QStringLiteral("Team Member");
    page.units = { QStringLiteral("per day") };
    page.unit = page.units.first();
    // A person counts as one unit and is always shared, so both controls are locked.
    page.availability = 1;
    page.availabilityEnabled = false;
    page.unitsLabel.clear();
    page.emailEnabled = true;
    page.sharable = true;
    page.sharableEnabled = false;
}

void InformationPageRules::applyThings(InformationPageState& page)
{
    page.human = false;
    page.types = kThingTypes;
    page.type = QStringLiteral("Hardware");
    page.units = { QStringLiteral("per unit") };
    page.unit = page.units.first();
    // A thing starts unshared with 0 units and an open box for the number.
    page.availability = 0;
    page.availabilityEnabled = true;
    page.unitsLabel = QStringLiteral("Units per day");
    page.emailEnabled = false;
    page.sharable = false;
    page.sharableEnabled = true;
}

void InformationPageRules::applySharable(InformationPageState& page, bool sharable)
{
    page.sharable = sharable;
    // The number can be typed only while the thing is not shared. The box for sharing is locked
    // for people, so their fixed availability is not opened from here.
    page.availabilityEnabled = !sharable;
}

InformationPageState InformationPageRules::open(
    const ResourceRow& texts, bool sharable, bool idEditable, int focusColumn, int role)
{
    InformationPageState page;
    page.sharable = sharable;
    // A row counts as new without an id, or with an id but neither name nor type. It then starts
    // as a person, whatever sharable says.
    if (texts.id.isEmpty() || (texts.name.isEmpty() && texts.type.isEmpty())) {
        // A new resource, perhaps started by a typed key.
        applyPeople(page, role);
        page.id = texts.id;
        page.focus = InformationPageState::kId;
        // Without an id the function ends here with the focus on the ID box; idEditable and
        // focusColumn have no effect.
        if (texts.id.isEmpty())
            return page;
    } else {
        page.id = texts.id;
        page.name = texts.name;
        page.email = texts.email;
        // The unit is three characters with its blank, but only two are cut: "12.500 /d" becomes
        // "12.500 ". output() drops the blank left over.
        page.cost = withoutLast(texts.cost, 2);
        if (!isPersonResourceType(texts.type)) {
            page.human = false;
            page.email.clear();
            page.emailEnabled = false;
            page.types = kThingTypes;
            // A stored type outside the fixed list is added, or the page could not select it and
            // would read back an empty type.
            if (!page.types.contains(texts.type))
                page.types.append(texts.type);
            page.type = texts.type;
            // Only shown: for a thing output() writes " /u" whatever the unit says.
            page.units = { QStringLiteral("per Unit") };
            page.unit = page.units.first();
            // "8 u/d" is cut to "8 " before it is read as a number.
            page.availability = TaggedText::toInt(withoutLast(texts.availability, 3));
            page.availabilityEnabled = true;
            page.unitsLabel = QStringLiteral("Units per day");
            // Sharing overrides the stored number: the page shows 1 and locks the box.
            if (sharable) {
                page.availability = 1;
                page.availabilityEnabled = false;
            }
            page.sharableEnabled = true;
        } else {
            page.human = true;
            page.types = kPeopleTypes;
            page.type = texts.type;
            page.units = { QStringLiteral("per day") };
            page.unit = page.units.first();
            page.unitsLabel.clear();
            page.availability = 1;
            page.availabilityEnabled = false;
            // Someone of the same or a higher type is shown with the fields locked, and the full
            // list stays so that the type can be displayed. For the others the types from the
            // viewer's own upwards are taken out, so they cannot be raised to them.
            if (role == Session::kProjectManager) {
                if (texts.type == u"Project Manager")
                    disableAll(page);
                else
                    page.types.removeAll(QStringLiteral("Project Manager"));
            } else if (role == Session::kProjectLeader) {
                if (texts.type == u"Project Manager" || texts.type == u"Project Leader") {
                    disableAll(page);
                } else {
                    page.types.removeAll(QStringLiteral("Project Manager"));
                    page.types.removeAll(QStringLiteral("Project Leader"));
                }
            }
            page.sharable = true;
            page.sharableEnabled = false;
        }
    }
    if (!idEditable) {
        page.idEnabled = false;
        page.focus = InformationPageState::kName;
    }
    // The column the user came from overrides the focus chosen so far; a value outside 0 to 6
    // leaves it.
    switch (focusColumn) {
    case 0:
    case 1:
        page.focus = InformationPageState::kId;
        break;
    case 2:
        page.focus = InformationPageState::kName;
        break;
    case 3:
        page.focus = InformationPageState::kTypeList;
        break;
    case 4:
        page.focus = InformationPageState::kAvailability;
        break;
    case 5:
        page.focus = InformationPageState::kCost;
        break;
    case 6:
        // The mail box of a thing is disabled, so the focus goes to the ID instead.
        page.focus = page.human ? InformationPageState::kEmail : InformationPageState::kId;
        break;
    default:
        break;
    }
    return page;
}

std::optional<InformationPageRules::Fault> InformationPageRules::check(
    const InformationPageState& page, const QStringList& otherIds)
{
    using F = InformationPageState;
    // Leading blanks are removed from a copy, so a name of blanks alone counts as missing while
    // the page keeps its text.
    QString name = page.name;
    while (name.startsWith(u' '))
        name.remove(0, 1);
    if (name.isEmpty() || page.id.isEmpty() || page.type.isEmpty()) {
        // The first gap in the order id, name, type gets the focus; a missing type leads to the
        // kind buttons.
        const F::Field focus = page.id.isEmpty() ? F::kId : name.isEmpty() ? F::kName : F::kHuman;
        return Fault{ QStringLiteral("Please enter all the details before trying to add the resource"), focus };
    }
    // front() needs a text that is not empty, which the test above ensures.
    if (page.id.front().isDigit())
        return Fault{ QStringLiteral("Resource ID cannot start with a number.Please enter another resource ID that "
                                     "starts with an alphabet."),
            F::kId };
    // The comparison is case-sensitive: "R1" and "r1" are two ids.
    if (otherIds.contains(page.id))
        return Fault{ QStringLiteral("A resource with the same id '%1' already exists, enter a unique id").arg(page.id),
            F::kId };
    // The stored list has no escape for its separators.
    if (ResourceRules::holdsSeparator(page.id))
        return Fault{ ResourceRules::separatorMessage(QStringLiteral("resource ID")), F::kId };
    if (ResourceRules::holdsSeparator(page.name))
        return Fault{ ResourceRules::separatorMessage(QStringLiteral("resource name")), F::kName };
    // Tested for people only, as a thing's mail box is locked and the fault could not be corrected
    // there.
    if (page.human && ResourceRules::holdsSeparator(page.email))
        return Fault{ ResourceRules::separatorMessage(QStringLiteral("e-mail address")), F::kEmail };
    // The address may be left empty; otherwise it only has to contain an @.
    if (page.human && !page.email.isEmpty() && !page.email.contains(u'@'))
        return Fault{ QStringLiteral("The email address seems to be wrong, please enter a correct email address"),
            F::kEmail };
    return std::nullopt;
}

ResourceRow InformationPageRules::output(const InformationPageState& page)
{
    ResourceRow row;
    row.id = page.id;
    row.name = page.name;
    row.type = page.type;
    row.email = page.email;
    row.availability = QStringLiteral("%1 u/d").arg(page.availability);
    // The number stays as typed, without rounding: ".5" for a person per day gives "0.5 /d",
    // "12.500 " gives "12.500 /d", and an empty box "0.000 /d".
    QString cost = page.human ? page.cost : page.cost.trimmed();
    while (cost.endsWith(u' '))
        cost.chop(1);
    if (cost.isEmpty())
        cost = QStringLiteral("0.000");
    else if (cost.startsWith(u'.'))
        cost.prepend(u'0');
    if (page.human)
        cost += page.unit == u"per day" ? QStringLiteral(" /d") : QStringLiteral(" /h");
    else
        cost += QStringLiteral(" /u");
    row.cost = cost;
    return row;
}

double InformationPageRules::rate(const QString& cost)
{
    // Trimmed first, since a cost from open() can still end in the blank before its unit.
    return TaggedText::toDouble(cost.trimmed());
}

bool InformationPageRules::idRefuses(QChar c)
{
    // Characters not listed here pass, digits among them; a digit in first place is found later by
    // check().
    static const QString kRefused = QStringLiteral(" !#$%^&*()-_=+\\|/?.,<>;:'\"~@`");
    return kRefused.contains(c);
}

bool InformationPageRules::costAccepts(QChar c, const QString& current)
{
    if (c.isDigit())
        return true;
    // One decimal point at most: after "12.5" another point is refused, while digits still pass.
    return c == u'.' && !current.contains(u'.');
}

} // namespace dravik
