#include "quorvex2_e2e_fixture.h"

#include <climits>

namespace standintest {

namespace {

constexpr com::DISPID kPort = 5;
constexpr com::DISPID kHost = 6;

} // namespace

std::int32_t Quorvex2Test::call(com::DISPID member, std::vector<com::Variant> args) const
{
    com::ComPtr<com::IDispatch> object;
    const com::HRESULT created = com::CoCreateInstance(kProgId, com::IID_IDispatch, object.put());
    EXPECT_EQ(created, com::S_OK);
    // The EXPECT above records a failure but goes on, so this return keeps a null object out of
    // the puts below.
    if (com::failed(created) || !object)
        return INT32_MIN;
    EXPECT_EQ(
        com::putProperty(object.get(), kPort, com::Variant(static_cast<std::int32_t>(m_standin->port()))), com::S_OK);
    EXPECT_EQ(com::putProperty(object.get(), kHost, com::Variant(m_standin->host())), com::S_OK);
    com::Variant result;
    const com::HRESULT invoked = com::invokeMethod(object.get(), member, args, &result);
    EXPECT_TRUE(com::succeeded(invoked)) << "member " << member;
    const std::int32_t* retval = result.i4();
    EXPECT_NE(retval, nullptr) << "member " << member;
    return retval ? *retval : INT32_MIN;
}

std::vector<com::Variant> Quorvex2Test::args(
    const QString& project, const QString& userId, const QString& password, std::vector<com::Variant> rest)
{
    std::vector<com::Variant> all{ text(project), text(userId), text(password) };
    for (com::Variant& v : rest)
        all.push_back(std::move(v));
    return all;
}

} // namespace standintest
