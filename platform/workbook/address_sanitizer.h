#pragma once

namespace dravik {

// Whether this build runs under the address sanitizer, whose runtime needs room (address space,
// system calls) that the workbook reader's confinement would otherwise take away.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace dravik
