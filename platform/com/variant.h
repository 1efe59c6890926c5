#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace com {

// Variant type codes keep their COM values so traces and tests read the same as elsewhere.
enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_VARIANT = 12,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

// A BSTR holds UTF-8 text; conversion to the wire's code page happens inside the module.
using BSTR = std::string;

// A one-dimensional SAFEARRAY of VT_UI1 or VT_BSTR. The element type is carried by the variant's type.
using ByteArray = std::vector<std::uint8_t>;
using BstrArray = std::vector<BSTR>;

class Variant;

// A value type in place of VARIANT: it owns what it holds, so "the caller frees" needs no code.
// By-reference forms point at storage the caller owns and are used for out-parameters.
class Variant {
public:
    using Storage = std::variant<std::monostate, std::int16_t, std::int32_t, double, BSTR, ByteArray, BstrArray,
        std::int16_t*, std::int32_t*, double*, BSTR*, Variant*>;

    Variant() = default;
    Variant(std::int16_t v)
        : m_vt(VT_I2)
        , m_value(v)
    {
    }
    Variant(std::int32_t v)
        : m_vt(VT_I4)
        , m_value(v)
    {
    }
    Variant(double v)
        : m_vt(VT_R8)
        , m_value(v)
    {
    }
    Variant(BSTR v)
        : m_vt(VT_BSTR)
        , m_value(std::move(v))
    {
    }
    Variant(const char* v)
        : m_vt(VT_BSTR)
        , m_value(BSTR(v))
    {
    }
    Variant(ByteArray v)
        : m_vt(static_cast<VarType>(VT_ARRAY | VT_UI1))
        , m_value(std::move(v))
    {
    }
    Variant(BstrArray v)
        : m_vt(static_cast<VarType>(VT_ARRAY | VT_BSTR))
        , m_value(std::move(v))
    {
    }

    static Variant byRef(std::int16_t* p) { return Variant(static_cast<VarType>(VT_BYREF | VT_I2), p); }
    static Variant byRef(std::int32_t* p) { return Variant(static_cast<VarType>(VT_BYREF | VT_I4), p); }
    static Variant byRef(double* p) { return Variant(static_cast<VarType>(VT_BYREF | VT_R8), p); }
    static Variant byRef(BSTR* p) { return Variant(static_cast<VarType>(VT_BYREF | VT_BSTR), p); }
    static Variant byRef(Variant* p) { return Variant(static_cast<VarType>(VT_BYREF | VT_VARIANT), p); }

    std::uint16_t vt() const { return m_vt; }
    bool isEmpty() const { return m_vt == VT_EMPTY; }
    bool isByRef() const { return (m_vt & VT_BYREF) != 0; }

    // Typed access; each returns nullptr when the variant holds another type.
    const std::int16_t* i2() const { return std::get_if<std::int16_t>(&m_value); }
    const std::int32_t* i4() const { return std::get_if<std::int32_t>(&m_value); }
    const double* r8() const { return std::get_if<double>(&m_value); }
    const BSTR* bstr() const { return std::get_if<BSTR>(&m_value); }
    const ByteArray* bytes() const { return std::get_if<ByteArray>(&m_value); }
    ByteArray* bytes() { return std::get_if<ByteArray>(&m_value); }
    const BstrArray* bstrs() const { return std::get_if<BstrArray>(&m_value); }
    BstrArray* bstrs() { return std::get_if<BstrArray>(&m_value); }

    std::int16_t* refI2() const { return get<std::int16_t*>(); }
    std::int32_t* refI4() const { return get<std::int32_t*>(); }
    double* refR8() const { return get<double*>(); }
    BSTR* refBstr() const { return get<BSTR*>(); }
    Variant* refVariant() const { return get<Variant*>(); }

    // Replaces the array member while keeping the type the caller set, as an out-array is stored.
    void setBytesKeepingType(ByteArray v);
    void setBstrsKeepingType(BstrArray v);
    // Releases an input array's data (not the descriptor): the variant keeps its type and an empty array.
    void releaseArrayData();

    void clear()
    {
        m_vt = VT_EMPTY;
        m_value = std::monostate{};
    }

    const Storage& storage() const { return m_value; }

private:
    Variant(VarType vt, Storage s)
        : m_vt(vt)
        , m_value(std::move(s))
    {
    }
    template <typename P> P get() const
    {
        const P* p = std::get_if<P>(&m_value);
        return p ? *p : nullptr;
    }

    std::uint16_t m_vt = VT_EMPTY;
    Storage m_value;
};

} // namespace com
