// Leave details through the second interface, end to end.
#include <gtest/gtest.h>

#include "quorvex2_e2e_fixture.h"
#include "serverapi/wire/field_codec.h"
#include "serverapi/wire/leave_record.h"

namespace {

constexpr com::DISPID kAddLeaveDetails = 21;
constexpr com::DISPID kModifyLeaveDetails = 22;
constexpr com::DISPID kGetLeaveDetails = 23;

constexpr int kOk = -406;
constexpr int kNameNotPresent = -309;

// The values that vary between requests; send supplies the others as constants, which is why the
// test can expect the department to be "Civil".
struct Leave {
    const char* name;
    const char* realName;
    std::int16_t gen;
    std::int32_t date;
    double cl, el, sl, ml, lop;
};

class Quorvex2Leave : public standintest::Quorvex2Test {
protected:
    void SetUp() override
    {
        Quorvex2Test::SetUp();
        createProject(m_kProject);
    }

    int send(com::DISPID member, const Leave& l) const
    {
        // The arguments are positional and several neighbours share a type, so two swapped texts
        // or doubles would still compile and only show up in the values read back.
        return call(member,
            adminArgs(m_kProject,
                { text(l.name), text(l.realName), com::Variant(l.gen), com::Variant(l.date), text("E-17"),
                    text("Civil"), text("Site engineer"), text("mia"), com::Variant(l.cl), com::Variant(l.el),
                    com::Variant(l.sl), com::Variant(l.ml), com::Variant(l.lop), text("note") }));
    }

    struct Got {
        int result = 0;
        com::ByteArray block;
    };
    Got get(const char* name) const
    {
        // Begins as an empty byte array, so a call that writes nothing leaves the block empty, as
        // the lookup of an unknown name expects.
        com::Variant out(com::ByteArray{});
        Got g;
        g.result = call(kGetLeaveDetails, adminArgs(m_kProject, { text(name), com::Variant::byRef(&out) }));
        if (out.bytes())
            g.block = *out.bytes();
        return g;
    }

    const QString m_kProject = QStringLiteral("Bridge");
};

TEST_F(Quorvex2Leave, DetailsAreAddedModifiedAndReadBackAsSent)
{
    // gen goes in as 16 bits but only its low byte comes back: 0x0146 is read as 0x46, the letter
    // 'F'.
    const Leave ravi{ "ravi", "Ravi Kumar", 0x0146, 1'700'000'000, 1.5, 2.0, 0.5, 0, 3.25 };
    ASSERT_EQ(send(kAddLeaveDetails, ravi), kOk);

    const Got got = get("ravi");
    ASSERT_EQ(got.result, kOk);
    ASSERT_EQ(got.block.size(), ombrix::LeaveRecord::kSize);
    // The numbers come back in the client's byte order, unconverted.
    const std::uint8_t clBytes[] = { 0, 0, 0, 0, 0, 0, 0xF8, 0x3F };
    // cl is 1.5, the double 0x3FF8000000000000; stored lowest byte first, it ends in F8 3F. The
    // field starts at offset 208 of the block.
    EXPECT_TRUE(std::equal(std::begin(clBytes), std::end(clBytes), got.block.begin() + 208));
    const auto leave = ombrix::wire::decode<ombrix::LeaveRecord>(got.block);
    EXPECT_EQ(leave.empName, "ravi");
    EXPECT_EQ(leave.realName, "Ravi Kumar");
    EXPECT_EQ(leave.gen, 0x46);
    EXPECT_EQ(leave.date, 1'700'000'000);
    EXPECT_EQ(leave.dept, "Civil");
    EXPECT_DOUBLE_EQ(leave.lop.value(), 3.25);

    // An employee is added once; a change replaces the block, and may rename the employee.
    EXPECT_EQ(send(kAddLeaveDetails, ravi), -307);
    // Nobody was added as "ravik", so changing under the new name finds no employee and leaves
    // ravi's block as it was.
    const Leave renamed{ "ravik", "Ravi Kumar", 'M', 1'700'000'000, 0.5, 2.0, 0.5, 1, 3.25 };
    // The employee to change is the one named in the request, which the module fills from emp_name.
    EXPECT_EQ(send(kModifyLeaveDetails, renamed), kNameNotPresent);
    // The name stays the same so that the employee is found. The date moves on by one day, 86,400
    // seconds, and cl and ml change too, so the checks below can tell the new block from the old.
    const Leave changed{ "ravi", "Ravi K.", 'M', 1'700'086'400, 0.5, 2.0, 0.5, 1, 3.25 };
    ASSERT_EQ(send(kModifyLeaveDetails, changed), kOk);
    const auto after = ombrix::wire::decode<ombrix::LeaveRecord>(get("ravi").block);
    EXPECT_EQ(after.realName, "Ravi K.");
    EXPECT_EQ(after.date, 1'700'086'400);
    EXPECT_DOUBLE_EQ(after.cl.value(), 0.5);
    EXPECT_DOUBLE_EQ(after.ml.value(), 1.0);

    // An unknown name is an error here, with no block at all, unlike the zero-filled block that
    // unwritten ODBC settings give.
    const Got missing = get("nobody");
    EXPECT_EQ(missing.result, kNameNotPresent);
    EXPECT_TRUE(missing.block.empty());
}

} // namespace
