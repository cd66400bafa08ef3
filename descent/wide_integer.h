// The two 128-bit integer operations that the extended arithmetic rests on:
// a 64 x 64 -> 128-bit product and a 128 / 64-bit division. Compilers that
// have `unsigned __int128` (GCC and Clang, Emscripten's too) do them in one or
// two instructions; the portable forms serve the others (MSVC) and are tested
// against the built-in type where it exists. Internal to the library.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(DESCENT_NO_INT128)
#define DESCENT_HAS_INT128 1
#else
#define DESCENT_HAS_INT128 0
#endif

namespace descent::extended {

#if DESCENT_HAS_INT128
__extension__ using UInt128 = unsigned __int128;
#endif

// A 128-bit unsigned number as two halves.
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(Wide, Wide) = default;
};

constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;

// a * b from four 32 x 32-bit products.
constexpr Wide MultiplyWidePortable(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & kLow32;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & kLow32;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t high_high = a_high * b_high;
  // At most 3 * (2^32 - 1): no carry is lost.
  const std::uint64_t middle =
      (low_low >> 32) + (low_high & kLow32) + (high_low & kLow32);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kLow32)};
}

// (high * 2^64 + low) / divisor, which fits in 64 bits because high <
// divisor; the remainder goes to `remainder`. Long division in base 2^32 on
// the normalised divisor, each quotient digit estimated from the leading
// digits and corrected at most twice (Knuth's algorithm D).
constexpr std::uint64_t DivideWidePortable(std::uint64_t high, std::uint64_t low,
                                           std::uint64_t divisor,
                                           std::uint64_t& remainder) {
  const int shift = std::countl_zero(divisor);
  divisor <<= shift;
  if (shift != 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
  }
  const std::uint64_t divisor_high = divisor >> 32;
  const std::uint64_t divisor_low = divisor & kLow32;
  const std::uint64_t digits[2] = {low >> 32, low & kLow32};

  std::uint64_t partial = high;  // the running remainder, below divisor
  std::uint64_t quotient = 0;
  for (const std::uint64_t digit : digits) {
    std::uint64_t q = partial / divisor_high;
    std::uint64_t r = partial - q * divisor_high;
    while (q > kLow32 || q * divisor_low > ((r << 32) | digit)) {
      --q;
      r += divisor_high;
      if (r > kLow32) break;
    }
    // Arithmetic modulo 2^64: the true value is below divisor.
    partial = ((partial << 32) | digit) - q * divisor;
    quotient = (quotient << 32) | q;
  }
  remainder = partial >> shift;
  return quotient;
}

inline Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if DESCENT_HAS_INT128
  const UInt128 product = static_cast<UInt128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return MultiplyWidePortable(a, b);
#endif
}

inline std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low,
                                std::uint64_t divisor, std::uint64_t& remainder) {
#if DESCENT_HAS_INT128
  const UInt128 dividend = (static_cast<UInt128>(high) << 64) | low;
  const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
  remainder = low - quotient * divisor;  // modulo 2^64, and below divisor
  return quotient;
#else
  return DivideWidePortable(high, low, divisor, remainder);
#endif
}

}  // namespace descent::extended
