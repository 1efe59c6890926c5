/*
 * Turns calls on a COM dispatch object into plain result codes or a ComError. CreateDispatch has
 * to succeed first, since the calling methods throw E_POINTER without an object. invokeLong and
 * invokeVoid go through invoke, which runs the call under ServerCallWait, while putProperty calls
 * directly without that wait. A wait that ended early is not an exception: invokeLong returns a
 * code for it and invokeVoid just returns.
 */
#include "core/server/dispatch_client.h"

#include <functional>

#include "core/server/no_answer_check.h"
#include "core/prompt.h"
#include "serverapi/wire/result_codes.h"

namespace dravik {

namespace {

// The system's wording of the failures a dispatch object can run into.
QString systemText(com::HRESULT hr)
{
    switch (hr) {
    case com::REGDB_E_CLASSNOTREG:
        return QStringLiteral("Class not registered");
    case com::CO_E_CLASSSTRING:
        return QStringLiteral("Invalid class string");
    case com::CO_E_DLLNOTFOUND:
        return QStringLiteral("DLL for class not found");
    case com::CO_E_ERRORINDLL:
        return QStringLiteral("Error in the DLL");
    case com::CLASS_E_CLASSNOTAVAILABLE:
        return QStringLiteral("ClassFactory cannot supply requested class");
    case com::CLASS_E_NOAGGREGATION:
        return QStringLiteral("Class does not support aggregation (or class object is remote)");
    case com::E_OUTOFMEMORY:
        return QStringLiteral("Ran out of memory");
    case com::E_NOINTERFACE:
        return QStringLiteral("No such interface supported");
    case com::E_NOTIMPL:
        return QStringLiteral("Not implemented");
    case com::E_POINTER:
        return QStringLiteral("Invalid pointer");
    case com::E_INVALIDARG:
        return QStringLiteral("The parameter is incorrect.");
    case com::E_FAIL:
        return QStringLiteral("Unspecified error");
    case com::DISP_E_UNKNOWNINTERFACE:
        return QStringLiteral("Unknown interface.");
    case com::DISP_E_MEMBERNOTFOUND:
        return QStringLiteral("Member not found.");
    case com::DISP_E_PARAMNOTFOUND:
        return QStringLiteral("Parameter not found.");
    case com::DISP_E_TYPEMISMATCH:
        return QStringLiteral("Type mismatch.");
    case com::DISP_E_UNKNOWNNAME:
        return QStringLiteral("Unknown name.");
    case com::DISP_E_BADVARTYPE:
        return QStringLiteral("Bad variable type.");
    case com::DISP_E_OVERFLOW:
        return QStringLiteral("Out of present range.");
    case com::DISP_E_BADPARAMCOUNT:
        return QStringLiteral("Invalid number of parameters.");
    default:
        break;
    }
    // The cast to unsigned keeps a code with its top bit set at eight hex digits, such as
    // 80070005.
    return QStringLiteral("Error 0x%1").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString ComError::text() const
{
    return systemText(m_hr);
}

// The box shows the wording of the code alone; the context (ProgID or member number) stays in the
// error object for the catcher.
void reportComError(const ComError& error)
{
    showMessage(error.text(), PromptIcon::None);
}

void DispatchClient::CreateDispatch(std::string_view progId)
{
    // The old object goes first, so a failed creation leaves the client unattached rather than on
    // its former object.
    m_dispatch.reset();
    com::ComPtr<com::IDispatch> created;
    const com::HRESULT hr = com::CoCreateInstance(progId, com::IID_IDispatch, created.put());
    // Success without a pointer counts as a failure too and is reported as E_NOINTERFACE. The
    // ProgID is converted with its length because a string_view need not end in a null.
    if (com::failed(hr) || !created)
        throw ComError(com::failed(hr) ? hr : com::E_NOINTERFACE, QString::fromUtf8(progId.data(), progId.size()));
    m_dispatch = std::move(created);
}

com::ComPtr<com::ICallCancel> DispatchClient::callCancel() const
{
    com::ComPtr<com::ICallCancel> canceller;
    if (m_dispatch)
        m_dispatch->QueryInterface(com::IID_ICallCancel, canceller.put());
    return canceller;
}

ServerCallWait::Outcome DispatchClient::invoke(
    com::DISPID member, std::vector<com::Variant>& args, com::Variant* result, com::HRESULT& hr)
{
    com::ComPtr<com::ICallCancel> canceller;
    // The HRESULT is not needed: without ICallCancel the pointer stays null and cancel stays an
    // empty function.
    m_dispatch->QueryInterface(com::IID_ICallCancel, canceller.put());
    std::function<void()> cancel;
    if (canceller)
        cancel = [&canceller] { canceller->cancel(); };
    return ServerCallWait::run([&] { hr = com::invokeMethod(m_dispatch.get(), member, args, result); }, cancel);
}

std::int32_t DispatchClient::invokeLong(com::DISPID member, std::vector<com::Variant> args)
{
    if (!m_dispatch)
        throw ComError(com::E_POINTER, QStringLiteral("member %1").arg(member));
    com::Variant result;
    // Built just before the call because its clock starts here. With a time-out of 30 seconds, a
    // failed receive after 31 becomes kNoAnswerInTime, and one after 2 stays a failed receive.
    const NoAnswerCheck silence;
    com::HRESULT hr = com::S_OK;
    const ServerCallWait::Outcome outcome = invoke(member, args, &result, hr);
    // A call that was not started leaves hr at S_OK and result empty, so without this return it
    // would end in the type mismatch below.
    if (outcome == ServerCallWait::Outcome::NotStarted)
        return ombrix::kNoAnswerInTime;
    if (outcome == ServerCallWait::Outcome::Stopped)
        return ombrix::kWaitCancelled;
    if (com::failed(hr))
        throw ComError(hr, QStringLiteral("member %1").arg(member));
    // A cancelled call may still have finished. classify turns link failures into kWaitCancelled
    // but keeps another result, such as 0.
    const bool cancelled = outcome == ServerCallWait::Outcome::Cancelled;
    if (const std::int32_t* v = result.i4())
        return silence.classify(*v, cancelled);
    // A member may answer with a 16-bit integer, which is widened without loss.
    if (const std::int16_t* v = result.i2())
        return silence.classify(*v, cancelled);
    throw ComError(com::DISP_E_TYPEMISMATCH, QStringLiteral("member %1").arg(member));
}

void DispatchClient::invokeVoid(com::DISPID member, std::vector<com::Variant> args)
{
    if (!m_dispatch)
        throw ComError(com::E_POINTER, QStringLiteral("member %1").arg(member));
    com::HRESULT hr = com::S_OK;
    const ServerCallWait::Outcome outcome = invoke(member, args, nullptr, hr);
    // There is no code to hand back, so the caller can't tell this return from a finished call.
    if (outcome == ServerCallWait::Outcome::NotStarted || outcome == ServerCallWait::Outcome::Stopped)
        return;
    if (com::failed(hr))
        throw ComError(hr, QStringLiteral("member %1").arg(member));
}

void DispatchClient::putProperty(com::DISPID member, com::Variant value)
{
    if (!m_dispatch)
        throw ComError(com::E_POINTER, QStringLiteral("member %1").arg(member));
    const com::HRESULT hr = com::putProperty(m_dispatch.get(), member, std::move(value));
    if (com::failed(hr))
        throw ComError(hr, QStringLiteral("member %1").arg(member));
}

} // namespace dravik
