/*
 * Reads dispatch arguments into C++ values and finds the places that out-parameters write to. The
 * number and text conversions first reduce the variant to a Scalar through scalarOf, then accept
 * or refuse it by its kind; the two integer ones share toInteger, which adds rounding and the
 * range check. Out-parameters bypass Scalar and go through refTarget, which wants the exact type.
 * A failed conversion leaves its output untouched, so the HRESULT has to be checked before the
 * value is used.
 */
#include "arg_conversion.h"

#include <cmath>
#include <limits>

namespace ombrix::dispatch {

namespace {

constexpr std::uint16_t byRef(com::VarType t)
{
    return static_cast<std::uint16_t>(com::VT_BYREF | t);
}

// The value an in-argument stands for, read through at most one level of reference.
struct Scalar {
    enum class Kind {
        None,
        Integer,
        Real,
        Text
    } kind = Kind::None;
    std::int64_t integer = 0;
    double real = 0;
    // Borrowed from the variant, or from the string it refers to, so a Scalar must not outlive the
    // argument it was read from.
    const com::BSTR* text = nullptr;
};

Scalar integerScalar(std::int64_t v)
{
    return { Scalar::Kind::Integer, v, 0, nullptr };
}
Scalar realScalar(double v)
{
    return { Scalar::Kind::Real, 0, v, nullptr };
}
Scalar textScalar(const com::BSTR* v)
{
    return { Scalar::Kind::Text, 0, 0, v };
}

// Each type is tested together with its pointer, so a reference without a target falls through to
// Kind::None. The conversions then report it as DISP_E_TYPEMISMATCH, where an out-parameter would
// give E_POINTER.
Scalar scalarOf(const com::Variant& v, bool throughVariant = true)
{
    const std::uint16_t vt = v.vt();
    if (vt == com::VT_I2 && v.i2())
        return integerScalar(*v.i2());
    if (vt == com::VT_I4 && v.i4())
        return integerScalar(*v.i4());
    if (vt == com::VT_R8 && v.r8())
        return realScalar(*v.r8());
    if (vt == com::VT_BSTR && v.bstr())
        return textScalar(v.bstr());
    if (vt == byRef(com::VT_I2) && v.refI2())
        return integerScalar(*v.refI2());
    if (vt == byRef(com::VT_I4) && v.refI4())
        return integerScalar(*v.refI4());
    if (vt == byRef(com::VT_R8) && v.refR8())
        return realScalar(*v.refR8());
    if (vt == byRef(com::VT_BSTR) && v.refBstr())
        return textScalar(v.refBstr());
    // A variant that refers to a variant is read once; deeper chains are no value.
    if (vt == byRef(com::VT_VARIANT) && throughVariant && v.refVariant())
        return scalarOf(*v.refVariant(), false);
    return {};
}

template <typename T> com::HRESULT toInteger(const com::Variant& arg, T& out)
{
    const Scalar s = scalarOf(arg);
    std::int64_t value = 0;
    if (s.kind == Scalar::Kind::Integer) {
        value = s.integer;
    } else if (s.kind == Scalar::Kind::Real) {
        if (!std::isfinite(s.real))
            return com::DISP_E_OVERFLOW;
        // Ties go to the even neighbour, as the automation conversions round.
        const double rounded = s.real - std::floor(s.real) == 0.5 ? 2 * std::round(s.real / 2) : std::round(s.real);
        // Compared while still a double, because casting a real beyond the range of int64 is
        // undefined. For a short, 2.5 has become 2 and passes; 32767.4 becomes 32767 and passes;
        // 32767.5 ties to the even 32768 and is refused.
        if (rounded < static_cast<double>(std::numeric_limits<T>::min())
            || rounded > static_cast<double>(std::numeric_limits<T>::max()))
            return com::DISP_E_OVERFLOW;
        value = static_cast<std::int64_t>(rounded);
    } else {
        return com::DISP_E_TYPEMISMATCH;
    }
    // This catches integer arguments, which skip the check above: a VT_I4 of 40000 does not fit a
    // short.
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return com::DISP_E_OVERFLOW;
    out = static_cast<T>(value);
    return com::S_OK;
}

template <typename T> com::HRESULT refTarget(const com::Variant& arg, std::uint16_t vt, T* ptr, T*& out)
{
    // The type is judged before the pointer, so an argument of the wrong type is a mismatch even
    // when ptr is null.
    if (arg.vt() != vt)
        return com::DISP_E_TYPEMISMATCH;
    if (!ptr)
        return com::E_POINTER;
    out = ptr;
    return com::S_OK;
}

} // namespace

com::HRESULT toI2(const com::Variant& arg, std::int16_t& out)
{
    return toInteger(arg, out);
}

com::HRESULT toI4(const com::Variant& arg, std::int32_t& out)
{
    return toInteger(arg, out);
}

com::HRESULT toR8(const com::Variant& arg, double& out)
{
    const Scalar s = scalarOf(arg);
    if (s.kind == Scalar::Kind::Integer)
        out = static_cast<double>(s.integer);
    else if (s.kind == Scalar::Kind::Real)
        out = s.real;
    else
        return com::DISP_E_TYPEMISMATCH;
    return com::S_OK;
}

com::HRESULT toBstr(const com::Variant& arg, com::BSTR& out)
{
    const Scalar s = scalarOf(arg);
    if (s.kind != Scalar::Kind::Text)
        return com::DISP_E_TYPEMISMATCH;
    out = *s.text;
    return com::S_OK;
}

// Follows one reference only: if the target is itself a reference, it is returned as it stands.
com::Variant* inputVariant(com::Variant& arg)
{
    if (arg.vt() == byRef(com::VT_VARIANT))
        return arg.refVariant();
    return &arg;
}

// Arg<com::Variant>::after calls this on the variant inputVariant found, once the member has run,
// whether or not it succeeded.
void releaseInputArray(com::Variant& arg)
{
    if (arg.bytes() || arg.bstrs())
        arg.releaseArrayData();
}

com::HRESULT outTarget(const com::Variant& arg, com::Variant*& out)
{
    return refTarget(arg, byRef(com::VT_VARIANT), arg.refVariant(), out);
}

com::HRESULT outTarget(const com::Variant& arg, com::BSTR*& out)
{
    return refTarget(arg, byRef(com::VT_BSTR), arg.refBstr(), out);
}

com::HRESULT outTarget(const com::Variant& arg, std::int32_t*& out)
{
    return refTarget(arg, byRef(com::VT_I4), arg.refI4(), out);
}

com::HRESULT outTarget(const com::Variant& arg, std::int16_t*& out)
{
    return refTarget(arg, byRef(com::VT_I2), arg.refI2(), out);
}

} // namespace ombrix::dispatch
