// Reading records by field ranges, by a query expression and by a run of numbers.

#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/report_record.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {
namespace {

// Selects records in three ways, by low and high field values, by a written expression and by a
// starting number with a count, and compares the record numbers that come back. The set-up adds
// three tasks after the ten placeholders and makes them differ: one has a solver, another a cost.
// The expected lists depend on those values and on ascending numbers, so a change in the set-up
// changes the results of several tests.
class QueriesTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        createProject("Alpha");
        m_design = submitTask("Alpha", "Design screens");
        m_build = submitTask("Alpha", "Build screens");
        m_test = submitTask("Alpha", "Test everything");
        ASSERT_EQ(ombrix()->AssignSolver("Alpha", adminId(), adminPassword(), m_build, "bob", 2, "UI"), -406);
        ASSERT_EQ(ombrix()->ModifyCost("Alpha", adminId(), adminPassword(), m_test, "250"), -406);
    }

    // A negative count, which is a refusal, gives the same empty vector as no match; complex
    // passes the raw answer out through `result` for tests that need the code.
    static std::vector<int> numbers(const com::Variant& list, int count)
    {
        std::vector<int> out;
        if (count <= 0 || !list.bytes())
            return out;
        for (const auto& r :
            ombrix::wire::decodeList<ombrix::TaskListRecord>(*list.bytes(), ombrix::wire::IntOrder::Host))
            out.push_back(r.recordNumber);
        return out;
    }

    std::vector<int> complex(const QString& expression, int* result = nullptr)
    {
        com::Variant list(com::ByteArray{});
        // The length is passed in UTF-8 bytes, not characters: a text such as Zürich has six
        // characters but counts as seven.
        const int count = ombrix()->ComplexQuery(
            "Alpha", adminId(), adminPassword(), expression, static_cast<int>(expression.toUtf8().size()), &list);
        if (result)
            *result = count;
        return numbers(list, count);
    }

    int m_design = 0, m_build = 0, m_test = 0;
};

TEST_F(QueriesTest, RangesOverNumbersTextsAndCost)
{
    ombrix::ReportRecord low, high;
    low.recordNumber = 100011;
    high.recordNumber = 999999;
    // Captures by reference, so each run sends low and high as they stand at that moment and the
    // conditions set between runs add up.
    auto run = [&] {
        com::Variant list(com::ByteArray{});
        const int count = ombrix()->SimpleQuery("Alpha", adminId(), adminPassword(),
            com::Variant(ombrix::wire::encode(low, ombrix::wire::IntOrder::Host)),
            com::Variant(ombrix::wire::encode(high, ombrix::wire::IntOrder::Host)), &list);
        return numbers(list, count);
    };
    EXPECT_EQ(run(), (std::vector<int>{ m_design, m_build, m_test }));
    low.description = "*screens";
    EXPECT_EQ(run(), (std::vector<int>{ m_design, m_build }));
    low.solver = "bob";
    EXPECT_EQ(run(), (std::vector<int>{ m_build }));
    // Clears the text and solver conditions, which would otherwise exclude m_test; the lower
    // number must then be set again to keep the placeholders out.
    low = {};
    low.recordNumber = 100011;
    low.cost = "100";
    high.cost = "300";
    EXPECT_EQ(run(), (std::vector<int>{ m_test }));
}

TEST_F(QueriesTest, ExpressionsSelectRecords)
{
    EXPECT_EQ(complex(""),
        (std::vector<int>{ 100001, 100002, 100003, 100004, 100005, 100006, 100007, 100008, 100009, 100010, m_design,
            m_build, m_test }));
    EXPECT_EQ(complex("number > 100010 AND name = '*screens'"), (std::vector<int>{ m_design, m_build }));
    // The set-up assigned bob as solver, and the expression finds that record under owner. m_test
    // comes in through the other branch, with its cost of 250.
    EXPECT_EQ(complex("owner = bob OR (cost >= 200 and number > 100010)"), (std::vector<int>{ m_build, m_test }));
    EXPECT_EQ(complex("number > 100010 && NOT name = Build*"), (std::vector<int>{ m_design, m_test }));
}

TEST_F(QueriesTest, MalformedExpressionsAreRefusedWithTheirCodes)
{
    struct Case {
        const char* expression;
        int expected;
    } cases[] = {
        { "colour = red", -803 },
        { "name", -804 },
        { "name =", -802 },
        { "(name = a", -805 },
        { "name = a)", -805 },
        { "name = a name = b", -807 },
        { "name = 'open", -808 },
    };
    for (const Case& c : cases) {
        int result = 0;
        complex(c.expression, &result);
        EXPECT_EQ(result, c.expected) << c.expression;
    }
    // Nesting deeper than any person writes is refused, not followed.
    int result = 0;
    // The brackets balance, so the answer is the code for depth and not the -805 of an unmatched
    // bracket.
    complex(QString(5000, u'(') + "name = a" + QString(5000, u')'), &result);
    EXPECT_EQ(result, -801);
}

TEST_F(QueriesTest, RunOfNumbersAndCount)
{
    com::Variant list(com::ByteArray{});
    const int count = ombrix()->ListNReports("Alpha", adminId(), adminPassword(), 100010, 2, &list);
    // The run crosses from the last placeholder, 100010, to the first submitted task, 100011.
    EXPECT_EQ(numbers(list, count), (std::vector<int>{ 100010, m_design }));
    EXPECT_EQ(ombrix()->RecordCount("Alpha", adminId(), adminPassword()), 13);
}

} // namespace
} // namespace standintest
