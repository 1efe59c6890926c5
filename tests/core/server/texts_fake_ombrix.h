#pragma once

// A stand-in for the module's main class, put behind the ProgID "Velmora.Ombrix" in a temporary
// registry for one test (with the second class behind its own, for the project's update lock): it keeps reserved-record
// texts, a project list and attachment files in memory and records every write, so the readers and writers of the
// reserved records can be driven without a server.

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/server/ombrix7_client.h"
#include "core/server/quorvex2_client.h"
#include "core/server/server_records.h"
#include "core/server/update_lock_holder.h"
#include "platform/com/com.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/fake_dispatch_class.h"
#include "tests/support/temp_registry.h"

namespace texts_fake {

struct Write {
    int reportNo = 0;
    std::string rep, res, ver;
    int writeIn = 0;
};

// What the fake answers and what it saw; shared by every object the factory makes.
struct State {
    std::map<int, std::array<std::string, 3>> records; // report number: rep, res, ver
    int readResult = ombrix::kServerOk; // answer to every read
    int writeResult = ombrix::kServerOk; // answer to every write
    std::vector<Write> writes;
    std::vector<int> puts; // DISPIDs of the properties put, in order
    testsupport::FakeDispatchClass::Counts objects;
    dravik::ProjectDetailsRecord projectTemplate;
    QList<dravik::ProjectDetailsRecord> projects;
    int listResult = 0; // 0: the list's size
    std::vector<std::string> statusesSent;
    std::map<std::string, std::string> attachments; // stored name: bytes
    std::vector<std::string> fetchedTo;
    // The type and index arguments of each fetch and each deletion.
    std::vector<std::pair<int, int>> fetchedKeys, deletedKeys;
    // The update-lock members of the second class called, in order, and what taking the lock answers.
    std::vector<int> lockCalls;
    int lockResult = ombrix::kServerOk;
    bool lockHeld = false;
    testsupport::FakeDispatchClass::Counts lockObjects;
};

// What the second class does with the project's update lock: it answers; no one else is there.
inline com::HRESULT invokeLock(
    State& state, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result)
{
    using Q = dravik::IQuorvex2;
    if (flags == com::DISPATCH_PROPERTYPUT)
        return com::S_OK;
    // Asking who holds the lock changes nothing: the calls that take and give it back are the record.
    if (member != Q::kGetLockStatus)
        state.lockCalls.push_back(member);
    switch (member) {
    case Q::kLockUserUpdate:
        state.lockHeld = state.lockResult == ombrix::kServerOk;
        *result = com::Variant(std::int32_t(state.lockResult));
        return com::S_OK;
    case Q::kUnlockUserUpdate:
        state.lockHeld = false;
        *result = com::Variant(std::int32_t(ombrix::kServerOk));
        return com::S_OK;
    case Q::kGetLockStatus:
        // The lock it granted is named as a server names it: the caller, this machine, a moment. Whether
        // anyone else holds it, this server does not say.
        if (state.lockHeld && args.size() > 5) {
            *args[3].refBstr() = args[1].bstr() ? *args[1].bstr() : com::BSTR();
            *args[4].refBstr() = dravik::UpdateLockHolder::thisAdapterAddress().toStdString();
            *args[5].refI4() = 1'700'000'000;
        }
        *result = com::Variant(std::int32_t(ombrix::kServerOk));
        return com::S_OK;
    default:
        ADD_FAILURE() << "unexpected member of the second class " << member;
        return com::DISP_E_MEMBERNOTFOUND;
    }
}

// What the module's members do with the state.
inline com::HRESULT Invoke(
    State& state, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result)
{
    using C = dravik::IOmbrix7;
    if (flags == com::DISPATCH_PROPERTYPUT) {
        state.puts.push_back(member);
        return com::S_OK;
    }
    switch (member) {
    case C::kReadReportDetails: {
        const auto& texts = state.records[*args[3].i4()];
        if (state.readResult == ombrix::kServerOk) {
            *args[4].refBstr() = texts[0];
            *args[5].refBstr() = texts[1];
            *args[6].refBstr() = texts[2];
        }
        *result = com::Variant(std::int32_t(state.readResult));
        return com::S_OK;
    }
    case C::kWriteReportInfo: {
        Write w{ *args[3].i4(), *args[4].bstr(), *args[5].bstr(), *args[6].bstr(), *args[7].i4() };
        state.writes.push_back(w);
        if (state.writeResult == ombrix::kServerOk) {
            auto& texts = state.records[w.reportNo];
            if (w.writeIn & 1)
                texts[0] = w.rep;
            if (w.writeIn & 2)
                texts[1] = w.res;
            if (w.writeIn & 4)
                texts[2] = w.ver;
        }
        *result = com::Variant(std::int32_t(state.writeResult));
        return com::S_OK;
    }
    case C::kListProjects: {
        const int count = state.listResult != 0 ? state.listResult : int(state.projects.size());
        if (count >= 0)
            args[3].refVariant()->setBytesKeepingType(dravik::encodeRecords(state.projects));
        *result = com::Variant(std::int32_t(count));
        return com::S_OK;
    }
    case C::kSetProjectOption:
        state.statusesSent.push_back(*args[8].bstr());
        *result = com::Variant(std::int32_t(ombrix::kServerOk));
        return com::S_OK;
    case C::kReadAttachment: {
        const std::string path = *args[6].bstr();
        const std::string name = path.substr(path.rfind('/') + 1);
        state.fetchedTo.push_back(path);
        state.fetchedKeys.emplace_back(*args[4].i2(), *args[5].i2());
        const auto found = state.attachments.find(name);
        if (found == state.attachments.end()) {
            *result = com::Variant(std::int32_t(ombrix::kWrongReportNumber));
            return com::S_OK;
        }
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(found->second.data(), 1, found->second.size(), f);
            std::fclose(f);
        }
        *result = com::Variant(std::int32_t(ombrix::kServerOk));
        return com::S_OK;
    }
    case C::kRecordDetails:
        // Who saved a record last: the fake keeps no such thing.
        *result = com::Variant(std::int32_t(ombrix::kWrongReportNumber));
        return com::S_OK;
    case C::kDeleteAttachment:
        state.deletedKeys.emplace_back(*args[4].i2(), *args[5].i2());
        *args[6].refI4() = -406;
        return com::S_OK;
    default:
        ADD_FAILURE() << "unexpected member " << member;
        return com::DISP_E_MEMBERNOTFOUND;
    }
}

// Puts the fake behind the ProgID for the life of a test.
class Registration {
public:
    explicit Registration(State& s)
        : m_class("Velmora.Ombrix", kClsid, s.objects,
            [&s](int, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) {
                return Invoke(s, member, flags, args, result);
            })
        , m_lockClass(std::string(dravik::IQuorvex2::kProgId), kLockClsid, s.lockObjects,
              [&s](int, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args,
                  com::Variant* result) { return invokeLock(s, member, flags, args, result); })
    {
    }

private:
    static constexpr com::CLSID kClsid{ 0x5E1F0A11, 0x7C3D, 0x4B2A,
        { 0x9E, 0x10, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77 } };
    static constexpr com::CLSID kLockClsid{ 0x5E1F0A12, 0x7C3D, 0x4B2A,
        { 0x9E, 0x10, 0x22, 0x33, 0x44, 0x55, 0x66, 0x78 } };

    testsupport::TempRegistry m_registry;
    testsupport::FakeDispatchClass m_class;
    testsupport::FakeDispatchClass m_lockClass;
};

} // namespace texts_fake
