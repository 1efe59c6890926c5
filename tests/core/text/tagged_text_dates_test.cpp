// The dates the risk log, the rate periods and the project information hold are the writer's days
// for every reader, also where the writer's midnight is the reader's own local midnight of another
// day, and a text read and written back untouched keeps its bytes.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <cstdint>
#include <optional>

#include "core/text/project_info_text.h"
#include "core/text/resource_text.h"
#include "core/text/risk_text.h"
#include "core/text/wire_time.h"
#include "tests/support/scoped_zone.h"

namespace dravik {
namespace {

// The plan's midnight for one test; the one before it comes back on destruction.
class ScopedPlanMidnight {
public:
    // The old value is read in the initialiser list, before the body overwrites the shared
    // setting; read any later, it would be the new offset and the destructor would restore
    // nothing.
    explicit ScopedPlanMidnight(std::optional<int> offset)
        : m_saved(WireTime::planMidnight())
    {
        WireTime::setPlanMidnight(offset);
    }
    ~ScopedPlanMidnight() { WireTime::setPlanMidnight(m_saved); }
    // A copy would put the saved midnight back a second time, possibly while another test's
    // midnight is in force.
    ScopedPlanMidnight(const ScopedPlanMidnight&) = delete;
    ScopedPlanMidnight& operator=(const ScopedPlanMidnight&) = delete;

private:
    // Empty is a state of its own, a plan without a midnight, and is put back like any offset.
    std::optional<int> m_saved;
};

// The second at which the zone's day starts, in decimal digits as the texts carry it. The zone is
// passed in, so the result does not depend on the local zone in force.
QString midnightIn(const QTimeZone& zone, const QDate& day)
{
    return QString::number(day.startOfDay(zone).toSecsSinceEpoch());
}

// Each case builds three texts from the same four dates, parses them in the reader's zone with the
// writer's plan midnight, and compares both the days and the text written back.
TEST(TaggedTextDates, AWritersMidnightReadsAsItsDayInEveryZoneAndIsWrittenBackUnchanged)
{
    struct Case {
        const char* what;
        const char* writer;
        const char* reader;
        QDate day;
    };
    // The seasons are Auckland's. On 5 January it stands at UTC+13, so midnight in Pago Pago
    // (UTC-11) is 11:00 UTC and 00:00 on 6 January in Auckland; read by the local clock it would
    // be a day late.
    const QDate summer(2027, 1, 5);
    const QDate winter(2026, 7, 14);
    const Case cases[] = {
        // The writer's midnight is the reader's local 00:00 of the next or the previous day.
        { "Pago Pago read in Auckland's summer", "Pacific/Pago_Pago", "Pacific/Auckland", summer },
        { "Auckland's summer read in Pago Pago", "Pacific/Auckland", "Pacific/Pago_Pago", summer },
        { "Honolulu read at UTC+14", "Pacific/Honolulu", "Pacific/Kiritimati", summer },
        { "UTC+14 read in Honolulu", "Pacific/Kiritimati", "Pacific/Honolulu", summer },
        { "UTC-12 read in Auckland's winter", "Etc/GMT+12", "Pacific/Auckland", winter },
        // Midnights that are no local midnight of the reader's.
        { "UTC read in New York", "UTC", "America/New_York", summer },
        { "Tokyo read in London", "Asia/Tokyo", "Europe/London", winter },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QTimeZone writer(c.writer);
        // Four different days, so that a parser mixing up old and new or start and end fails on at
        // least one of them.
        const QDate days[] = { c.day, c.day.addDays(1), c.day.addDays(7), c.day.addDays(8) };
        QString at[4];
        for (int i = 0; i < 4; ++i)
            at[i] = midnightIn(writer, days[i]);
        // The offset is the writer's on the first day, for instance 32400 for Tokyo. It serves all
        // four dates because no writer's zone here changes its clocks within those eight days.
        const ScopedPlanMidnight plan(writer.offsetFromUtc(c.day.startOfDay(writer)));
        // Declared after the plan's midnight and so undone before it; both have to last to the end
        // of the loop body, since the reading and the writing back below run under them.
        const testsupport::ScopedZone reader(c.reader);

        const QString dates = at[0] + u',' + at[1] + u',' + at[2] + u',' + at[3];
        // Both the event line and the task line carry the dates as old start, new start, old end,
        // new end, which is why days[1] is a new start and days[2] an old end.
        const QString event = QStringLiteral("<RISK>\n<1050000000,ann,") + dates
            + QStringLiteral(",1.000,2.000,Rain>\n<4,o,Pour,") + dates + QStringLiteral(",'R1','R1'>\n<ENDRISK>\n");
        const QList<RiskLogEvent> events
            = parseRiskLog(QStringLiteral("<RISKLOG_DB>\n") + event + QStringLiteral("<ENDRISKLOG_DB>\n"));
        // The sizes are asserted, not just expected, because the lines below index the first event
        // and its first change.
        ASSERT_EQ(events.size(), 1);
        ASSERT_EQ(events[0].changes.size(), 1);
        const RiskLogEvent& e = events[0];
        const RiskLogTaskChange& t = e.changes[0];
        EXPECT_EQ(WireTime::dayOf(e.oldStart), days[0]);
        EXPECT_EQ(WireTime::dayOf(e.newStart), days[1]);
        EXPECT_EQ(WireTime::dayOf(e.oldEnd), days[2]);
        EXPECT_EQ(WireTime::dayOf(e.newEnd), days[3]);
        EXPECT_EQ(WireTime::dayOf(t.oldStart), days[0]);
        EXPECT_EQ(WireTime::dayOf(t.newEnd), days[3]);
        // Compared with the event alone: the enclosing database tags were added only for the
        // parser.
        EXPECT_EQ(formatRiskLogEvent(e, {}), event);

        // The later period stands first in the text, yet periods[0] is expected to be the earlier
        // one. Formatting has to turn the order round again, or the bytes would differ.
        const QString cost = QStringLiteral("<RESOURCE_COST>\n<res_name>\nA\n<") + at[2] + u',' + at[3]
            + QStringLiteral(",2.000>\n<") + at[0] + u',' + at[1]
            + QStringLiteral(",1.000>\n<res_name_end>\n<RESOURCE_COST_END>\n");
        const QList<ResourceCostTable> tables = ParseResourceCostText(cost);
        ASSERT_EQ(tables.size(), 1);
        ASSERT_EQ(tables[0].periods.size(), 2);
        EXPECT_EQ(WireTime::dayOf(tables[0].periods[0].from), days[0]);
        EXPECT_EQ(WireTime::dayOf(tables[0].periods[0].to), days[1]);
        EXPECT_EQ(WireTime::dayOf(tables[0].periods[1].from), days[2]);
        EXPECT_EQ(WireTime::dayOf(tables[0].periods[1].to), days[3]);
        EXPECT_EQ(formatResourceCostText(tables), cost);

        const QString info = QStringLiteral("<PROJECT_INFO>\n<[ID]>P1<[ID_END]><[START]>") + at[0]
            + QStringLiteral("<[START_END]><[END]>") + at[3] + QStringLiteral("<[END_END]>");
        CProjectInfo read;
        ASSERT_TRUE(ProjectInfoText::parse(info, QStringLiteral("P1"), read));
        EXPECT_EQ(WireTime::dayOf(read.start), days[0]);
        EXPECT_EQ(WireTime::dayOf(read.end), days[3]);
        // The text read had only three blocks and the formatter writes others too, so only the
        // stretch with the two dates is compared.
        const QString written = ProjectInfoText::format(read);
        EXPECT_TRUE(written.contains(QStringLiteral("<[START]>") + at[0] + QStringLiteral("<[START_END]><[END]>")
            + at[3] + QStringLiteral("<[END_END]>")))
            << written.toStdString();
    }
}

} // namespace
} // namespace dravik
