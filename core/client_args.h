/*
 * Wraps C++ values as com::Variant arguments for dispatch calls, one function name per argument
 * kind, with the ref overloads choosing the kind from the pointer type.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <type_traits>

#include "core/dispatch_client.h"
#include "platform/com/variant.h"

// Argument kinds of the dispatch members, as the client classes pass them.
namespace dravik::client_args {

// The pointer casts in the ref overloads also depend on this: they compile only while the types
// are identical.
static_assert(std::is_same_v<int, std::int32_t> && std::is_same_v<short, std::int16_t>,
    "the client classes pass int as VT_I4 and short as VT_I2");

inline com::Variant text(const QString& s)
{
    return com::Variant(DispatchClient::toBstr(s));
}
inline com::Variant i4(int v)
{
    return com::Variant(static_cast<std::int32_t>(v));
}
inline com::Variant i2(short v)
{
    return com::Variant(static_cast<std::int16_t>(v));
}
inline com::Variant r8(double v)
{
    return com::Variant(v);
}
// A by-reference argument points at the caller's variable, which therefore has to outlive it.
inline com::Variant ref(com::Variant* v)
{
    return com::Variant::byRef(v);
}
inline com::Variant ref(int* v)
{
    return com::Variant::byRef(static_cast<std::int32_t*>(v));
}
inline com::Variant ref(short* v)
{
    return com::Variant::byRef(static_cast<std::int16_t*>(v));
}

} // namespace dravik::client_args
