#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "arg_conversion.h"
#include "dispatch_object.h"
#include "dispatch_table.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"

// Binding a typed C++ member function to a row of an interface's member table. The parameter kinds
// are deduced from the member-function pointer, so a row names only the member, its DISPID and name:
//
//     dispatch::member<&Ombrix7::ListReports>(19, "ListReports")
//
// Parameter kinds and what the dispatch argument must be:
//     const com::BSTR&   BSTR in            std::int32_t   int or long in     std::int16_t  short in
//     double             double in          com::Variant   VARIANT in (by value; its array is the callee's)
//     com::Variant*      VARIANT* (out, in or in/out), a VT_BYREF|VT_VARIANT argument
//     com::BSTR*         BSTR* out          std::int32_t*  int* or long* out  std::int16_t* short* out
// The last std::int32_t* is the [out, retval] Retval: it is not among the arguments, starts at 0 and
// goes back in *result as VT_I4 when the member succeeds. LastOut::Plain marks a member whose last
// int* is an ordinary out-parameter.
namespace ombrix::dispatch {

enum class LastOut {
    Retval,
    Plain
};

template <typename> inline constexpr bool kUnsupported = false;

// One parameter's conversion: load() from the dispatch argument, get() for the call, after() once
// the member has run.
template <typename P> struct Arg {
    static_assert(kUnsupported<P>, "a member parameter of a kind the interfaces do not use");
};

template <> struct Arg<const com::BSTR&> {
    com::BSTR value;
    com::HRESULT load(com::Variant& arg) { return toBstr(arg, value); }
    const com::BSTR& get() { return value; }
    void after(com::Variant&) { }
};

template <typename T, com::HRESULT (*Convert)(const com::Variant&, T&)> struct NumberArg {
    T value{};
    com::HRESULT load(com::Variant& arg) { return Convert(arg, value); }
    T get() { return value; }
    void after(com::Variant&) { }
};

template <> struct Arg<std::int32_t> : NumberArg<std::int32_t, &toI4> {
};
template <> struct Arg<std::int16_t> : NumberArg<std::int16_t, &toI2> {
};
template <> struct Arg<double> : NumberArg<double, &toR8> {
};

template <> struct Arg<com::Variant> {
    com::Variant value;
    com::Variant* source = nullptr;
    com::HRESULT load(com::Variant& arg)
    {
        source = inputVariant(arg);
        if (!source)
            return com::E_POINTER;
        value = *source;
        return com::S_OK;
    }
    com::Variant get() { return std::move(value); }
    void after(com::Variant&) { releaseInputArray(*source); }
};

template <typename T> struct OutArg {
    T* value = nullptr;
    com::HRESULT load(com::Variant& arg) { return outTarget(arg, value); }
    T* get() { return value; }
    void after(com::Variant&) { }
};

template <> struct Arg<com::Variant*> : OutArg<com::Variant> {
};
template <> struct Arg<com::BSTR*> : OutArg<com::BSTR> {
};
template <> struct Arg<std::int32_t*> : OutArg<std::int32_t> {
};
template <> struct Arg<std::int16_t*> : OutArg<std::int16_t> {
};

template <typename F> struct Invoker;

template <typename C, typename... P> struct Invoker<com::HRESULT (C::*)(P...)> {
    static_assert(std::is_base_of_v<DispatchObject, C>, "members belong to a dispatch class");

    template <auto Fn, LastOut Last>
    static com::HRESULT call(DispatchObject& self, std::vector<com::Variant>& args, com::Variant* result)
    {
        return callWith<Fn, Last>(static_cast<C&>(self), args, result, std::index_sequence_for<P...>{});
    }

private:
    template <LastOut Last> static constexpr std::size_t argumentCount()
    {
        if constexpr (Last == LastOut::Retval) {
            static_assert(sizeof...(P) > 0, "a member with Retval ends in std::int32_t* Retval");
            static_assert(std::is_same_v<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>, std::int32_t*>,
                "a member with Retval ends in std::int32_t* Retval");
            return sizeof...(P) - 1;
        } else {
            return sizeof...(P);
        }
    }

    template <auto Fn, LastOut Last, std::size_t... I>
    static com::HRESULT callWith(
        C& object, std::vector<com::Variant>& args, com::Variant* result, std::index_sequence<I...>)
    {
        constexpr std::size_t count = argumentCount<Last>();
        if (args.size() != count)
            return com::DISP_E_BADPARAMCOUNT;

        std::tuple<Arg<P>...> params;
        std::int32_t retval = 0;
        com::HRESULT hr = com::S_OK;
        const auto load = [&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
            if (com::failed(hr))
                return;
            if constexpr (K < count)
                hr = std::get<K>(params).load(args[K]);
            else
                std::get<K>(params).value = &retval;
        };
        (load(std::integral_constant<std::size_t, I>{}), ...);
        if (com::failed(hr))
            return hr;

        hr = (object.*Fn)(std::get<I>(params).get()...);

        const auto after = [&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
            if constexpr (K < count)
                std::get<K>(params).after(args[K]);
        };
        (after(std::integral_constant<std::size_t, I>{}), ...);

        if constexpr (Last == LastOut::Retval)
            if (result && com::succeeded(hr))
                *result = com::Variant(retval);
        return hr;
    }
};

// A method row of a member table.
template <auto Fn, LastOut Last = LastOut::Retval> constexpr DispatchEntry member(com::DISPID id, std::string_view name)
{
    return { id, name, CallKind::Method, &Invoker<decltype(Fn)>::template call<Fn, Last> };
}

// A write-only property row: the put takes the one argument, there is no result.
template <auto Fn> constexpr DispatchEntry propertyPut(com::DISPID id, std::string_view name)
{
    return { id, name, CallKind::PropertyPut, &Invoker<decltype(Fn)>::template call<Fn, LastOut::Plain> };
}

} // namespace ombrix::dispatch
