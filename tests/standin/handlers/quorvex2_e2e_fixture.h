#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "tests/standin/standin_fixture.h"

namespace standintest {

// The second interface's members end to end, each call a fresh object created by its ProgID from
// the registered module, Port and Host put, then one member invoked by DISPID with its arguments in
// declaration order (Retval comes back as the result). The members the program never binds are
// reached the same way.
class Quorvex2Test : public StandinTest {
protected:
    static constexpr const char* kProgId = "VelmoraOmbrix.Quorvex2";

    // The member's Retval; a failure of the COM layer fails the test and gives INT32_MIN.
    std::int32_t call(com::DISPID member, std::vector<com::Variant> args) const;

    // The three identity arguments every member opens with, then the member's own.
    static std::vector<com::Variant> args(
        const QString& project, const QString& userId, const QString& password, std::vector<com::Variant> rest = {});
    std::vector<com::Variant> adminArgs(const QString& project, std::vector<com::Variant> rest = {}) const
    {
        return args(project, adminId(), adminPassword(), std::move(rest));
    }

    static com::Variant text(const QString& s) { return com::Variant(s.toStdString()); }
    static com::Variant text(const char* s) { return com::Variant(std::string(s)); }
};

} // namespace standintest
