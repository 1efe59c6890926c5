#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/server/server_call_wait.h"
#include "platform/com/com.h"

namespace dravik {

// A dispatch object could not be created, or a member invocation failed in the COM layer itself
// (as opposed to the member returning a negative result code). Thrown by the client classes and
// caught where a server call begins, so it never reaches the event loop.
class ComError {
public:
    ComError(com::HRESULT hr, QString context)
        : m_hr(hr)
        , m_context(std::move(context))
    {
    }
    com::HRESULT hr() const { return m_hr; }
    const QString& context() const { return m_context; }
    // The text the user reads about the failure.
    QString text() const;

private:
    com::HRESULT m_hr;
    QString m_context;
};

// Shows a ComError the way the program reports every failed dispatch object: a box with only an
// OK button.
void reportComError(const ComError& error);

// Base of the thin client classes over the module's dispatch interfaces: owns the dispatch
// pointer and turns typed arguments into variants. The classes add no data of their own.
class DispatchClient {
public:
    DispatchClient() = default;
    DispatchClient(const DispatchClient&) = delete;
    DispatchClient& operator=(const DispatchClient&) = delete;
    virtual ~DispatchClient() = default;

    // Creates a fresh object by ProgID; throws ComError when that fails.
    void CreateDispatch(std::string_view progId);
    void ReleaseDispatch() { m_dispatch.reset(); }
    bool isAttached() const { return static_cast<bool>(m_dispatch); }
    // Ends the call the object runs on another thread, and any later one, as the waiting window's
    // Cancel does; null when the object offers no way out of a call.
    com::ComPtr<com::ICallCancel> callCancel() const;

    // QString travels as a UTF-8 BSTR.
    static com::BSTR toBstr(const QString& text) { return text.toStdString(); }
    static QString fromBstr(const com::BSTR& text) { return QString::fromStdString(text); }

protected:
    // Invokes a member whose last parameter is [out, retval] int; throws ComError on a COM failure
    // or when no integer result comes back. The invocation waits as ServerCallWait says: a call the
    // user stopped waiting for gives kWaitCancelled, one that could not start while another waited
    // kNoAnswerInTime.
    std::int32_t invokeLong(com::DISPID member, std::vector<com::Variant> args);
    // Invokes a member without a result, waiting the same way.
    void invokeVoid(com::DISPID member, std::vector<com::Variant> args);
    void putProperty(com::DISPID member, com::Variant value);

    // An out-text argument: converts the caller's text in and the received text back on destruction.
    class TextOut {
    public:
        explicit TextOut(QString* target)
            : m_target(target)
            , m_value(target ? toBstr(*target) : com::BSTR())
        {
        }
        ~TextOut()
        {
            if (m_target)
                *m_target = fromBstr(m_value);
        }
        TextOut(const TextOut&) = delete;
        TextOut& operator=(const TextOut&) = delete;
        com::Variant ref() { return com::Variant::byRef(&m_value); }

    private:
        QString* m_target;
        com::BSTR m_value;
    };

private:
    // Invokes member through ServerCallWait, with the object's ICallCancel (when it has one) as the
    // way to stop it.
    ServerCallWait::Outcome invoke(
        com::DISPID member, std::vector<com::Variant>& args, com::Variant* result, com::HRESULT& hr);

    com::ComPtr<com::IDispatch> m_dispatch;
};

} // namespace dravik
