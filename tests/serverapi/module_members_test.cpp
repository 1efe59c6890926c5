/*
 * Holds a hand-written copy of three dispatch interfaces and checks the module against it. One
 * test looks up each listed name, compares its DISPID and invokes it with arguments built from its
 * kind letters, then again with one argument too many and one too few. The other test walks the
 * numbers around and between the listed ones and expects no member there. Both read the same
 * table, so a member added to the module has to be entered here as well, or the second test finds
 * its number answering.
 */
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/com/com.h"

// The member tables are the module's type library: the program calls by these DISPIDs with these
// argument kinds (one letter each: S BSTR, I int or long, H short, D double, V VARIANT by value,
// v VARIANT*, s BSTR*, i int* or long*, h short*; the [out, retval] Retval is not an argument).
namespace {

using moduletest::RegisteredModule;

// One letter of kinds stands for one argument in call order, so the length of the string is also
// the argument count the member must insist on. Retval is left out even where a member has an
// explicit i of its own, as SubmitReport does at its end.
struct MemberRow {
    const char* name;
    com::DISPID id;
    const char* kinds;
};

// The property ids are never invoked here. They are listed only so that the search for stray
// members skips them.
struct InterfaceCase {
    const char* progId;
    std::vector<MemberRow> members;
    std::vector<com::DISPID> properties; // Host and Port puts
};

// Names are looked up with exactly this spelling, so odd ones such as RetriveVersion must stay as
// they are. Holes in the numbering carry meaning too: in the first table 46 and 47 are the
// properties, while 22 and 66 appear nowhere and therefore must answer that there is no such
// member. A row needs at least one kind letter, because the test cuts the first one off.
const InterfaceCase kInterfaces[] = {
    { "Velmora.Ombrix",
        {
            { "SubmitReport", 1, "SSSSHHSHSi" },
            { "ListUsers", 2, "SSSv" },
            { "AssignSolver", 3, "SSSISHS" },
            { "AssignVerifier", 4, "SSSIS" },
            { "AttachFile", 5, "SSSIHS" },
            { "ChangePassword", 6, "SSSSS" },
            { "CheckUICfg", 7, "SSSIv" },
            { "CheckVersion", 8, "I" },
            { "CreateProject", 9, "SSSSSSSSSS" },
            { "CustomizeInterface", 10, "SSSV" },
            { "DeleteProject", 11, "SSSI" },
            { "DeleteReport", 12, "SSSI" },
            { "DeleteUser", 13, "SSSS" },
            { "GetAdminInfo", 14, "SSss" },
            { "GetOptMail", 15, "SSSSi" },
            { "GetWarningStruct", 16, "SSSv" },
            { "HideUnHide", 17, "SSSI" },
            { "ListProjects", 18, "SSSv" },
            { "ListReports", 19, "SSSv" },
            { "LockUnLock", 20, "SSSI" },
            { "Login", 21, "SSSS" },
            { "ModifyCost", 23, "SSSIS" },
            { "ModifyRecord", 24, "SSSIV" },
            { "ModifyReportStatus", 25, "SSSIHSS" },
            { "ModifyVerifyStatus", 26, "SSSIHS" },
            { "ReadAttachment", 27, "SSSIHHS" },
            { "ReadAttachmentList", 28, "SSSIv" },
            { "ReadReportDetails", 29, "SSSIsss" },
            { "ReadRGSetting", 30, "SSSv" },
            { "ReadTaskSetting", 31, "SSSv" },
            { "ReadTemplates", 32, "SSSsss" },
            { "SetActivityPlan", 33, "SSSIIISH" },
            { "SetOptMail", 34, "SSSSI" },
            { "SetProjectOption", 35, "SSSSSSSSSSHHHH" },
            { "SetReminder", 36, "SSSII" },
            { "SetRGSetting", 37, "SSSV" },
            { "SetWarningStruct", 38, "SSSV" },
            { "SimpleQuery", 39, "SSSVVv" },
            { "TaskManagement", 40, "SSSV" },
            { "UndeleteProject", 41, "SSS" },
            { "UndelReport", 42, "SSSI" },
            { "WriteTemplate", 43, "SSSSSS" },
            { "AddUser", 44, "SSSSSISS" },
            { "AddSubmitInfo", 45, "SSSIS" },
            { "RecordCount", 48, "SSS" },
            { "RecordDetails", 49, "SSSIv" },
            { "GetUserInfo", 50, "SSSSssii" },
            { "GetPredecessor", 51, "SSSIv" },
            { "GetPredecessorList", 52, "SSSv" },
            { "DetectServer", 53, "v" },
            { "SetPredecessor", 54, "SSSIv" },
            { "EmptyProject", 55, "SSS" },
            { "GetVersionList", 56, "SSSv" },
            { "RenameVersion", 57, "SSSSS" },
            { "RetriveVersion", 58, "SSSS" },
            { "SaveVersion", 59, "SSSS" },
            { "CreateVersion", 60, "SSSSS" },
            { "ModifyUserInfo", 61, "SSSSSIS" },
            { "DeleteVersion", 62, "SSSS" },
            { "WriteReportInfo", 63, "SSSISSSI" },
            { "DeleteAttachment", 64, "SSSIHHi" },
            { "ComplexQuery", 65, "SSSSIv" },
            { "ImportXL", 67, "SSSISSSv" },
            { "ListNReports", 68, "SSSIIv" },
            { "SendMailRequest", 69, "SSSS" },
        },
        { 46, 47 } },
    { "VelmoraOmbrix.Pallido",
        {
            { "ListDeletedRecords", 1, "SSSv" },
        },
        { 2, 3 } },
    { "VelmoraOmbrix.Quorvex2",
        {
            { "SetSignature", 1, "SSSS" },
            { "SetURL", 2, "SSSS" },
            { "GetSignature", 3, "SSSs" },
            { "GetURL", 4, "SSSs" },
            { "ListUserProjects", 7, "SSSSv" },
            { "LockUserUpdate", 8, "SSS" },
            { "GetLockStatus", 9, "SSSssi" },
            { "UnlockUserUpdate", 10, "SSS" },
            { "ModifyRecords", 11, "SSSIv" },
            { "SetPredecessorList", 12, "SSSIv" },
            { "LastLogged", 13, "SSSs" },
            { "GenerateNewPassword", 14, "SS" },
            { "SetMapInfo", 15, "SSSS" },
            { "GetMapInfo", 16, "SSSs" },
            { "SetMailTemplate", 17, "SSSSS" },
            { "GetMailTemplate", 18, "SSSSs" },
            { "SetSecurityInfo", 19, "SSSHIHHHSS" },
            { "GetSecurityInfo", 20, "SSShihhhss" },
            { "AddLeaveDetails", 21, "SSSSSHISSSSDDDDDS" },
            { "ModifyLeaveDetails", 22, "SSSSSHISSSSDDDDDS" },
            { "GetLeaveDetails", 23, "SSSSv" },
            { "SetMiscData", 24, "SSSSSS" },
            { "GetMiscData", 25, "SSSSSs" },
            { "SetMiscDataGlobal", 26, "SSSSSS" },
            { "GetMiscDataGlobal", 27, "SSSSSs" },
            { "GetMiscFileLocal", 28, "SSSSSS" },
            { "SetMiscFileLocal", 29, "SSSSSS" },
            { "GetMiscFileGlobal", 30, "SSSSSS" },
            { "SetMiscFileGlobal", 31, "SSSSSS" },
            { "ReadODBCConfSettings", 32, "SSSv" },
            { "WriteODBCConfSettings", 33, "SSSV" },
            { "ReadNextStatusValues", 34, "SSSISs" },
            { "ImportXML", 35, "SSSSIIII" },
            { "DeleteMiscDataLocal", 36, "SSSSS" },
            { "DeleteMiscDataGlobal", 37, "SSSSS" },
            { "SetInfoList", 38, "SSSIv" },
            { "GetInfoList", 39, "SSSIIIv" },
            { "RemoveInfoList", 40, "SSSIII" },
            { "ModifyInfoList", 41, "SSSvI" },
            { "QueryWithDetails", 42, "SSSVVvvvv" },
        },
        { 5, 6 } },
};

// Arguments of the given kinds, with storage for the out-parameters that outlives the call.
class Arguments {
public:
    // Every storage vector gets its full size before the first argument is made, because make()
    // hands out pointers to the elements and a later growth would move them. For "SSSv" each
    // vector has four slots, and args[3] refers to m_variants[3].
    explicit Arguments(std::string_view kinds)
        : m_variants(kinds.size())
        , m_texts(kinds.size())
        , m_longs(kinds.size())
        , m_shorts(kinds.size())
    {
        // Growing args is harmless to those pointers: they lead into the other four vectors, not
        // into args itself.
        for (std::size_t i = 0; i < kinds.size(); ++i)
            args.push_back(make(kinds[i], i));
    }

    // Passed straight to invokeMethod, in the order of the kind letters. By-reference entries
    // point into this object, so it has to live until the call has returned.
    std::vector<com::Variant> args;

private:
    // Builds the argument for position i, which must be below the length of kinds because it also
    // picks the storage slot.
    com::Variant make(char kind, std::size_t i)
    {
        switch (kind) {
        case 'S':
            return com::Variant("text");
        case 'I':
            return com::Variant(std::int32_t{ 1 });
        case 'H':
            return com::Variant(std::int16_t{ 1 });
        case 'D':
            return com::Variant(1.5);
        case 'V':
            // The content of the block is of no interest, only that a byte array is accepted where
            // a VARIANT is passed by value.
            return com::Variant(com::ByteArray(8, 0));
        case 'v':
            return com::Variant::byRef(&m_variants[i]);
        case 's':
            return com::Variant::byRef(&m_texts[i]);
        case 'i':
            return com::Variant::byRef(&m_longs[i]);
        case 'h':
            return com::Variant::byRef(&m_shorts[i]);
        }
        // ADD_FAILURE marks the test as failed without leaving the function, which the ASSERT
        // macros could not do here because they return no value. The empty Variant that follows
        // keeps later arguments at their positions.
        ADD_FAILURE() << "unknown kind " << kind;
        return {};
    }

    // One slot per argument position in each vector, whatever the kind; a by-value argument leaves
    // its slots unused. This lets the position serve as index without a second counter.
    std::vector<com::Variant> m_variants;
    std::vector<com::BSTR> m_texts;
    std::vector<std::int32_t> m_longs;
    std::vector<std::int16_t> m_shorts;
};

using MemberTables = RegisteredModule;

TEST_F(MemberTables, EveryMemberIsFoundByNameAndReachedWithItsDeclaredArguments)
{
    for (const InterfaceCase& i : kInterfaces) {
        // One object serves all rows of its interface, so the calls must not depend on a fresh
        // instance.
        auto object = create(i.progId);
        ASSERT_TRUE(object);
        for (const MemberRow& m : i.members) {
            SCOPED_TRACE(std::string(i.progId) + " " + m.name);
            std::vector<com::DISPID> ids;
            // Has to stop the test on failure, since ids might hold nothing to compare.
            ASSERT_EQ(object->GetIDsOfNames({ m.name }, ids), com::S_OK);
            EXPECT_EQ(ids.at(0), m.id);

            // Reached, every argument accepted as declared: with no host put the member runs and
            // stops early instead of failing in the dispatch layer.
            Arguments exact(m.kinds);
            com::Variant result;
            // Asks for any success code and not for S_OK alone, because a member that stops early
            // may answer S_FALSE, which also counts as success.
            EXPECT_TRUE(com::succeeded(com::invokeMethod(object.get(), m.id, exact.args, &result)));

            Arguments oneMore(std::string(m.kinds) + "S");
            EXPECT_EQ(com::invokeMethod(object.get(), m.id, oneMore.args), com::DISP_E_BADPARAMCOUNT);
            // Cutting the first letter shifts the others: "SSSI" becomes "SSI", with a number
            // where the third string belongs. The expected answer is still the wrong count, so the
            // count has to be judged before the kinds. For the single-letter rows this is a call
            // without arguments.
            Arguments oneFewer(std::string(m.kinds).substr(1));
            EXPECT_EQ(com::invokeMethod(object.get(), m.id, oneFewer.args), com::DISP_E_BADPARAMCOUNT);
        }
    }
}

TEST_F(MemberTables, NoOtherDispidIsAssigned)
{
    for (const InterfaceCase& i : kInterfaces) {
        auto object = create(i.progId);
        ASSERT_TRUE(object);
        // The set is ordered, so its last element is the highest assigned id and sets the end of
        // the sweep.
        std::set<com::DISPID> assigned(i.properties.begin(), i.properties.end());
        for (const MemberRow& m : i.members)
            assigned.insert(m.id);
        // Begins below zero to cover 0 and the small negative ids, which COM reserves for standard
        // meanings, and ends two past the highest id. For the first table, whose highest is 69,
        // that is -2 to 71.
        for (com::DISPID id = -2; id <= *assigned.rbegin() + 2; ++id) {
            if (assigned.contains(id))
                continue;
            // Called without arguments, an unassigned id must be reported as unknown and not as a
            // wrong argument count.
            std::vector<com::Variant> none;
            EXPECT_EQ(com::invokeMethod(object.get(), id, none), com::DISP_E_MEMBERNOTFOUND) << i.progId << " " << id;
        }
    }
}

} // namespace
