/*
 * Checks how the module's objects turn an Invoke into a member call: which pairs of DISPID and
 * flag they take, how many arguments, and how each Variant is converted. Every test gets a new
 * Velmora.Ombrix object from SetUp. Most calls go through invoke, which hands back the HRESULT
 * alone; a test that looks at the arguments afterwards calls the object itself. A call counts as
 * accepted when it answers kReached, and a refusal is told by its own code.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/com/com.h"
#include "serverapi/dispatch_object.h"

namespace {

using com::Variant;
using moduletest::RegisteredModule;

constexpr com::DISPID kLogin = 21;
constexpr com::DISPID kDeleteReport = 12; // project, user id, password, int report_no
constexpr com::DISPID kAssignSolver = 3; // ..., int report_no, BSTR sol_name, short priority, BSTR func_area
constexpr com::DISPID kModifyRecord = 24; // ..., int report_no, VARIANT Recd
constexpr com::DISPID kListReports = 19; // ..., VARIANT* List
constexpr com::DISPID kGetOptMail = 15; // ..., BSTR mail_uid, int* mail_opt
constexpr com::DISPID kOmbrixHost = 46;
constexpr com::DISPID kOmbrixPort = 47;

// The C++ object behind a dispatch pointer the module handed out: host and port have no COM get.
const ombrix::DispatchObject& state(com::IDispatch* d)
{
    // The cast is unchecked: d must point to an object this module made, and the reference is good
    // only while that object lives.
    return *static_cast<ombrix::DispatchObject*>(d);
}

std::vector<Variant> account()
{
    return { Variant("Plan"), Variant("alice"), Variant("secret") };
}

// Extra arguments start at index 3, so the second one given here is args[4].
std::vector<Variant> account(std::vector<Variant> more)
{
    std::vector<Variant> args = account();
    for (Variant& v : more)
        args.push_back(std::move(v));
    return args;
}

// Holds one object per test, so a host or port put by one test is not seen by the next.
class Dispatch : public RegisteredModule {
protected:
    void SetUp() override
    {
        RegisteredModule::SetUp();
        m_object = create("Velmora.Ombrix");
        // A fatal failure in SetUp keeps gtest from running the test body, which uses m_object
        // without a check.
        ASSERT_TRUE(m_object);
    }

    // The arguments are taken by value, so whatever Invoke does to them is lost on return, and so
    // is the member's result. Tests of properties pass another flag.
    com::HRESULT invoke(com::DISPID id, std::vector<Variant> args, std::uint16_t flags = com::DISPATCH_METHOD)
    {
        Variant result;
        return m_object->Invoke(id, flags, args, &result);
    }

    com::ComPtr<com::IDispatch> m_object;
};

// A member that ran answers S_OK or S_FALSE (no host was put, so it stops early); the dispatch
// layer's own refusals are failure codes.
constexpr com::HRESULT kReached = com::S_FALSE;

TEST_F(Dispatch, LoginByDispidReachesTheMember)
{
    EXPECT_EQ(invoke(kLogin, account({ Variant("a") })), kReached);
    // The same four arguments under the neighbouring number 22: the refusal can only come from the
    // DISPID.
    EXPECT_EQ(invoke(22, account({ Variant("a") })), com::DISP_E_MEMBERNOTFOUND);
}

// Login takes four arguments. The account alone is one too few and two extras are one too many;
// optional or ignored arguments do not exist here.
TEST_F(Dispatch, WrongArgumentCountIsRefused)
{
    EXPECT_EQ(invoke(kLogin, account()), com::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(kLogin, account({ Variant("a"), Variant("b") })), com::DISP_E_BADPARAMCOUNT);
}

// Each row puts its extra values after the account and expects one HRESULT. Numbers convert into
// each other, by value or by reference, as long as the result fits; text is not parsed as a
// number, nor a number turned into text. Out parameters are stricter: the reference must have
// exactly the declared type, so short* is refused for int*.
TEST_F(Dispatch, ArgumentsConvertLikeVariantChangeType)
{
    struct Case {
        const char* what;
        com::DISPID id;
        std::vector<Variant> extra;
        com::HRESULT expected;
    };
    Variant recd(com::ByteArray(308, 0));
    // The by-reference rows hold the addresses of the locals from here to text, so these have to
    // outlive the loop.
    Variant list;
    std::int32_t option = 0;
    std::int16_t shortOut = 0;
    double real = 7;
    com::BSTR text = "x";
    // The range rows sit at the limits: 32767 is the largest 16-bit short and passes, 32768
    // overflows, and 3e9 is above the int maximum of 2147483647. A null VARIANT* has the right
    // type, so it gets E_POINTER and not a type mismatch.
    const std::vector<Case> cases{
        { "short for int", kDeleteReport, { Variant(std::int16_t{ 7 }) }, kReached },
        { "double for int", kDeleteReport, { Variant(7.5) }, kReached },
        { "int by reference for int", kDeleteReport, { Variant::byRef(&option) }, kReached },
        { "double by reference for int", kDeleteReport, { Variant::byRef(&real) }, kReached },
        { "text for int", kDeleteReport, { Variant("7") }, com::DISP_E_TYPEMISMATCH },
        { "empty for int", kDeleteReport, { Variant() }, com::DISP_E_TYPEMISMATCH },
        { "double beyond int", kDeleteReport, { Variant(3e9) }, com::DISP_E_OVERFLOW },
        { "int within short", kAssignSolver, { Variant(1), Variant("bob"), Variant(32767), Variant("QA") }, kReached },
        { "int beyond short", kAssignSolver, { Variant(1), Variant("bob"), Variant(32768), Variant("QA") },
            com::DISP_E_OVERFLOW },
        { "int for text", kAssignSolver, { Variant(1), Variant(5), Variant(1), Variant("QA") },
            com::DISP_E_TYPEMISMATCH },
        { "text by reference for text", kAssignSolver, { Variant(1), Variant::byRef(&text), Variant(1), Variant("QA") },
            kReached },
        { "array for VARIANT", kModifyRecord, { Variant(1), recd }, kReached },
        { "VARIANT* for VARIANT*", kListReports, { Variant::byRef(&list) }, kReached },
        { "VARIANT by value for VARIANT*", kListReports, { Variant(com::ByteArray{}) }, com::DISP_E_TYPEMISMATCH },
        { "null VARIANT*", kListReports, { Variant::byRef(static_cast<Variant*>(nullptr)) }, com::E_POINTER },
        { "int* for int*", kGetOptMail, { Variant("bob"), Variant::byRef(&option) }, kReached },
        { "short* for int*", kGetOptMail, { Variant("bob"), Variant::byRef(&shortOut) }, com::DISP_E_TYPEMISMATCH },
        { "int by value for int*", kGetOptMail, { Variant("bob"), Variant(1) }, com::DISP_E_TYPEMISMATCH },
    };
    // EXPECT lets the remaining rows run after a failure, and c.what names the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(invoke(c.id, account(c.extra)), c.expected) << c.what;
}

// The member takes over the bytes of an array passed by value: the caller's Variant keeps its
// array type but is left with no elements. This calls Invoke directly, since the helper would hide
// the change in its own copy. Index 4 is the array, after three account values and the report
// number.
TEST_F(Dispatch, AnArrayPassedByValueIsTheMembersAfterTheCall)
{
    std::vector<Variant> args = account({ Variant(1), Variant(com::ByteArray(308, 0x41)) });
    Variant result;
    m_object->Invoke(kModifyRecord, com::DISPATCH_METHOD, args, &result);
    EXPECT_EQ(args[4].vt(), com::VT_ARRAY | com::VT_UI1);
    ASSERT_NE(args[4].bytes(), nullptr);
    EXPECT_TRUE(args[4].bytes()->empty());
}

// The member answers to "retriveversion", without the second e. The usual spelling has to stay
// unknown, so correcting the name in the module would break callers that look it up.
TEST_F(Dispatch, NamesAreFoundInAnyLetterCase)
{
    struct Case {
        std::string name;
        com::DISPID id;
    };
    for (const Case& c : { Case{ "Login", 21 }, Case{ "LOGIN", 21 }, Case{ "host", kOmbrixHost },
             Case{ "pOrT", kOmbrixPort }, Case{ "retriveversion", 58 } }) {
        std::vector<com::DISPID> ids;
        ASSERT_EQ(m_object->GetIDsOfNames({ c.name }, ids), com::S_OK) << c.name;
        EXPECT_EQ(ids.at(0), c.id) << c.name;
    }
    std::vector<com::DISPID> ids;
    EXPECT_EQ(m_object->GetIDsOfNames({ "RetrieveVersion" }, ids), com::DISP_E_UNKNOWNNAME);
    // A failed lookup still fills the slot for the name; at() would throw if the list were empty.
    EXPECT_EQ(ids.at(0), com::DISPID_UNKNOWN);
}

TEST_F(Dispatch, HostPutTwiceKeepsTheSecond)
{
    ASSERT_EQ(com::putProperty(m_object.get(), kOmbrixHost, Variant("first.example")), com::S_OK);
    ASSERT_EQ(com::putProperty(m_object.get(), kOmbrixHost, Variant("127.0.0.1")), com::S_OK);
    EXPECT_EQ(state(m_object.get()).host(), "127.0.0.1");
}

// The rows share one object and depend on their order: the refused text "6905" must leave the 6904
// put by the row before it.
TEST_F(Dispatch, PortTakesWhatConvertsToLong)
{
    struct Case {
        Variant value;
        com::HRESULT expected;
        std::int32_t port;
    };
    const Case cases[] = {
        { Variant(6900), com::S_OK, 6900 },
        { Variant(std::int16_t{ 6901 }), com::S_OK, 6901 },
        { Variant(6902.5), com::S_OK, 6902 }, // halves round to even
        { Variant(6903.5), com::S_OK, 6904 },
        { Variant("6905"), com::DISP_E_TYPEMISMATCH, 6904 },
    };
    EXPECT_EQ(state(m_object.get()).port(), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(com::putProperty(m_object.get(), kOmbrixPort, c.value), c.expected);
        EXPECT_EQ(state(m_object.get()).port(), c.port);
    }
}

// A DISPID is good only with the right kind of call. The first three lines each use an existing
// number with the wrong flag and get "member not found"; the last has the right flag but no value,
// so the argument count is at fault.
TEST_F(Dispatch, PropertiesAreWriteOnlyAndMethodsAreNotProperties)
{
    std::vector<Variant> none;
    Variant result;
    EXPECT_EQ(m_object->Invoke(kOmbrixHost, com::DISPATCH_PROPERTYGET, none, &result), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(kOmbrixPort, { Variant(1) }, com::DISPATCH_METHOD), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(kLogin, account({ Variant("a") }), com::DISPATCH_PROPERTYPUT), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(kOmbrixHost, {}, com::DISPATCH_PROPERTYPUT), com::DISP_E_BADPARAMCOUNT);
}

// Case lists host before port, and the numbers do not follow one pattern: the host is the lower
// one in Velmora.Ombrix (46, 47) but the higher one in the other two classes.
TEST_F(Dispatch, EveryClassHasItsOwnHostAndPort)
{
    struct Case {
        const char* progId;
        com::DISPID host;
        com::DISPID port;
    };
    for (const Case& c : { Case{ "Velmora.Ombrix", 46, 47 }, Case{ "VelmoraOmbrix.Pallido", 3, 2 },
             Case{ "VelmoraOmbrix.Quorvex2", 6, 5 } }) {
        auto d = create(c.progId);
        ASSERT_TRUE(d);
        ASSERT_EQ(com::putProperty(d.get(), c.port, Variant(6900)), com::S_OK) << c.progId;
        ASSERT_EQ(com::putProperty(d.get(), c.host, Variant("server")), com::S_OK) << c.progId;
        EXPECT_EQ(state(d.get()).port(), 6900) << c.progId;
        EXPECT_EQ(state(d.get()).host(), "server") << c.progId;
    }
    // A fresh object holds nothing of another's.
    EXPECT_EQ(state(m_object.get()).host(), "");
}

} // namespace
