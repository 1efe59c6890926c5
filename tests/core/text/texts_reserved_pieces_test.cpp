// What a user types into the tagged texts: a value holding its text's separators or tags, or ending
// with the start of a tag its reader looks for anywhere, is refused by the text's rule (and by its
// writer); any other value is written and read back as it was.
#include "core/text/holiday_calendar_text.h"
#include "core/text/phase_text.h"
#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"
#include "core/text/risk_text.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace dravik {
namespace {

// One row of the table below. A row with a fault must get exactly that fault from the rule; a row
// without one must pass the rule and come back unchanged after a write and a read.
struct Case {
    // Shown through SCOPED_TRACE when a row fails, as the loop over the rows gives no other hint
    // of which one it was.
    const char* what;
    // Puts the value into a record, checks it by the text's rule and, when it passes, writes and
    // reads the record back; returns the fault and the value read back.
    std::function<std::pair<std::optional<TextFault>, QString>(const QString&)> write;
    QString value;
    std::optional<TextFault> fault; // nullopt: it must read back the same
};

// Sends one field of a risk through both texts that hold it: the risk database and, as the risk's
// name, the log. The value that comes back is read from the database; the log only decides whether
// it is returned at all. A marker such as "<lost>" equals no value in the table, so a broken round
// trip fails the row's comparison.
std::pair<std::optional<TextFault>, QString> riskField(QString CRiskRecord::*field, const QString& value)
{
    CRiskRecord risk{ 3, QStringLiteral("Rain"), QStringLiteral("Schedule"), QStringLiteral("Low"),
        QStringLiteral("High"), QStringLiteral("Cover the site"), false, 0 };
    risk.*field = value;
    // The rule is asked before anything is written, so a refused value never reaches the writers,
    // and the empty string stands in for a value read back.
    const auto fault = riskFault(risk);
    if (fault)
        return { fault, QString() };
    // The same risk is written twice, so a value that ends its record early also damages the one
    // after it. Both copies have ID 3 and both must come back.
    const QList<CRiskRecord> back = ParseRiskDatabase(formatRiskDatabase({ risk, risk }));
    if (back.size() != 2 || back[0] != back[1])
        return { fault, QStringLiteral("<lost>") };
    // The names of occurred risks end an event's line in the risk log.
    const RiskLogEvent event{ QDateTime::fromSecsSinceEpoch(1700000000), QStringLiteral("ann"), {}, {}, {}, {}, 1.0,
        2.0, risk.name, { RiskLogTaskChange{ .taskNo = 4, .name = QStringLiteral("Pour") } } };
    // The risk names are the last field of the event's line, directly before its ">". A name
    // "Flood<ENDRISK" would therefore be written as "Flood<ENDRISK>", which is the tag that ends
    // an event. That is why the rule looks at how a name ends and not only at what it holds.
    QString log = appendRiskLogEvent(QString(), formatRiskLogEvent(event, {})).text;
    // The second append has to find the end of the log that the first one wrote, so a name that
    // looks like a tag could misplace this event.
    log = appendRiskLogEvent(log, formatRiskLogEvent(event, {})).text;
    const QList<RiskLogEvent> events = parseRiskLog(log);
    // The name is compared in the second event, and the changed task is counted in both: if the
    // name cut an event short, the task line after it would be missing.
    const bool logged = events.size() == 2 && events[1].risks == risk.name && events[0].changes.size() == 1
        && events[1].changes.size() == 1;
    return { fault, logged ? back[0].*field : QStringLiteral("<lost in the log>") };
}

// A task's name in the risk log: on a changed task's line, and ending a deleted task's line.
std::pair<std::optional<TextFault>, QString> loggedTaskName(const QString& value)
{
    // The name goes into two changed tasks and two deleted ones, so each position has a line after
    // it that a bad name could damage.
    RiskLogEvent event;
    event.time = QDateTime::fromSecsSinceEpoch(1700000000);
    event.user = QStringLiteral("ann");
    event.risks = QStringLiteral("Rain");
    RiskLogTaskChange change;
    change.taskNo = 4;
    change.name = value;
    change.resourcesBefore = QStringLiteral("r1,");
    event.changes = { change, change };
    const QList<RiskLogDeletedTask> deleted{ { 5, value }, { 6, value } };
    // The deleted tasks are no part of the event, so the rule takes them as a second argument, as
    // the writer does.
    const auto fault = riskLogEventFault(event, deleted);
    if (fault)
        return { fault, QString() };
    QString log = appendRiskLogEvent(QString(), formatRiskLogEvent(event, deleted)).text;
    log = appendRiskLogEvent(log, formatRiskLogEvent(event, deleted)).text;
    const QList<RiskLogEvent> events = parseRiskLog(log);
    // Stays true only if both events are there and each holds all four task lines with the name
    // intact. The size is checked first because the loop would pass on an empty list.
    bool whole = events.size() == 2;
    for (const RiskLogEvent& e : events) {
        // Two changed and two deleted tasks: the reader returns both kinds in one list.
        whole = whole && e.changes.size() == 4;
        for (const RiskLogTaskChange& c : e.changes)
            whole = whole && c.name == value;
    }
    return { fault, whole ? value : QStringLiteral("<lost>") };
}

// Unlike the risk and phase rules, the rule for resources takes a single value and the label of
// its field, not the whole record. The caller must pass the label that belongs to the member
// pointer, since the expected fault names it.
std::pair<std::optional<TextFault>, QString> resourceField(
    QString CResourceRecord::*field, const char* label, const QString& value)
{
    CResourceRecord resource;
    resource.id = QStringLiteral("r1");
    resource.name = QStringLiteral("Ann");
    resource.type = QStringLiteral("Team Member");
    resource.availability = QStringLiteral("100");
    resource.cost = QStringLiteral("10.000");
    resource.email = QStringLiteral("ann@example.org");
    resource.*field = value;
    const auto fault = resourceFieldFault(QString::fromLatin1(label), value);
    if (fault)
        return { fault, QString() };
    const QList<CResourceRecord> back = ParseResourceText(formatResourceText({ resource, resource }));
    // The first copy is compared as a whole, so a value that shifts the fields next to it is
    // noticed too; the value itself is taken from the second copy.
    return { fault, back.size() == 2 && back[0] == resource ? back[1].*field : QStringLiteral("<lost>") };
}

// The project information is a single record, so there is no second copy to damage; the comparison
// of the whole record shows whether the value spilled into another field.
std::pair<std::optional<TextFault>, QString> infoField(QString CProjectInfo::*field, const QString& value)
{
    CProjectInfo info = ProjectInfoText::unreadDefaults(QStringLiteral("P1"));
    info.start = QDateTime::fromSecsSinceEpoch(1700000000);
    info.end = QDateTime::fromSecsSinceEpoch(1710000000);
    info.*field = value;
    const auto fault = ProjectInfoText::fault(info);
    if (fault)
        return { fault, QString() };
    // Parsing fills a record that already has values. Starting from a copy of the original with
    // only the tested field blanked means that this field must come from the text, while any other
    // field that parsing changes makes the records differ.
    CProjectInfo back = info;
    back.*field = QString();
    ProjectInfoText::parse(ProjectInfoText::format(info), QStringLiteral("P1"), back);
    return { fault, back == info ? back.*field : QStringLiteral("<lost>") };
}

// Covers the phase's own fields. The phase carries a document, so the comparison also shows
// whether a name or reviewer damages the documents written with it.
std::pair<std::optional<TextFault>, QString> phaseField(QString PhaseRecord::*field, const QString& value)
{
    PhaseRecord phase{ 1, QStringLiteral("Design"), QStringLiteral("ann"),
        { PhaseDocument{ QStringLiteral("Spec"), QStringLiteral("Peer"), QString() } } };
    phase.*field = value;
    const auto fault = phaseFault(phase);
    if (fault)
        return { fault, QString() };
    const QList<PhaseRecord> back = parsePhaseDatabase(formatPhaseDatabase({ phase, phase }));
    return { fault, back.size() == 2 && back[0] == phase ? back[0].*field : QStringLiteral("<lost>") };
}

// Covers the fields of a document within a phase. The document is stored twice in the same phase,
// so one that ends too early also spoils its neighbour.
std::pair<std::optional<TextFault>, QString> documentField(QString PhaseDocument::*field, const QString& value)
{
    PhaseDocument document{ QStringLiteral("Spec"), QStringLiteral("Peer"), QStringLiteral("4") };
    document.*field = value;
    const auto fault = phaseDocumentFault(document);
    if (fault)
        return { fault, QString() };
    const PhaseRecord phase{ 1, QStringLiteral("Design"), QString(), { document, document } };
    const QList<PhaseRecord> back = parsePhaseDatabase(formatPhaseDatabase({ phase }));
    return { fault, back.size() == 1 && back[0] == phase ? back[0].documents[0].*field : QStringLiteral("<lost>") };
}

std::pair<std::optional<TextFault>, QString> holidayComment(const QString& value)
{
    const auto fault = HolidayCalendarText::commentFault(value);
    if (fault)
        return { fault, QString() };
    HolidayLists lists;
    // The value stands before another yearly holiday, so a comment that ran past its line would
    // damage the New Year entry as well. It is also used for a dated holiday, the other kind of
    // entry that has a comment.
    lists.yearly = { YearlyHoliday{ 12, 26, value }, YearlyHoliday{ 1, 1, QStringLiteral("New Year") } };
    lists.dated = { DateHoliday{ 5, 6, 2026, value } };
    const HolidayLists back = HolidayCalendarText::read(HolidayCalendarText::write(lists)).lists;
    return { fault, back == lists ? back.yearly[0].comment : QStringLiteral("<lost>") };
}

// Each row ties a field to a value and to the expected outcome, and one loop runs them all. To
// cover another field, add a row; a new text also needs a helper that returns the same pair.
TEST(ReservedPieces, EachTextRefusesItsSeparatorsAndReadsEverythingElseBack)
{
    using namespace std::placeholders;
    // These lambdas fix the member pointer and leave the value open, so helpers with different
    // parameters all fit the one function type in Case.
    const auto risk = [](QString CRiskRecord::*f) { return std::bind(riskField, f, _1); };
    const auto info = [](QString CProjectInfo::*f) { return std::bind(infoField, f, _1); };
    const auto phase = [](QString PhaseRecord::*f) { return std::bind(phaseField, f, _1); };
    const auto doc = [](QString PhaseDocument::*f) { return std::bind(documentField, f, _1); };
    const auto resource
        = [](QString CResourceRecord::*f, const char* label) { return std::bind(resourceField, f, label, _1); };
    // The third member of the fault is left at its default here: the piece is refused wherever it
    // stands in the value.
    const auto fault = [](const char* field, const char* piece) {
        return std::optional<TextFault>(TextFault{ QString::fromLatin1(field), QString::fromLatin1(piece) });
    };
    // The third member set to true means that the piece is refused only at the end of the value.
    // "Flood <ENDRISK or worse" therefore passes, and so does "Flood <ENDRIS", because the closing
    // bracket would only make "<ENDRIS>", which is no tag.
    const auto endFault = [](const char* field, const char* piece) {
        return std::optional<TextFault>(TextFault{ QString::fromLatin1(field), QString::fromLatin1(piece), true });
    };
    // Where a value breaks a rule in more than one way, the row fixes which piece is reported:
    // "Pour\n<ENDRISK>\nmore" is refused for its line break, not for the tag. A contingency plan
    // may span lines, so there only the tags count, and "<endplan>" only when a line break follows
    // it.
    const Case cases[] = {
        { "risk plan holding the risk end tag", risk(&CRiskRecord::contingencyPlan),
            QStringLiteral("Sandbags\r\n<ENDRISK>\r\nPumps"), fault("contingency plan", "<ENDRISK>") },
        { "risk plan holding the plan end tag at a line end", risk(&CRiskRecord::contingencyPlan),
            QStringLiteral("Call\n<endplan>\nthen wait"), fault("contingency plan", "<endplan>\n") },
        { "risk plan naming the plan end tag within a line", risk(&CRiskRecord::contingencyPlan),
            QStringLiteral("Write <endplan> in the log\r\nand <plan> too"), std::nullopt },
        { "risk name with a comma", risk(&CRiskRecord::name), QStringLiteral("Rain, heavy"), fault("risk name", ",") },
        { "risk name with a closing bracket", risk(&CRiskRecord::name), QStringLiteral("Rain > 20 mm"),
            fault("risk name", ">") },
        { "risk type with a comma", risk(&CRiskRecord::type), QStringLiteral("Scope, wide"), fault("risk type", ",") },
        { "risk impact with a line break", risk(&CRiskRecord::impact), QStringLiteral("High\nVery"),
            fault("impact", "\n") },
        { "risk name with brackets and quotes", risk(&CRiskRecord::name), QStringLiteral("<Rain> 'heavy'"),
            fault("risk name", ">") },
        { "risk name of plain text", risk(&CRiskRecord::name), QStringLiteral("Rain; heavy 'storm' <3"), std::nullopt },
        { "risk name ending with the start of the log's event end", risk(&CRiskRecord::name),
            QStringLiteral("Flood<ENDRISK"), endFault("risk name", "<ENDRISK") },
        { "risk name ending with the start of the log's end", risk(&CRiskRecord::name),
            QStringLiteral("Flood<ENDRISKLOG_DB"), endFault("risk name", "<ENDRISKLOG_DB") },
        { "risk name ending with the start of an event", risk(&CRiskRecord::name), QStringLiteral("Flood <RISK"),
            endFault("risk name", "<RISK") },
        { "risk name ending with part of a tag", risk(&CRiskRecord::name), QStringLiteral("Flood <ENDRIS"),
            std::nullopt },
        { "risk name naming a tag within", risk(&CRiskRecord::name), QStringLiteral("Flood <ENDRISK or worse"),
            std::nullopt },
        { "logged task name ending with the start of the event end", loggedTaskName, QStringLiteral("Pour <ENDRISK"),
            endFault("task name", "<ENDRISK") },
        { "logged task name holding the event end", loggedTaskName, QStringLiteral("Pour\n<ENDRISK>\nmore"),
            fault("task name", "\n") },
        { "logged task name with commas, quotes and brackets", loggedTaskName,
            QStringLiteral("Pour, 'slab' <ENDRISK> d,2"), std::nullopt },
        { "resource ID with a comma", resource(&CResourceRecord::id, "resource ID"), QStringLiteral("r,1"),
            fault("resource ID", ",") },
        { "resource name with a closing bracket", resource(&CResourceRecord::name, "resource name"),
            QStringLiteral("Ann > Bob"), fault("resource name", ">") },
        { "e-mail address with a line break", resource(&CResourceRecord::email, "e-mail address"),
            QStringLiteral("ann@example.org\r"), fault("e-mail address", "\r") },
        { "resource name of plain text", resource(&CResourceRecord::name, "resource name"),
            QStringLiteral("Ann <RE-SOURCE_END 'A'"), std::nullopt },
        { "project name holding its end tag", info(&CProjectInfo::name), QStringLiteral("Shop <[NAME_END]> two"),
            fault("project name", "<[NAME_END]>") },
        { "scope holding another block's tag", info(&CProjectInfo::scope), QStringLiteral("See <[PURPOSE]>"),
            fault("scope", "<[PURPOSE]>") },
        { "premise on several lines", info(&CProjectInfo::assumptions),
            QStringLiteral("Staff, rooms\nand <tags> in <[ brackets ]>"), std::nullopt },
        { "phase name holding the phase end tag", phase(&PhaseRecord::name), QStringLiteral("Build\n<ENDPHASE>\n"),
            fault("phase name", "<ENDPHASE>") },
        { "reviewer holding an element tag", phase(&PhaseRecord::reviewer),
            QStringLiteral("ann</reviewer_name_phase_db>"), fault("reviewer", "</reviewer_name_phase_db>") },
        { "reviewers on several lines", phase(&PhaseRecord::reviewer), QStringLiteral("ann, bob\n<carl>"),
            std::nullopt },
        { "document name holding the document end tag", doc(&PhaseDocument::name), QStringLiteral("Spec<ENDDOC>"),
            fault("document name", "<ENDDOC>") },
        { "review type holding its closing tag", doc(&PhaseDocument::reviewType),
            QStringLiteral("Peer</review_type_phase_db>"), fault("review type", "</review_type_phase_db>") },
        { "review type of plain text", doc(&PhaseDocument::reviewType), QStringLiteral("Peer, <formal>"),
            std::nullopt },
        { "holiday comment with a line break", holidayComment, QStringLiteral("Boxing\nDay"),
            fault("holiday comment", "\n") },
        { "holiday comment with commas and brackets", holidayComment, QStringLiteral("Boxing Day, <observed>"),
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [found, back] = c.write(c.value);
        // Compares the optionals themselves, so a fault where none is expected fails just like a
        // missing one.
        EXPECT_EQ(found, c.fault);
        // A refused value comes back as an empty string, so there is nothing to compare it with.
        if (!c.fault)
            EXPECT_EQ(back, c.value);
    }
}

// The wording depends on the piece: a comma and a line break are named in words, since they would
// be hard to see in quotes, and other text is quoted.
TEST(ReservedPieces, TheMessageNamesTheFieldAndWhatItHolds)
{
    // The extra parentheses are needed: without them the macro would take the comma inside the
    // braces as the end of its first argument.
    EXPECT_EQ((TextFault{ QStringLiteral("risk name"), QStringLiteral(",") }).message(),
        QStringLiteral("The risk name cannot contain a comma."));
    EXPECT_EQ((TextFault{ QStringLiteral("contingency plan"), QStringLiteral("<ENDRISK>") }).message(),
        QStringLiteral("The contingency plan cannot contain the text \"<ENDRISK>\"."));
    // The line break at the end of the piece is not printed but turned into the words "at the end
    // of a line".
    EXPECT_EQ((TextFault{ QStringLiteral("contingency plan"), QStringLiteral("<endplan>\n") }).message(),
        QStringLiteral("The contingency plan cannot contain the text \"<endplan>\" at the end of a line."));
    EXPECT_EQ((TextFault{ QStringLiteral("holiday comment"), QStringLiteral("\n") }).message(),
        QStringLiteral("The holiday comment cannot contain a line break."));
    // With the third member set, the sentence says "cannot end with" instead of "cannot contain".
    EXPECT_EQ((TextFault{ QStringLiteral("risk name"), QStringLiteral("<ENDRISK"), true }).message(),
        QStringLiteral("The risk name cannot end with \"<ENDRISK\"."));
}

} // namespace
} // namespace dravik
