#pragma once
// Whether the build runs under the address sanitizer, which reserves terabytes of address space
// and ends the process on an allocation it cannot make instead of throwing std::bad_alloc: a test
// that provokes running out of memory skips itself there and says so.

namespace testing_support {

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

} // namespace testing_support
