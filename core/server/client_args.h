#pragma once

#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <type_traits>

#include "core/text/code_page_gate.h"
#include "core/server/dispatch_client.h"
#include "platform/com/variant.h"

// Argument kinds of the dispatch members, as the client classes pass them.
namespace dravik::client_args {

static_assert(std::is_same_v<int, std::int32_t> && std::is_same_v<short, std::int16_t>,
    "the client classes pass int as VT_I4 and short as VT_I2");

// A text the module converts to the server's code page: it passes the gate first, so the module's
// own conversion never meets a character the user did not agree to lose. Throws CodePageRefusal.
inline com::Variant text(const QString& s)
{
    checkStorable(s);
    return com::Variant(DispatchClient::toBstr(s));
}
// A password: never converted, whatever the user agreed to elsewhere, and never shown in the refusal.
inline com::Variant secret(const QString& s)
{
    checkPassword(s);
    return com::Variant(DispatchClient::toBstr(s));
}
// A path on this machine or a host name: the module opens or resolves it as it is and stores none of it.
inline com::Variant local(const QString& s)
{
    return com::Variant(DispatchClient::toBstr(s));
}
// A file to attach: the module opens the path as it is and stores the file's name.
inline com::Variant attachedFile(const QString& path)
{
    checkStorable(QFileInfo(path).fileName());
    return local(path);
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
