/*
 * Pins down the risk database and the risk log, both as exact texts and as what is read back from
 * them. Events are formatted one at a time and then appended to the stored log, which is mended if
 * its end tag is gone; the reader then returns the events in the order they were added. The
 * database reader sorts by ID instead. Some of what is read, such as whether a task's start moved,
 * is worked out from the stored values and not stored itself.
 */
#include "core/text/risk_text.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// The ID also serves as the number of occurrences, so the first and last numbers of a risk's line
// are equal, as in "<5,Late steel,Technical,High,Low,y,5>".
CRiskRecord risk(int id, const QString& name, bool occurred = false, const QString& plan = QString())
{
    return { id, name, QStringLiteral("Technical"), QStringLiteral("High"), QStringLiteral("Low"), plan, occurred, id };
}

TEST(RiskDatabaseText, WritesFourLinesPerRisk)
{
    // The risks are written in the order given, 5 before 2; sorting happens only when they are
    // read.
    EXPECT_EQ(formatRiskDatabase({ risk(5, "Late steel", true, "Order early\nKeep a buffer"), risk(2, "Rain") }),
        QStringLiteral(
            "<RISK_DB>\n"
            "<RISK>\n<5,Late steel,Technical,High,Low,y,5>\n<plan>Order early\nKeep a buffer<endplan>\n<ENDRISK>\n"
            "<RISK>\n<2,Rain,Technical,High,Low,n,2>\n<plan><endplan>\n<ENDRISK>\n"
            "<ENDRISK_DB>\n"));
}

TEST(RiskDatabaseText, ReadsRisksSortedById)
{
    const QList<CRiskRecord> written{ risk(5, "Late steel", true, "Order early\nKeep a buffer"), risk(2, "Rain"),
        risk(9, "Strike") };
    // IDs 5, 2 and 9 were written, so the order by ID is the second, the first and then the third.
    const QList<CRiskRecord> expected{ written[1], written[0], written[2] };
    EXPECT_EQ(ParseRiskDatabase(formatRiskDatabase(written)), expected);
}

// The name is followed by five more fields, so in a line with extra commas its end can only be
// found by counting from the right. A new field in this line would change that count.
TEST(RiskDatabaseText, NamesKeepTheirCommas)
{
    const CRiskRecord named = risk(3, "Rain, snow, or hail", true);
    EXPECT_EQ(ParseRiskDatabase(formatRiskDatabase({ named })), QList<CRiskRecord>{ named });
}

TEST(RiskDatabaseText, OddTextsReadAsDocumented)
{
    // Tags of the risk texts are compared exactly.
    EXPECT_TRUE(ParseRiskDatabase(QStringLiteral("<risk_db>\n<RISK>\n<1,a,b,c,d,n,0>\n<plan>x<endplan>\n<ENDRISK>\n"))
                    .isEmpty());
    // A capital Y is not an occurrence; a missing plan is an empty one; stray lines are stepped over.
    const auto risks = ParseRiskDatabase(QStringLiteral(
        "<RISK_DB>\n\nstray\n<RISK>\n<1,a,b,c,d,Y,4>\n<ENDRISK>\n<RISK>\n<nocomma>\n<ENDRISK>\n<ENDRISK_DB>\n"));
    // The second risk, whose line has no comma, is dropped without affecting the first.
    ASSERT_EQ(risks.size(), 1);
    EXPECT_FALSE(risks[0].occurred);
    EXPECT_EQ(risks[0].occurrences, 4);
    EXPECT_TRUE(risks[0].contingencyPlan.isEmpty());
}

// The project's start stays the same and its end moves by 86400 seconds, one day, so both an
// unchanged and a changed date are covered.
RiskLogEvent event()
{
    RiskLogEvent e;
    e.time = at(1050000000);
    e.user = QStringLiteral("ann");
    e.oldStart = at(1046476800);
    e.newStart = at(1046476800);
    e.oldEnd = at(1049155200);
    e.newEnd = at(1049241600);
    e.oldCost = 1234.5;
    e.newCost = 1300.25;
    e.risks = QStringLiteral("Rain,Late steel");
    RiskLogTaskChange changed;
    changed.taskNo = 4;
    changed.name = QStringLiteral("Pour, cure and test");
    changed.oldStart = at(100);
    changed.newStart = at(200);
    changed.oldEnd = at(300);
    changed.newEnd = at(300);
    // Tells the writer to store both resource lists. The added task leaves it false, so its second
    // list is not used.
    changed.resourcesChanged = true;
    changed.resourcesBefore = QStringLiteral("R1,R2,"); // built with a trailing comma
    changed.resourcesAfter = QStringLiteral("R1,");
    RiskLogTaskChange added;
    added.taskNo = 7;
    added.isNew = true;
    added.name = QStringLiteral("Paint");
    added.oldStart = at(400);
    added.newStart = at(400);
    added.oldEnd = at(500);
    added.newEnd = at(500);
    added.resourcesBefore = QStringLiteral("M1,");
    added.resourcesAfter = QStringLiteral("ignored,"); // unchanged resources: the old list twice
    e.changes = { changed, added };
    return e;
}

// The trailing commas of the resource lists are gone, and quotes keep the commas inside the lists
// apart from those between the fields. The letter after the task number is o for an existing task,
// n for a new one and d for a deleted one.
const QString kEventGolden
    = QStringLiteral("<RISK>\n"
                     "<1050000000,ann,1046476800,1046476800,1049155200,1049241600,1234.500,1300.250,"
                     "Rain,Late steel>\n"
                     "<4,o,Pour, cure and test,100,200,300,300,'R1,R2','R1'>\n"
                     "<7,n,Paint,400,400,500,500,'M1','M1'>\n"
                     "<9,d,Old task>\n"
                     "<ENDRISK>\n");

TEST(RiskLogText, WritesAnEventWithItsTaskLines)
{
    // Deleted tasks are passed apart from the event and written after its changes, with only a
    // number and a name.
    EXPECT_EQ(formatRiskLogEvent(event(), { { 9, "Old task" } }), kEventGolden);
}

TEST(RiskLogText, AppendsAfterTheLastEvent)
{
    const QString first = formatRiskLogEvent(event(), {});
    const QString log = QStringLiteral("<RISKLOG_DB>\n") + first + QStringLiteral("<ENDRISKLOG_DB>\n");
    // The new event goes between the last one and the end tag, and the text before it is not
    // touched.
    EXPECT_EQ(appendRiskLogEvent(log, kEventGolden).text,
        QStringLiteral("<RISKLOG_DB>\n") + first + kEventGolden + QStringLiteral("<ENDRISKLOG_DB>\n"));
    // A blank log starts afresh.
    EXPECT_EQ(appendRiskLogEvent(QStringLiteral(" "), kEventGolden).text,
        QStringLiteral("<RISKLOG_DB>\n") + kEventGolden + QStringLiteral("<ENDRISKLOG_DB>\n"));
    // An intact log must not be reported as repaired, or the flag would say nothing.
    EXPECT_FALSE(appendRiskLogEvent(log, kEventGolden).repaired);
}

TEST(RiskLogText, ALogThatLostItsEndTagKeepsWhatItHoldsAndIsRepaired)
{
    const QString open = QStringLiteral("<RISKLOG_DB>\n");
    const QString end = QStringLiteral("<ENDRISKLOG_DB>\n");
    struct Case {
        QString stored;
        QString expected;
    };
    // What the log held is kept even when it is cut off in the middle of a line. A line break is
    // added only if the text does not end with one, and the opening tag only if it is missing, as
    // for "notes".
    const Case cases[] = {
        { open + kEventGolden, open + kEventGolden + kEventGolden + end },
        { open + QStringLiteral("<RISK>\n<1,bob"), open + QStringLiteral("<RISK>\n<1,bob\n") + kEventGolden + end },
        { QStringLiteral("notes"), open + QStringLiteral("notes\n") + kEventGolden + end },
    };
    for (const Case& c : cases) {
        const RiskLogAppend appended = appendRiskLogEvent(c.stored, kEventGolden);
        EXPECT_EQ(appended.text, c.expected);
        EXPECT_TRUE(appended.repaired);
    }
    // The repaired log reads back with every whole event it held.
    EXPECT_EQ(parseRiskLog(appendRiskLogEvent(open + kEventGolden, kEventGolden).text).size(), 2);
}

TEST(RiskLogText, ReadsEventsBackOldestFirst)
{
    QString log = QStringLiteral("<RISKLOG_DB>\n<ENDRISKLOG_DB>\n");
    RiskLogEvent later = event();
    later.time = at(1060000000);
    later.changes.clear();
    // The deleted task's name holds a comma, which the reader must keep: the name is everything
    // after the letter d.
    log = appendRiskLogEvent(log, formatRiskLogEvent(event(), { { 9, "Old, gone" } })).text;
    log = appendRiskLogEvent(log, formatRiskLogEvent(later, {})).text;

    const auto events = parseRiskLog(log);
    ASSERT_EQ(events.size(), 2);
    // The event appended last is the last in the list. The order is that of the text.
    EXPECT_EQ(events[1].time, at(1060000000));
    EXPECT_TRUE(events[1].changes.isEmpty());

    const RiskLogEvent& e = events[0];
    EXPECT_EQ(e.user, QStringLiteral("ann"));
    EXPECT_EQ(e.oldCost, 1234.5);
    EXPECT_EQ(e.newCost, 1300.25);
    EXPECT_EQ(e.risks, QStringLiteral("Rain,Late steel"));
    EXPECT_EQ(e.newEnd, at(1049241600));
    ASSERT_EQ(e.changes.size(), 3);

    const RiskLogTaskChange& changed = e.changes[0];
    EXPECT_EQ(changed.name, QStringLiteral("Pour, cure and test"));
    EXPECT_FALSE(changed.isNew);
    // Worked out from the dates: the start went from 100 to 200, while the end is 300 in both
    // places. event() sets neither flag.
    EXPECT_TRUE(changed.startChanged);
    EXPECT_FALSE(changed.endChanged);
    EXPECT_EQ(changed.resourcesBefore, QStringLiteral("R1,R2"));
    EXPECT_EQ(changed.resourcesAfter, QStringLiteral("R1"));
    // event() set this to true, but it does not come back from the text. To tell whether the
    // resources of an event that was read have changed, compare the two lists.
    EXPECT_FALSE(changed.resourcesChanged);

    const RiskLogTaskChange& added = e.changes[1];
    EXPECT_TRUE(added.isNew);
    // The writer stored the old list twice, so the text "ignored," that was set in event() is
    // nowhere to be found.
    EXPECT_EQ(added.resourcesBefore, added.resourcesAfter);

    const RiskLogTaskChange& deleted = e.changes[2];
    EXPECT_TRUE(deleted.deleted);
    EXPECT_FALSE(deleted.isNew);
    EXPECT_EQ(deleted.taskNo, 9);
    EXPECT_EQ(deleted.name, QStringLiteral("Old, gone"));
    // A deleted task's line has no dates, so they stay invalid and must not be used in
    // calculations.
    EXPECT_FALSE(deleted.oldStart.isValid());
}

TEST(RiskLogText, TextsWithoutTheLogTagHoldNoEvents)
{
    EXPECT_TRUE(parseRiskLog(kEventGolden).isEmpty());
    // The log tag is there, but the event has no end tag, so it is not counted as an event.
    EXPECT_TRUE(parseRiskLog(QStringLiteral("<RISKLOG_DB>\n<RISK>\n<1,a,0,0,0,0,0,0,>\n")).isEmpty());
}

} // namespace
} // namespace dravik
