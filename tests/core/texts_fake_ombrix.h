/*
 * Registration writes a class id under the ProgID and registers a Factory for it, so code that
 * creates the object by name gets a FakeOmbrix. Calls then arrive at Invoke, which picks the
 * answer by DISPID, takes its arguments by position and returns the server's code in the result
 * variant, apart from the HRESULT. Answers and traces live in one State held by reference, so it
 * must outlive the Registration and the objects made. A test fills the State before the calls and
 * inspects it afterwards.
 */
#pragma once

// A stand-in for the module's main class, put behind the ProgID "Velmora.Ombrix" in a temporary
// registry for one test: it keeps reserved-record texts, a project list and attachment files in
// memory and records every write, so the readers and writers of the reserved records can be driven
// without a server.

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ombrix7_client.h"
#include "core/server_records.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"
#include "serverapi/wire/result_codes.h"
#include "tests/support/temp_registry.h"

namespace texts_fake {

// One write call as it was sent, kept even when the fake answers with an error.
struct Write {
    int reportNo = 0;
    std::string rep, res, ver;
    // Bit mask of the texts to replace: 1 for rep, 2 for res, 4 for ver. With 5, rep and ver are
    // stored and res keeps its old text.
    int writeIn = 0;
};

// What the fake answers and what it saw; shared by every object the factory makes.
struct State {
    std::map<int, std::array<std::string, 3>> records; // report number: rep, res, ver
    // With a value other than kServerOk the caller's three text arguments are left untouched.
    int readResult = ombrix::kServerOk; // answer to every read
    int writeResult = ombrix::kServerOk; // answer to every write
    std::vector<Write> writes;
    std::vector<int> puts; // DISPIDs of the properties put, in order
    // Counts objects made, not objects alive: releasing one doesn't lower it.
    int objects = 0;
    dravik::ProjectDetailsRecord projectTemplate;
    QList<dravik::ProjectDetailsRecord> projects;
    // Any other value is returned as the count in place of the size; a negative one also leaves
    // the caller's variant unfilled.
    int listResult = 0; // 0: the list's size
    std::vector<std::string> statusesSent;
    std::map<std::string, std::string> attachments; // stored name: bytes
    // The full target path of each fetch, noted before the name is looked up, so failed fetches
    // are listed too.
    std::vector<std::string> fetchedTo;
    // The type and index arguments of each fetch and each deletion.
    std::vector<std::pair<int, int>> fetchedKeys, deletedKeys;
};

// The destructor is private because Release deletes the object; it has to live on the heap.
class FakeOmbrix final : public com::IDispatch {
public:
    explicit FakeOmbrix(State& s)
        : state_(s)
    {
        ++state_.objects;
    }

    com::HRESULT QueryInterface(const com::IID& iid, void** out) override
    {
        if (iid == com::IID_IUnknown || iid == com::IID_IDispatch) {
            *out = static_cast<com::IDispatch*>(this);
            AddRef();
            return com::S_OK;
        }
        *out = nullptr;
        return com::E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override
    {
        // The count is copied first, since refs_ is gone once the object has deleted itself.
        const std::uint32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }
    // Lookup by name is refused, so callers must use the DISPIDs of IOmbrix7 directly.
    com::HRESULT GetIDsOfNames(const std::vector<std::string>&, std::vector<com::DISPID>&) override
    {
        return com::E_NOTIMPL;
    }

    com::HRESULT Invoke(
        com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args, com::Variant* result) override
    {
        using C = dravik::IOmbrix7;
        // Puts are handled before the switch: only the DISPID is kept, the value is dropped, and
        // every put succeeds.
        if (flags == com::DISPATCH_PROPERTYPUT) {
            state_.puts.push_back(member);
            return com::S_OK;
        }
        switch (member) {
        case C::kReadReportDetails: {
            // Reading a report number not yet known creates it with three empty texts, so it
            // answers as an empty record and not as an error.
            const auto& texts = state_.records[*args[3].i4()];
            if (state_.readResult == ombrix::kServerOk) {
                *args[4].refBstr() = texts[0];
                *args[5].refBstr() = texts[1];
                *args[6].refBstr() = texts[2];
            }
            *result = com::Variant(std::int32_t(state_.readResult));
            return com::S_OK;
        }
        case C::kWriteReportInfo: {
            Write w{ *args[3].i4(), *args[4].bstr(), *args[5].bstr(), *args[6].bstr(), *args[7].i4() };
            state_.writes.push_back(w);
            if (state_.writeResult == ombrix::kServerOk) {
                auto& texts = state_.records[w.reportNo];
                if (w.writeIn & 1)
                    texts[0] = w.rep;
                if (w.writeIn & 2)
                    texts[1] = w.res;
                if (w.writeIn & 4)
                    texts[2] = w.ver;
            }
            *result = com::Variant(std::int32_t(state_.writeResult));
            return com::S_OK;
        }
        case C::kListProjects: {
            const int count = state_.listResult != 0 ? state_.listResult : int(state_.projects.size());
            if (count >= 0)
                args[3].refVariant()->setBytesKeepingType(dravik::encodeRecords(state_.projects));
            *result = com::Variant(std::int32_t(count));
            return com::S_OK;
        }
        case C::kSetProjectOption:
            state_.statusesSent.push_back(*args[8].bstr());
            *result = com::Variant(std::int32_t(ombrix::kServerOk));
            return com::S_OK;
        case C::kReadAttachment: {
            const std::string path = *args[6].bstr();
            // Attachments are keyed by the part after the last slash: "/tmp/a/x.txt" looks up
            // "x.txt". Without a slash, rfind gives npos, npos + 1 wraps to 0 and the whole path
            // is the name.
            const std::string name = path.substr(path.rfind('/') + 1);
            state_.fetchedTo.push_back(path);
            state_.fetchedKeys.emplace_back(*args[4].i2(), *args[5].i2());
            const auto found = state_.attachments.find(name);
            // An unknown name is a server error, not a COM one: the call returns S_OK and no file
            // is created.
            if (found == state_.attachments.end()) {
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
        case C::kDeleteAttachment:
            // This member answers through its by-reference argument; the result variant is not
            // set.
            state_.deletedKeys.emplace_back(*args[4].i2(), *args[5].i2());
            *args[6].refI4() = -406;
            return com::S_OK;
        default:
            ADD_FAILURE() << "unexpected member " << member;
            return com::DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    ~FakeOmbrix() = default;
    State& state_;
    // Starts at one for the creator, which CreateInstance gives back.
    std::uint32_t refs_ = 1;
};

class Factory final : public com::IClassFactory {
public:
    explicit Factory(State& s)
        : state_(s)
    {
    }
    com::HRESULT QueryInterface(const com::IID& iid, void** out) override
    {
        if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
            *out = static_cast<com::IClassFactory*>(this);
            return com::S_OK;
        }
        *out = nullptr;
        return com::E_NOINTERFACE;
    }
    // The counts are constants because the factory is a member of Registration and is never
    // deleted through Release.
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    com::HRESULT CreateInstance(com::IUnknown*, const com::IID& iid, void** out) override
    {
        auto* object = new FakeOmbrix(state_);
        const com::HRESULT hr = object->QueryInterface(iid, out);
        // Gives up the creator's reference. After a successful query the count goes from 2 to 1,
        // the caller's; after a refused one it goes from 1 to 0 and the object is deleted.
        object->Release();
        return hr;
    }
    com::HRESULT LockServer(bool) override { return com::S_OK; }

private:
    State& state_;
};

// Puts the fake behind the ProgID for the life of a test.
class Registration {
public:
    explicit Registration(State& s)
        : factory_(s)
    {
        static constexpr com::CLSID kClsid{ 0x5E1F0A11, 0x7C3D, 0x4B2A,
            { 0x9E, 0x10, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77 } };
        registry::Registry::setString(registry::Root::ClassesRoot, "Velmora.Ombrix\\CLSID", "", kClsid.toString());
        EXPECT_EQ(com::CoRegisterClassObject(kClsid, &factory_, &cookie_), com::S_OK);
    }
    // Revoked in the destructor's body, while factory_ still exists.
    ~Registration() { com::CoRevokeClassObject(cookie_); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    // Declared first, so it is in place before the constructor writes the ProgID's key and goes
    // last, after the factory.
    testsupport::TempRegistry registry_;
    Factory factory_;
    std::uint32_t cookie_ = 0;
};

} // namespace texts_fake
