/*
 * Stands in for the module's COM classes by registering three fakes and sending the calls made on
 * their objects to one handler. That handler logs the call with its arguments rendered as text,
 * then answers a method call from the script, or with the default behavior if none was set. Calls
 * may arrive on several threads, so the log, the script and the remembered lock holder are used
 * here under one mutex. A successful lock call leaves its holder behind for a later status call
 * that has no script.
 */
#include "tests/core/server/client_fake_module.h"

#include "core/server/quorvex2_client.h"
#include "core/server/update_lock_holder.h"

#include <sstream>

namespace testsupport {

namespace {

std::string renderOne(const com::Variant& v)
{
    std::ostringstream out;
    // By-reference values are told apart first and marked with "&", so an out-argument never reads
    // like a plain one. A reference to a variant recurses: one holding an empty byte array gives
    // "&v(a1[0])".
    if (v.isByRef()) {
        if (const std::int32_t* p = v.refI4())
            out << "&i4:" << *p;
        else if (const std::int16_t* p = v.refI2())
            out << "&i2:" << *p;
        else if (const double* p = v.refR8())
            out << "&r8:" << *p;
        else if (const com::BSTR* p = v.refBstr())
            out << "&s:" << *p;
        else if (const com::Variant* p = v.refVariant())
            out << "&v(" << renderOne(*p) << ")";
        else
            out << "&null";
        return out.str();
    }
    if (const std::int32_t* p = v.i4())
        out << "i4:" << *p;
    else if (const std::int16_t* p = v.i2())
        out << "i2:" << *p;
    else if (const double* p = v.r8())
        out << "r8:" << *p;
    else if (const com::BSTR* p = v.bstr())
        out << "s:" << *p;
    else if (const com::ByteArray* p = v.bytes())
        out << "a1[" << p->size() << "]";
    else if (const com::BstrArray* p = v.bstrs())
        out << "as[" << p->size() << "]";
    else
        out << "empty";
    return out.str();
}

} // namespace

FakeModule::FakeModule()
{
    const std::pair<Class, const char*> classes[] = {
        { Class::Ombrix7, "Velmora.Ombrix" },
        { Class::Quorvex2, "VelmoraOmbrix.Quorvex2" },
        { Class::Pallido, "VelmoraOmbrix.Pallido" },
    };
    std::uint8_t tag = 0xA0;
    for (const auto& [cls, progId] : classes) {
        com::CLSID clsid;
        // The tag goes into both data1 and data4, giving the classes distinct ids: 0x0FA4E0A0,
        // then A1, then A2. It is incremented in the second use, so both parts of an id carry the
        // same value.
        clsid.data1 = 0x0FA4E000u + tag;
        clsid.data4 = { 0xD7, 0xA1, 0x4B, 0x00, 0x00, 0x00, 0x00, tag++ };
        m_classes.push_back(std::make_unique<FakeDispatchClass>(progId, clsid, m_counts,
            [this, cls = cls](int object, com::DISPID member, std::uint16_t flags, std::vector<com::Variant>& args,
                com::Variant* result) { return invoke(cls, object, member, flags, args, result); }));
    }
}

FakeModule::~FakeModule() = default;

std::vector<FakeModule::Invocation> FakeModule::methods() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<Invocation> out;
    for (const Invocation& i : m_invocations)
        if (i.flags == com::DISPATCH_METHOD)
            out.push_back(i);
    return out;
}

std::string FakeModule::render(const std::vector<com::Variant>& args)
{
    std::string out;
    for (const com::Variant& v : args) {
        // Testing the text built so far works as a separator check because renderOne never returns
        // an empty string.
        if (!out.empty())
            out += ", ";
        out += renderOne(v);
    }
    return out;
}

com::HRESULT FakeModule::invoke(Class cls, int object, com::DISPID dispid, std::uint16_t flags,
    std::vector<com::Variant>& args, com::Variant* result)
{
    Behavior behavior;
    bool unscripted = true;
    {
        const std::lock_guard lock(m_mutex);
        // Arguments are rendered before any fill runs, so the log shows what the caller passed in,
        // not what the script wrote back.
        m_invocations.push_back({ cls, object, dispid, flags, render(args) });
        if (flags != com::DISPATCH_METHOD)
            return com::S_OK;
        const auto scripted = m_behaviors.find({ cls, dispid });
        if (scripted != m_behaviors.end()) {
            // The behavior is copied so that its fill runs after the mutex is released; a fill
            // that calls on() would otherwise deadlock.
            behavior = scripted->second;
            unscripted = false;
        }
    }
    // A failing hr ends the call here: nothing is filled, no result is written and the lock holder
    // stays as it was.
    if (com::failed(behavior.hr))
        return behavior.hr;
    if (behavior.fill)
        behavior.fill(args);
    if (result)
        *result = com::Variant(behavior.retval);
    if (cls == Class::Quorvex2) {
        const std::lock_guard lock(m_mutex);
        keepLock(dispid, unscripted, behavior.retval, args);
    }
    return com::S_OK;
}

// The caller must hold m_mutex. The holder is taken from the second argument, the user id in
// "s:prj, s:usr, s:pw", and a second successful lock replaces the first holder.
void FakeModule::keepLock(com::DISPID dispid, bool unscripted, std::int32_t retval, std::vector<com::Variant>& args)
{
    using Q = dravik::IQuorvex2;
    if (dispid == Q::kLockUserUpdate && retval == ombrix::kServerOk)
        m_lockHolder = args.size() > 1 && args[1].bstr() ? *args[1].bstr() : com::BSTR();
    else if (dispid == Q::kUnlockUserUpdate && retval == ombrix::kServerOk)
        m_lockHolder.reset();
    // Unscripted, the server names the lock it granted as a server does: its holder, this machine and a
    // moment, so that the program's check of its grant finds it.
    if (dispid == Q::kGetLockStatus && unscripted && m_lockHolder && args.size() > 5) {
        *args[3].refBstr() = *m_lockHolder;
        *args[4].refBstr() = dravik::UpdateLockHolder::thisAdapterAddress().toStdString();
        *args[5].refI4() = kLockMoment;
    }
}

} // namespace testsupport
