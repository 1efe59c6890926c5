#pragma once

#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/com/variant.h"

// Turning one dispatch argument into the type a member declares.
//
// In-parameters convert the way VariantChangeType does between the kinds the interfaces use: I2, I4
// and R8 into each other (a real rounds half to even; a value out of the target's range gives
// DISP_E_OVERFLOW), a by-reference argument is read through. Text and numbers do not turn into each
// other, and an empty argument is no value: both give DISP_E_TYPEMISMATCH, since a caller passing the
// wrong kind has a fault that guessing would hide.
//
// Out-parameters need a by-reference variant of exactly the declared type (DISP_E_TYPEMISMATCH
// otherwise) whose pointer is set (E_POINTER otherwise), so a member can always write through it.
namespace ombrix::dispatch {

com::HRESULT toI2(const com::Variant& arg, std::int16_t& out);
com::HRESULT toI4(const com::Variant& arg, std::int32_t& out);
com::HRESULT toR8(const com::Variant& arg, double& out);
com::HRESULT toBstr(const com::Variant& arg, com::BSTR& out);

// A VARIANT passed by value: the argument itself, or what a VT_BYREF|VT_VARIANT argument points at.
// nullptr for a by-reference argument without target.
com::Variant* inputVariant(com::Variant& arg);
// An input array passed by value belongs to the callee once the call is made: its data go, the
// caller's variant keeps its type and an empty array. Anything but an array is left alone.
void releaseInputArray(com::Variant& arg);

com::HRESULT outTarget(const com::Variant& arg, com::Variant*& out);
com::HRESULT outTarget(const com::Variant& arg, com::BSTR*& out);
com::HRESULT outTarget(const com::Variant& arg, std::int32_t*& out);
com::HRESULT outTarget(const com::Variant& arg, std::int16_t*& out);

} // namespace ombrix::dispatch
