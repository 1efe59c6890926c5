// Every kind of entry a shared record holds, merged three ways (base: what this session read; mine:
// what it holds now; theirs: what another session stored meanwhile): both sessions' edits are kept,
// whatever a removal renumbered or a server holds twice, and only a true conflict is asked about.
#include <gtest/gtest.h>

#include "calendar/calendar_store.h"
#include "core/model/phase_record.h"
#include "core/model/resource_record.h"
#include "core/model/risk_record.h"
#include "core/model/shared_record_merge.h"
#include "core/text/holiday_calendar_text.h"
#include "richtext/rtf_writer.h"

#include <functional>
#include <string>
#include <vector>

namespace dravik {
namespace {

// ---- risks: "Name" or "Name/plan" or "Name*count"; ids 1..n in the order given
CRiskRecord risk(const QString& spec)
{
    CRiskRecord r;
    // The count is cut off first, then the name is split from the plan. "Rain/Cover|B's note*1"
    // gives the name "Rain", a plan of the two lines "Cover" and "B's note", and one occurrence.
    r.name = spec.section(u'*', 0, 0).section(u'/', 0, 0);
    r.contingencyPlan = spec.section(u'*', 0, 0).section(u'/', 1).replace(u'|', QStringLiteral("\r\n"));
    // Without a "*" the section is empty and converts to 0, which leaves the risk as not occurred.
    r.occurrences = spec.section(u'*', 1).toInt();
    r.occurred = r.occurrences > 0;
    return r;
}

QList<CRiskRecord> risks(const QStringList& specs, const QList<int>& ids = {})
{
    QList<CRiskRecord> list;
    for (const QString& spec : specs) {
        list.append(risk(spec));
        // The size is read after the append, so the first risk gets 1. Ids passed in are matched
        // by position and must be as many as the specs; giving the same one twice builds the list
        // of a server that holds an id twice.
        list.last().id = ids.isEmpty() ? static_cast<int>(list.size()) : ids[list.size() - 1];
    }
    return list;
}

QString readRisks(const QString& text)
{
    QStringList shown;
    // The text goes back through the program's own parser, so the numbers shown are those a
    // session would see after reading it. An empty plan and a count of zero are left out, which
    // makes the result the short form the specs use, with the id in front.
    for (const CRiskRecord& r : ParseRiskDatabase(text))
        shown.append(QStringLiteral("%1:%2").arg(r.id).arg(r.name)
            + (r.contingencyPlan.isEmpty() ? QString() : u'/' + QString(r.contingencyPlan).replace("\r\n", "|"))
            + (r.occurrences ? QStringLiteral("*%1").arg(r.occurrences) : QString()));
    return shown.join(u' ');
}

// ---- phases: "serial Name reviewer [doc:type,doc:type]"
PhaseRecord phase(int serial, const QString& name, const QString& reviewer = {}, const QStringList& documents = {})
{
    PhaseRecord p{ serial, name, reviewer, {} };
    for (const QString& d : documents)
        p.documents.append(PhaseDocument{ d.section(u':', 0, 0), d.section(u':', 1), QString() });
    return p;
}

QString readPhases(const QString& text)
{
    QStringList shown;
    // Phases are shown in the order read, so a case also checks where an added phase lands, as in
    // "1 Design; 2 Build; 3 Test; 4 Deploy".
    for (const PhaseRecord& p : parsePhaseDatabase(text)) {
        QStringList documents;
        for (const PhaseDocument& d : p.documents)
            documents.append(d.reviewType.isEmpty() ? d.name : d.name + u':' + d.reviewType);
        shown.append(QStringLiteral("%1 %2").arg(p.serialNo).arg(p.name)
            + (p.reviewer.isEmpty() ? "" : u' ' + p.reviewer)
            + (documents.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(documents.join(u','))));
    }
    return shown.join(QStringLiteral("; "));
}

// ---- notes: paragraphs as RTF
QString notes(const QStringList& paragraphs)
{
    richtext::RichDocument document;
    // Paragraphs are parted by CR LF inside one run of default format, so two texts differ in
    // their words and not in their formatting.
    document.append(paragraphs.join(QStringLiteral("\r\n")), richtext::RichCharFormat{});
    return richtext::RtfWriter::write(document);
}

QString readNotes(const QString& text)
{
    // Read through the entries' own show(), which gives words without markup. The cases can then
    // expect plain text such as "Kick-off|A's line", whatever RTF the merge wrote around it.
    return phaseNotesEntries().show(text).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}

// ---- holidays: dated holidays "d.m.yyyy comment"
QString holidays(const QStringList& dated)
{
    HolidayLists lists;
    for (const QString& h : dated) {
        // The date is what stands before the first space, and it needs all three parts, as they
        // are indexed without a check. The rest, spaces included, is the comment: "25.12.2027
        // Office closed" gives 25, 12, 2027 and "Office closed".
        const QStringList date = h.section(u' ', 0, 0).split(u'.');
        lists.dated.append(DateHoliday{ date[0].toInt(), date[1].toInt(), date[2].toInt(), h.section(u' ', 1) });
    }
    return HolidayCalendarText::write(lists);
}

QString readHolidays(const QString& text)
{
    QStringList shown;
    // Not sorted, so the expected strings also fix the order: a holiday added by the server comes
    // before one added here.
    for (const DateHoliday& h : HolidayCalendarText::read(text).lists.dated)
        shown.append(QStringLiteral("%1.%2.%3 %4").arg(h.day).arg(h.month).arg(h.year).arg(h.comment));
    return shown.join(QStringLiteral("; "));
}

// ---- resources: "id name"
QString resources(const QStringList& specs)
{
    QList<CResourceRecord> list;
    for (const QString& spec : specs) {
        CResourceRecord r;
        r.id = spec.section(u' ', 0, 0);
        r.name = spec.section(u' ', 1);
        // The same type for every resource, so that a conflict in these cases can come from the
        // name alone.
        r.type = QStringLiteral("Person");
        list.append(r);
    }
    return formatResourceText(list);
}

QString readResources(const QString& text)
{
    QStringList shown;
    for (const CResourceRecord& r : ParseResourceText(text))
        shown.append(r.id + u' ' + r.name);
    // Sorted by id and name, so unlike the other readers this one does not check the order of the
    // merged list.
    shown.sort();
    return shown.join(QStringLiteral("; "));
}

// One merge and its expected outcome. The three texts are in the record's stored form, while the
// expected strings are in the short form that the case's reader returns, so a change of storage
// format does not touch them.
struct KindCase {
    const char* name;
    // A function and not a value, so the description of the record's entries is made when the test
    // calls for it.
    std::function<RecordEntries()> entries;
    QString base;
    QString mine;
    QString theirs;
    std::function<QString(const QString&)> read;
    // In "OneFieldTwoValuesIsAsked" the plan "Cover" became "Tarpaulin" here and "Sandbags" there,
    // where the risk also occurred once. This string is "1:Rain/Sandbags*1": the server's plan is
    // kept.
    const char* merged; // conflicts settled as the server has them
    // How many questions the user would be asked. With 0 there is nothing to settle, so the
    // strings on either side of it must be the same.
    int conflicts;
    // For the same example this is "1:Rain/Tarpaulin*1". Only the disputed field changes with the
    // answer; the occurrence counted on the server is kept either way.
    const char* keepingMine; // conflicts settled as this session has them
};

// A risk window's texts: the list as read, and what the window holds with each row's origin.
KindCase riskCase(const char* name, const QList<CRiskRecord>& read, const QList<CRiskRecord>& mine,
    const QList<int>& readAt, const QList<CRiskRecord>& theirs, const char* merged, int conflicts,
    const char* keepingMine)
{
    // The last list gives, for each row of mine, its index in the list as read, or -1 for a new
    // row. Ids cannot tell this: once "Server outage" is removed, "Flood" goes from 3 to 2. With {
    // 0, 2 } it is still known as the third risk read, and the merge does not take it for a
    // renamed "Server outage".
    const RiskMergeTexts texts = riskMergeTexts(read, mine, readAt);
    return { name, riskDatabaseEntries, texts.base, texts.mine, formatRiskDatabase(theirs), readRisks, merged,
        conflicts, keepingMine };
}

KindCase phaseCase(const char* name, const QList<PhaseRecord>& base, const QList<PhaseRecord>& mine,
    const QList<PhaseRecord>& theirs, const char* merged, int conflicts, const char* keepingMine)
{
    // Phases need no list of origins, but a number alone does not identify one either. If "Build"
    // gets a reviewer here while the server has "Test" under the same number 2, "Build" counts as
    // removed there: one conflict, and keeping mine adds it again as number 3.
    return { name, phaseDatabaseEntries, formatPhaseDatabase(base), formatPhaseDatabase(mine),
        formatPhaseDatabase(theirs), readPhases, merged, conflicts, keepingMine };
}

// Built when the tests run: the texts' writers keep their tags in statics of their own.
const std::vector<KindCase>& kindCases()
{
    const QList<CRiskRecord> kThree = risks({ "Key staff leave", "Server outage", "Flood" });
    // Counts are merged by what each side added: from 1, with 2 here and 2 there, the result is 3,
    // not 2. Plans and notes that both sides extended keep both additions, the server's first. An
    // entry changed on one side and removed on the other is a conflict, while one removed here and
    // left alone there simply goes. A new entry whose number is taken on the server moves to the
    // next free one, as "Hail" goes from 2 to 3 behind "Strike".
    static const std::vector<KindCase> cases{
        // Risks: the window numbers them 1..n again at every removal.
        riskCase("RisksRemovedOnBothSidesAfterARenumbering", kThree, risks({ "Key staff leave", "Flood" }), { 0, 2 },
            risks({ "Server outage", "Flood" }), "1:Flood", 0, "1:Flood"),
        riskCase("RiskRenamedHereWhileAnotherWasRemovedThere", kThree,
            risks({ "Key staff leave", "Server outage", "Floods" }), { 0, 1, 2 }, risks({ "Key staff leave", "Flood" }),
            "1:Key staff leave 2:Floods", 0, "1:Key staff leave 2:Floods"),
        riskCase("RiskRenamedHereThatWasRemovedThere", kThree, risks({ "Key staff leave", "Outage", "Flood" }),
            { 0, 1, 2 }, risks({ "Key staff leave", "Flood" }), "1:Key staff leave 2:Flood", 1,
            "1:Key staff leave 2:Flood 3:Outage"),
        riskCase("RiskRemovedHereAfterANewOneTookItsNumberThere", risks({ "Rain", "Strike" }), risks({ "Rain" }), { 0 },
            risks({ "Rain", "Hail" }), "1:Rain 2:Hail", 0, "1:Rain 2:Hail"),
        riskCase("RisksAddedOnBothSidesUnderOneNumber", risks({ "Rain" }), risks({ "Rain", "Hail" }), { 0, -1 },
            risks({ "Rain", "Strike" }), "1:Rain 2:Strike 3:Hail", 0, "1:Rain 2:Strike 3:Hail"),
        riskCase("RisksOfOneIdOnTheServerAreBothKept", risks({ "Rain", "Strike" }, { 3, 3 }),
            risks({ "Rain", "Strikes" }, { 3, 3 }), { 0, 1 }, risks({ "Rain", "Strike" }, { 3, 3 }), "1:Strikes 2:Rain",
            0, "1:Strikes 2:Rain"), // the reader puts the later of two lowest ids first
        riskCase("RiskRenamedThereIsKnownByWhereItStands", risks({ "Rain", "Strike" }), risks({ "Rain*1" }), { 0 },
            risks({ "Storm", "Strike" }), "1:Storm*1", 0, "1:Storm*1"),
        riskCase("OccurrencesCountedOnBothSidesAdd", risks({ "Rain*1" }), risks({ "Rain*2" }), { 0 },
            risks({ "Rain*2" }), "1:Rain*3", 0, "1:Rain*3"),
        riskCase("PlansExtendedOnBothSidesKeepBothNotes", risks({ "Rain/Cover" }), risks({ "Rain/Cover|B's note*1" }),
            { 0 }, risks({ "Rain/Cover|A's note*1" }), "1:Rain/Cover|A's note|B's note*2", 0,
            "1:Rain/Cover|A's note|B's note*2"),
        riskCase("DifferentFieldsOfOneRiskBothKept", risks({ "Rain/Cover" }), risks({ "Rain/Tarpaulin" }), { 0 },
            risks({ "Heavy rain/Cover*1" }), "1:Heavy rain/Tarpaulin*1", 0, "1:Heavy rain/Tarpaulin*1"),
        riskCase("OneFieldTwoValuesIsAsked", risks({ "Rain/Cover" }), risks({ "Rain/Tarpaulin" }), { 0 },
            risks({ "Rain/Sandbags*1" }), "1:Rain/Sandbags*1", 1, "1:Rain/Tarpaulin*1"),

        // Phases: numbered by the program, never renamed once added.
        phaseCase("PhasesAddedOnBothSidesUnderOneNumber", { phase(1, "Design"), phase(2, "Build") },
            { phase(1, "Design"), phase(2, "Build"), phase(3, "Deploy") },
            { phase(1, "Design"), phase(2, "Build"), phase(3, "Test") }, "1 Design; 2 Build; 3 Test; 4 Deploy", 0,
            "1 Design; 2 Build; 3 Test; 4 Deploy"),
        phaseCase("PhaseChangedHereWhoseNumberANewPhaseTookThere", { phase(1, "Design"), phase(2, "Build") },
            { phase(1, "Design"), phase(2, "Build", "ann") }, { phase(1, "Design"), phase(2, "Test") },
            "1 Design; 2 Test", 1, "1 Design; 2 Test; 3 Build ann"),
        phaseCase("PhaseRemovedHereAndANewOneUnderItsNumber", { phase(1, "Design"), phase(2, "Build") },
            { phase(1, "Design"), phase(2, "Test") }, { phase(1, "Design", "bob"), phase(2, "Build") },
            "1 Design bob; 2 Test", 0, "1 Design bob; 2 Test"),
        phaseCase("DocumentsAddedToOnePhaseOnBothSides", { phase(1, "Design", "", { "Spec" }) },
            { phase(1, "Design", "", { "Spec", "Review" }) }, { phase(1, "Design", "ann", { "Spec", "Plan" }) },
            "1 Design ann [Spec,Plan,Review]", 0, "1 Design ann [Spec,Plan,Review]"),
        phaseCase("DocumentRemovedHereChangedThere", { phase(1, "Design", "", { "Spec", "Plan" }) },
            { phase(1, "Design", "", { "Plan" }) }, { phase(1, "Design", "", { "Spec:Peer review", "Plan" }) },
            "1 Design [Spec:Peer review,Plan]", 1, "1 Design [Plan]"),
        phaseCase("PhasesOfOneNumberOnTheServerAreBothKept", { phase(2, "Design"), phase(2, "Build") },
            { phase(2, "Design"), phase(2, "Build", "ann") }, { phase(2, "Design"), phase(2, "Build") },
            "2 Design; 3 Build ann", 0, "2 Design; 3 Build ann"),

        // The phases' notes: rich text.
        { "NotesAddedOnBothSidesAreBothKept", phaseNotesEntries, notes({ "Kick-off" }),
            notes({ "Kick-off", "B's line" }), notes({ "Kick-off", "A's line" }), readNotes,
            "Kick-off|A's line|B's line", 0, "Kick-off|A's line|B's line" },
        { "NotesWrittenOnBothSidesFromNone", phaseNotesEntries, QString(), notes({ "B's line" }), notes({ "A's line" }),
            readNotes, "A's line|B's line", 0, "A's line|B's line" },
        { "NotesRewrittenHereAreAsked", phaseNotesEntries, notes({ "Kick-off" }), notes({ "Start" }),
            notes({ "Kick-off", "A's line" }), readNotes, "Kick-off|A's line", 1, "Start" },

        // Holidays: by their date.
        { "HolidaysAddedOnBothSides", CalendarStore::holidayEntries, holidays({ "25.12.2027 Christmas" }),
            holidays({ "25.12.2027 Christmas", "1.1.2028 New year" }),
            holidays({ "25.12.2027 Christmas", "26.12.2027 Boxing" }), readHolidays,
            "25.12.2027 Christmas; 26.12.2027 Boxing; 1.1.2028 New year", 0,
            "25.12.2027 Christmas; 26.12.2027 Boxing; 1.1.2028 New year" },
        { "HolidaysOfOneDateOnTheServerAreBothKept", CalendarStore::holidayEntries,
            holidays({ "25.12.2027 Christmas", "25.12.2027 Office closed" }),
            holidays({ "25.12.2027 Christmas", "25.12.2027 Office shut" }),
            holidays({ "25.12.2027 Christmas", "25.12.2027 Office closed", "1.1.2028 New year" }), readHolidays,
            "25.12.2027 Christmas; 25.12.2027 Office shut; 1.1.2028 New year", 0,
            "25.12.2027 Christmas; 25.12.2027 Office shut; 1.1.2028 New year" },
        { "OneHolidayTwoCommentsIsAsked", CalendarStore::holidayEntries, holidays({}), holidays({ "1.1.2028 Mine" }),
            holidays({ "1.1.2028 Theirs" }), readHolidays, "1.1.2028 Theirs", 1, "1.1.2028 Mine" },
        { "HolidayRemovedHereKeptThere", CalendarStore::holidayEntries,
            holidays({ "25.12.2027 Christmas", "26.12.2027 Boxing" }), holidays({ "25.12.2027 Christmas" }),
            holidays({ "25.12.2027 Christmas", "26.12.2027 Boxing", "1.1.2028 New year" }), readHolidays,
            "25.12.2027 Christmas; 1.1.2028 New year", 0, "25.12.2027 Christmas; 1.1.2028 New year" },

        // Resources: by the id the user gave.
        { "ResourcesAddedAndRemovedOnBothSides", resourceListEntries, resources({ "ann Ann", "bob Bob" }),
            resources({ "ann Ann", "bob Bob", "cy Cy" }), resources({ "bob Robert" }), readResources,
            "bob Robert; cy Cy", 0, "bob Robert; cy Cy" },
        { "ResourcesOfOneIdOnTheServerAreBothKept", resourceListEntries, resources({ "ann Ann", "ann Anna" }),
            resources({ "ann Ann", "ann Annie" }), resources({ "ann Ann", "ann Anna", "bob Bob" }), readResources,
            "ann Ann; ann Annie; bob Bob", 0, "ann Ann; ann Annie; bob Bob" },
        { "OneResourceTwoNamesIsAsked", resourceListEntries, resources({ "ann Ann" }), resources({ "ann Annie" }),
            resources({ "ann Anna" }), readResources, "ann Anna", 1, "ann Annie" },
    };
    return cases;
}

class EntryKindsMerge : public ::testing::TestWithParam<KindCase> { };

TEST_P(EntryKindsMerge, KeepsBothSessionsEditsAndAsksOnlyAboutTrueConflicts)
{
    const KindCase& c = GetParam();
    const RecordEntries entries = c.entries();
    // The three texts are of one type, so a wrong order would still compile. Swapping mine and
    // theirs would change whose addition comes first and turn the two answers around.
    const EntryMerge merge(entries, c.base, c.mine, c.theirs);
    EXPECT_EQ(merge.conflicts().size(), c.conflicts);
    // The argument says whether conflicts are settled for this session; false takes the server's
    // side. The raw merged text is added to a failure because the short form hides how the entries
    // were stored.
    EXPECT_EQ(c.read(merge.text(false)).toStdString(), c.merged) << merge.text(false).toStdString();
    // The same merge object is asked again with the other answer, so the first call must not have
    // settled anything for good.
    EXPECT_EQ(c.read(merge.text(true)).toStdString(), c.keepingMine);
    // The question shows what each answer keeps, in words, never a text's markup.
    for (const EntryConflict& conflict : merge.conflicts())
        for (const auto& side : { conflict.mine, conflict.theirs })
            if (side) {
                // The stored texts put their entries in angle brackets and the notes are RTF, so
                // either sign would mean that stored text had reached the user. A side can be
                // absent, and is then passed over above.
                EXPECT_FALSE(side->contains(u'<')) << side->toStdString();
                EXPECT_FALSE(side->contains(QStringLiteral("\\rtf"))) << side->toStdString();
            }
}

// The cases are built when the tests are registered, and each name becomes part of a test's name,
// so it must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(EverySharedRecord, EntryKindsMerge, ::testing::ValuesIn(kindCases()),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// A risk in the question reads as its fields, without a field it does not have.
TEST(RiskInTheQuestion, ShowsItsFieldsWithoutTheEmptyOnes)
{
    // The "*2" sets both the count and the occurred flag, which give the words in brackets at the
    // end. No plan is set, and none may show up as an empty item between commas.
    CRiskRecord r = risk(QStringLiteral("Key staff quit*2"));
    r.type = QStringLiteral("Others");
    r.probability = QStringLiteral("Average");
    r.impact = QStringLiteral("High");
    // show() takes an entry in its stored form, so the record is first written as a list of one.
    // The expected text has no id, since ids are renumbered and would tell the user nothing.
    EXPECT_EQ(riskDatabaseEntries().show(formatRiskDatabase({ r })).toStdString(),
        "Key staff quit, Others, Average, High (occurred 2 times)");
}

} // namespace
} // namespace dravik
