// float80_vectors: checks the portable extended type against an x87 unit.
//
//   float80_vectors check COUNT [SEED]     x87 only: COUNT cases of each kind,
//                                          computed by Float80 and by long double
//   float80_vectors generate COUNT [SEED]  x87 only: the same cases as test
//                                          vectors with the hardware's results
//   float80_vectors replay FILE            reads vectors from FILE and checks
//                                          them here
//
// The cases are built to hit the hard ones: random bit patterns; results
// within a few units of a rounding tie, the operands solved for; results near
// overflow and underflow and subnormal ties; equal and opposite operands;
// integers; every power of ten; and the level reader and the whole
// calculation on generated inputs. A vector is one line:
//   operation operands... = result
// with extended values as 20 hex digits (sign and exponent, significand).
// Exit status: 0 when every case agrees, 1 on a mismatch, 2 on wrong usage,
// 77 for check or generate where long double is not the x87 format.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "descent_calculation.h"
#include "extended.h"
#include "failures.h"
#include "field_reading.h"
#include "float80.h"
#include "generic_calculation.h"

namespace {

using descent::DecimalSeparator;
using descent::Failure;
using descent::TDescentResult;
using descent::extended::Float80;

// ---------------------------------------------------------------------------
// Cases and their results as text.

struct Case {
  std::string operation;
  std::vector<std::string> operands;
};

std::string Hex(Float80 x) {
  char text[24];
  std::snprintf(text, sizeof text, "%04x%016" PRIx64, x.SignExponent(), x.Significand());
  return text;
}

std::string Hex64(std::uint64_t x) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, x);
  return text;
}

std::uint64_t DoubleBits(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double DoubleFromBits(std::uint64_t bits) {
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

bool ParseHex64(std::string_view text, std::uint64_t& value) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseFloat80(std::string_view text, Float80& value) {
  std::uint64_t sign_exponent = 0;
  std::uint64_t significand = 0;
  if (text.size() != 20 || !ParseHex64(text.substr(0, 4), sign_exponent) ||
      !ParseHex64(text.substr(4), significand)) {
    return false;
  }
  value = Float80::FromBits(static_cast<std::uint16_t>(sign_exponent), significand);
  return true;
}

bool ParseInt64(std::string_view text, std::int64_t& value) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// A result: NaN as "nan" whatever its payload.
std::string Result(Float80 x) { return x.IsNaN() ? "nan" : Hex(x); }

std::string Result(double x) { return x != x ? "nan" : Hex64(DoubleBits(x)); }

std::string FailureResult(Failure failure) {
  return "failure" + std::to_string(static_cast<int>(failure));
}

template <typename T>
std::string CompareResult(T a, T b) {
  std::string flags;
  for (bool flag : {a<b, a <= b, a == b, a != b, a> b, a >= b}) flags += flag ? '1' : '0';
  return flags;
}

std::string CalculationResult(Failure failure, const TDescentResult& r) {
  if (failure != Failure::kNone) return FailureResult(failure);
  return std::to_string(r.MeanTrueAirspeed) + " " + std::to_string(r.Minutes) + " " +
         std::to_string(r.Seconds) + " " + std::to_string(r.DistanceKm);
}

// What Float80 and the library running here give for a case; empty when the
// case cannot be read.
std::string Compute(const Case& c) {
  const auto& o = c.operands;
  const auto arity = [&](std::size_t n) { return o.size() == n; };
  Float80 a;
  Float80 b;
  std::int64_t n = 0;
  std::uint64_t bits = 0;
  if (c.operation == "add" || c.operation == "sub" || c.operation == "mul" ||
      c.operation == "div" || c.operation == "compare") {
    if (!arity(2) || !ParseFloat80(o[0], a) || !ParseFloat80(o[1], b)) return {};
    if (c.operation == "add") return Result(a + b);
    if (c.operation == "sub") return Result(a - b);
    if (c.operation == "mul") return Result(a * b);
    if (c.operation == "div") return Result(a / b);
    return CompareResult(a, b);
  }
  if (c.operation == "sqrt" || c.operation == "todouble" || c.operation == "roundint64") {
    if (!arity(1) || !ParseFloat80(o[0], a)) return {};
    if (c.operation == "sqrt") return Result(Sqrt(a));
    if (c.operation == "todouble") return Result(a.ToDouble());
    std::int64_t rounded = 0;
    return a.RoundToInt64(rounded) ? std::to_string(rounded) : "fail";
  }
  if (c.operation == "fromdouble") {
    if (!arity(1) || !ParseHex64(o[0], bits)) return {};
    return Result(Float80(DoubleFromBits(bits)));
  }
  if (c.operation == "fromint64") {
    if (!arity(1) || !ParseInt64(o[0], n)) return {};
    return Result(Float80(n));
  }
  if (c.operation == "pow10") {
    if (!arity(1) || !ParseInt64(o[0], n) || n < 0 || n > 4932) return {};
    return Result(descent::extended::PowerOfTenFloat80(static_cast<int>(n)));
  }
  if (c.operation == "scale") {
    if (!arity(2) || !ParseFloat80(o[0], a) || !ParseInt64(o[1], n)) return {};
    const Failure failure = descent::extended::ScaleByPowerOfTen(a, n);
    return failure != Failure::kNone ? FailureResult(failure) : Result(a);
  }
  if (c.operation == "level") {
    if (!arity(2)) return {};
    const std::optional<DecimalSeparator> separator = DecimalSeparator::FromText(o[0]);
    if (!separator) return {};
    double level = 0;
    const Failure failure = descent::TryReadLevel(o[1], *separator, level);
    return failure != Failure::kNone ? FailureResult(failure) : Result(level);
  }
  if (c.operation == "calc") {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::int64_t vertical = 0;
    std::int64_t indicated = 0;
    if (!arity(4) || !ParseHex64(o[0], start) || !ParseHex64(o[1], end) ||
        !ParseInt64(o[2], vertical) || !ParseInt64(o[3], indicated)) {
      return {};
    }
    TDescentResult result;
    const Failure failure = descent::TryCalculateDescent(
        DoubleFromBits(start), DoubleFromBits(end), static_cast<std::int32_t>(vertical),
        static_cast<std::int32_t>(indicated), result);
    return CalculationResult(failure, result);
  }
  return {};
}

std::string CaseText(const Case& c) {
  std::string text = c.operation;
  for (const std::string& operand : c.operands) text += " " + operand;
  return text;
}

// Counts per operation, and the first few mismatches in full.
class Tally {
 public:
  void Add(const std::string& operation, const std::string& text,
           const std::string& expected, const std::string& actual) {
    ++checked_[operation];
    if (expected == actual) return;
    if (++mismatches_ <= 20) {
      std::printf("MISMATCH %s: expected %s, got %s\n", text.c_str(), expected.c_str(),
                  actual.c_str());
    }
  }
  int Report() const {
    std::uint64_t total = 0;
    for (const auto& [operation, count] : checked_) {
      std::printf("%-12s %14" PRIu64 "\n", operation.c_str(), count);
      total += count;
    }
    std::printf("%" PRIu64 " cases checked, %" PRIu64 " mismatches\n", total,
                mismatches_);
    return mismatches_ == 0 && total > 0 ? 0 : 1;
  }

 private:
  std::map<std::string, std::uint64_t> checked_;
  std::uint64_t mismatches_ = 0;
};

int Replay(std::istream& in) {
  Tally tally;
  std::string line;
  std::uint64_t line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    const std::size_t equals = line.find(" = ");
    Case c;
    std::string_view rest = std::string_view(line).substr(0, equals);
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      const std::string_view token = rest.substr(0, space);
      if (c.operation.empty()) {
        c.operation = token;
      } else {
        c.operands.emplace_back(token);
      }
      rest =
          space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    const std::string actual = equals == std::string::npos ? std::string() : Compute(c);
    if (actual.empty()) {
      std::printf("line %" PRIu64 ": not a vector: %s\n", line_number, line.c_str());
      return 1;
    }
    tally.Add(c.operation, CaseText(c), line.substr(equals + 3), actual);
  }
  return tally.Report();
}

// ---------------------------------------------------------------------------
// The cases and the hardware's results, where long double is the x87 format.

#if DESCENT_X87_LONG_DOUBLE

using descent::extended::ToFloat80;
using descent::extended::ToLongDouble;
__extension__ using U128 = unsigned __int128;

constexpr int kBias = Float80::kExponentBias;
constexpr int kMinExponent = 1 - kBias;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  // Uniform in [low, high].
  std::int64_t Uniform(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random_);
  }
  bool OneIn(int n) { return Uniform(1, n) == 1; }
  bool Coin() { return (Bits() & 1) != 0; }
  // A small offset from a tie: mostly within a few units, sometimes further.
  std::int64_t Offset() {
    if (OneIn(8)) return Uniform(-1000000, 1000000);
    return Uniform(-3, 3);
  }

 private:
  std::mt19937_64 random_;
};

// The value significand * 2^(exponent - 63), the significand's top bit set,
// rounded by Float80 if it lies below the normal range (the callers make
// subnormals only where they are exact or meant to round).
Float80 Make(bool negative, int exponent, std::uint64_t significand) {
  const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
  if (exponent > kBias) return Float80::Infinity(negative);
  if (exponent >= kMinExponent) {
    return Float80::FromBits(static_cast<std::uint16_t>(sign | (exponent + kBias)),
                             significand);
  }
  const int shift = kMinExponent - exponent;
  const std::uint64_t kept = shift >= 64 ? 0 : significand >> shift;
  return Float80::FromBits(sign, kept);
}

// Any value of the format: all exponents, subnormals, the special values.
Float80 RandomValue(Generator& g) {
  const bool negative = g.Coin();
  const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
  switch (g.Uniform(0, 19)) {
    case 0:
      return Float80::FromBits(sign, 0);
    case 1:
      return g.Coin() ? Float80::Infinity(negative) : Float80::NaN();
    case 2:
      // Subnormal, of any size.
      return Float80::FromBits(sign, (g.Bits() >> 1) >> g.Uniform(0, 62));
    case 3:
      // The largest and the least normal, and around them.
      return g.Coin() ? Float80::FromBits(static_cast<std::uint16_t>(sign | 0x7FFE),
                                          ~std::uint64_t{0} - (g.Bits() & 7))
                      : Float80::FromBits(static_cast<std::uint16_t>(sign | 1),
                                          kTop | (g.Bits() & 7));
    default:
      return Float80::FromBits(static_cast<std::uint16_t>(sign | g.Uniform(1, 0x7FFE)),
                               kTop | g.Bits());
  }
}

// A finite normal value with its exponent in [low, high].
Float80 RandomNormal(Generator& g, int low, int high) {
  return Make(g.Coin(), static_cast<int>(g.Uniform(low, high)), kTop | g.Bits());
}

// The inverse of an odd number modulo 2^64, by Newton's iteration.
std::uint64_t InverseModulo2To64(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // right in the lowest 3 bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}

std::uint64_t MultiplyModulo(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  return static_cast<std::uint64_t>(static_cast<U128>(a) * b % m);
}

int BitLength(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

std::uint64_t LowBits(int count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Binary cases for add and sub: magnitudes chosen for the sum or the
// difference, the sign of b flipped for sub so that both see the same.
struct Pair {
  Float80 a;
  Float80 b;
};

// a + b within a few units of a tie: b's bits below a's last one are solved
// for, also where the sum carries or the difference loses its top bit.
Pair AdditionNearTie(Generator& g) {
  const bool same_sign = g.Coin();
  const int distance = static_cast<int>(g.Uniform(1, 62));  // a's exponent less b's
  std::uint64_t a = kTop | g.Bits();
  std::uint64_t b = kTop | g.Bits();
  const std::int64_t offset = g.Offset();
  int dropped = distance;  // bits of the exact result below the kept 64
  if (same_sign && g.Coin()) {
    a |= ~LowBits(63 - distance);  // carries: one bit more is dropped
    dropped = distance + 1;
  } else if (!same_sign && g.Coin() && distance >= 2) {
    a = kTop | (g.Bits() & LowBits(62 - distance));  // loses its top bit: one less
    dropped = distance - 1;
  }
  // The dropped bits of the exact result, as b's low bits must make them.
  const std::uint64_t target =
      (std::uint64_t{1} << (dropped - 1)) + static_cast<std::uint64_t>(offset);
  std::uint64_t low = 0;
  if (same_sign) {
    // sum = a * 2^distance + b: its low `dropped` bits are b's plus, when
    // one more is dropped, a's last bit at the top.
    low = target - (dropped > distance ? (a & 1) << distance : 0);
  } else {
    low = 0 - target;  // difference = a * 2^distance - b
  }
  b = (b & ~LowBits(dropped)) | (low & LowBits(dropped)) | kTop;
  const int exponent = static_cast<int>(g.Uniform(kMinExponent + 70, kBias - 1));
  const bool negative = g.Coin();
  return {Make(negative, exponent, a),
          Make(same_sign ? negative : !negative, exponent - distance, b)};
}

// a + b where b falls wholly below a's last bit: the sticky bit decides,
// with b at, just above or just below half a unit of a, and a a power of
// two whose difference has a finer unit.
Pair AdditionSticky(Generator& g) {
  const std::uint64_t kA[] = {kTop, kTop + 1, ~std::uint64_t{0}, kTop | g.Bits()};
  const std::uint64_t kB[] = {kTop, kTop + 1, ~std::uint64_t{0}, kTop | g.Bits()};
  const std::uint64_t a = kA[g.Uniform(0, 3)];
  const std::uint64_t b = kB[g.Uniform(0, 3)];
  const int distance = static_cast<int>(g.Uniform(62, 68));
  const int exponent = static_cast<int>(g.Uniform(kMinExponent + 70, kBias));
  const bool negative = g.Coin();
  return {Make(negative, exponent, a), Make(g.Coin(), exponent - distance, b)};
}

// Operands whose exponents lie close together, anywhere in the range,
// subnormals included: alignment, carries and cancellation.
Pair CloseExponents(Generator& g) {
  const int center = static_cast<int>(g.Uniform(kMinExponent - 60, kBias));
  const auto near = [&] {
    const int exponent = center + static_cast<int>(g.Uniform(-70, 3));
    std::uint64_t significand = kTop | g.Bits();
    if (g.OneIn(4)) significand &= ~LowBits(static_cast<int>(g.Uniform(1, 63)));
    return Make(g.Coin(), std::min(exponent, kBias), significand);
  };
  return {near(), near()};
}

// Equal and opposite operands, and operands one unit apart.
Pair EqualOrOpposite(Generator& g) {
  Float80 a = RandomValue(g);
  if (a.IsNaN()) a = Float80(1.0);
  std::uint64_t significand = a.Significand();
  // One unit up or down, where that stays a value of the same kind.
  if (g.Coin() && significand != ~std::uint64_t{0} && significand != kTop &&
      significand != kTop - 1 && significand != 0) {
    significand += g.Coin() ? 1 : static_cast<std::uint64_t>(-1);
  }
  Float80 b = Float80::FromBits(a.SignExponent(), significand);
  if (g.Coin()) b = -b;
  return g.Coin() ? Pair{a, b} : Pair{b, a};
}

// Whole numbers, from small ones to the 64-bit limits, and the short
// decimals the calculation works with.
Float80 RandomInteger(Generator& g) {
  switch (g.Uniform(0, 3)) {
    case 0:
      return Float80(static_cast<std::int32_t>(g.Uniform(-1000, 1000)));
    case 1:
      return Float80(static_cast<std::int64_t>(g.Bits()) >> g.Uniform(0, 63));
    case 2:
      return Float80(static_cast<double>(g.Uniform(-1000000, 1000000)) / 1000);
    default:
      return Float80(g.Bits() >> g.Uniform(0, 63));
  }
}

// a * b within a few units of a tie, also where the product is subnormal:
// b has `width` significant bits, and a's low bits are solved so that the
// product's dropped bits are half a unit plus a small offset.
Pair ProductNearTie(Generator& g, bool subnormal) {
  for (;;) {
    const int width = static_cast<int>(g.Uniform(1, 64));
    const int max_shift = subnormal ? 64 - width : 0;
    if (subnormal && max_shift < 1) continue;
    const int shift = subnormal ? static_cast<int>(g.Uniform(1, max_shift)) : 0;
    const std::uint64_t b = (g.Bits() | 1 | (std::uint64_t{1} << (width - 1))) &
                            LowBits(width);  // odd, `width` bits
    const std::int64_t offset = g.Offset();
    // The product has width + 63 or width + 64 bits; guess, then check.
    const int length = width + 63 + static_cast<int>(g.Uniform(0, 1));
    const int dropped = length - 64 + shift;
    if (dropped < 1 || dropped > 63) continue;
    const std::uint64_t target =
        (std::uint64_t{1} << (dropped - 1)) + static_cast<std::uint64_t>(offset);
    const std::uint64_t low = target * InverseModulo2To64(b);
    const std::uint64_t a =
        (g.Bits() & ~LowBits(dropped)) | (low & LowBits(dropped)) | kTop;
    const U128 product = static_cast<U128>(a) * b;
    if (BitLength(product) != length) continue;
    // The product's top bit is to lie at exponent result_exponent.
    const int result_exponent = subnormal
                                    ? kMinExponent - shift
                                    : static_cast<int>(g.Uniform(kMinExponent, kBias));
    // a = a * 2^(ea - 63), b's value = b * 2^(eb - width + 1): the product's
    // top bit lies at ea + eb + (length - 64 - width + 1).
    const int length_exponent = length - 64 - width + 1;
    const int lowest = std::max(kMinExponent, result_exponent - length_exponent - kBias);
    const int highest = std::min(kBias, result_exponent - length_exponent - kMinExponent);
    if (lowest > highest) continue;
    const int ea = static_cast<int>(g.Uniform(lowest, highest));
    const int eb = result_exponent - length_exponent - ea;
    return {Make(g.Coin(), ea, a), Make(g.Coin(), eb, b << (64 - width))};
  }
}

// Products that reach the top of the range: random significands at the
// largest exponents, and (2^65 - 1) = 253921 * 145295143558111, a tie that
// rounds up to the next power of two and there overflows.
Pair ProductNearOverflow(Generator& g) {
  if (g.Coin()) {
    const int ea = static_cast<int>(g.Uniform(0, kBias));
    const int eb = kBias - ea - static_cast<int>(g.Uniform(0, 2));
    return {RandomNormal(g, ea, ea), RandomNormal(g, eb, eb)};
  }
  const std::uint64_t a = std::uint64_t{253921}
                          << std::countl_zero(std::uint64_t{253921});
  const std::uint64_t b = std::uint64_t{145295143558111}
                          << std::countl_zero(std::uint64_t{145295143558111});
  const int ea = static_cast<int>(g.Uniform(0, kBias));
  const int eb = kBias - ea - 1 - static_cast<int>(g.Uniform(0, 1));
  return {Make(g.Coin(), ea, a), Make(g.Coin(), eb, b)};
}

// a / b within a few units of a tie, or of an exact quotient, also where the
// quotient is subnormal: with b odd, a is solved from
//   a * 2^k = b * m + r
// for a small r, so that the quotient lies r / b units from the midpoint
// (m odd) or from a representable value (m even).
Pair QuotientNearTie(Generator& g, bool subnormal) {
  for (;;) {
    const std::uint64_t b = kTop | g.Bits() | 1;
    const bool a_below_b = g.Coin();
    const int shift = subnormal ? static_cast<int>(g.Uniform(1, 62)) : 0;
    // The quotient's kept bits: a * 2^64 / b (a < b) or a * 2^63 / b.
    const int k = (a_below_b ? 65 : 64) - shift;
    const std::int64_t offset = g.Offset();
    // a = r / 2^k modulo b.
    const std::uint64_t half_inverse = (b >> 1) + 1;  // the inverse of 2 modulo b
    std::uint64_t inverse = 1;
    for (int i = 0; i < k; ++i) inverse = MultiplyModulo(inverse, half_inverse, b);
    const std::uint64_t r = offset >= 0 ? static_cast<std::uint64_t>(offset) % b
                                        : b - static_cast<std::uint64_t>(-offset) % b;
    std::uint64_t a = MultiplyModulo(r, inverse, b);
    if (!a_below_b) {
      if (a > ~std::uint64_t{0} - b) continue;
      a += b;  // a in [b, 2^64)
    }
    if (a < kTop || (a_below_b && a >= b)) continue;
    const int quotient_exponent = subnormal
                                      ? kMinExponent - shift
                                      : static_cast<int>(g.Uniform(kMinExponent, kBias));
    // The quotient's top bit lies at ea - eb - (a < b).
    const int difference = quotient_exponent + (a_below_b ? 1 : 0);
    const int lowest = std::max(kMinExponent, kMinExponent + difference);
    const int highest = std::min(kBias, kBias + difference);
    if (lowest > highest) continue;
    const int ea = static_cast<int>(g.Uniform(lowest, highest));
    return {Make(g.Coin(), ea, a), Make(g.Coin(), ea - difference, b)};
  }
}

Pair QuotientNearOverflow(Generator& g) {
  const int ea = static_cast<int>(g.Uniform(0, kBias));
  const int eb = ea - kBias + static_cast<int>(g.Uniform(-1, 1));
  return {RandomNormal(g, ea, ea), RandomNormal(g, eb, eb)};
}

// sqrt(x) within a few units of a tie: with x's significand times 2^64 (or
// 2^63) as n, n = r^2 + r + t for a small even t, so that the root lies
// about (t - 1/4) / 2r from r + 1/2. r solves r^2 + r + t = 0 modulo 2^64
// (or 2^63), lifted bit by bit (Hensel).
Float80 RootNearTie(Generator& g) {
  for (;;) {
    const bool odd = g.Coin();
    const int modulus_bits = odd ? 64 : 63;
    const std::int64_t t = 2 * g.Uniform(-2, 2);
    std::uint64_t r = g.Coin() ? 1 : 0;
    for (int bit = 1; bit < modulus_bits; ++bit) {
      const std::uint64_t f = r * r + r + static_cast<std::uint64_t>(t);
      if ((f >> bit) & 1) r += std::uint64_t{1} << bit;
    }
    // The other root modulo 2^bits is -1 - r; and above the modulus any
    // top bit may be set.
    if (g.Coin()) r = ~r;
    if (!odd) r = (r & LowBits(63)) | (g.Coin() ? kTop : 0);
    if (r < kTop) continue;
    const U128 square = static_cast<U128>(r) * r + r;
    const U128 n = t >= 0 ? square + static_cast<std::uint64_t>(t)
                          : square - static_cast<std::uint64_t>(-t);
    const int length = BitLength(n);
    if (length != (odd ? 128 : 127)) continue;
    const auto significand = static_cast<std::uint64_t>(n >> (odd ? 64 : 63));
    int exponent = static_cast<int>(g.Uniform(kMinExponent, kBias));
    if (((exponent & 1) != 0) != odd) exponent += exponent < kBias ? 1 : -1;
    return Make(false, exponent, significand);
  }
}

// ToDouble near its ties: the 11 dropped bits (more below the double's
// normal range) half a unit plus a small offset; and the values around the
// double's largest and least.
Float80 DoubleNearTie(Generator& g) {
  int exponent = 0;
  switch (g.Uniform(0, 3)) {
    case 0:
      exponent = static_cast<int>(g.Uniform(-1022, 1023));
      break;
    case 1:
      exponent = 1023;
      break;
    case 2:
      exponent = static_cast<int>(g.Uniform(-1022 - 53, -1023));
      break;
    default:
      exponent = static_cast<int>(g.Uniform(-1022 - 66, -1022 - 50));
      break;
  }
  const int dropped = 11 + (exponent < -1022 ? -1022 - exponent : 0);
  std::uint64_t significand = kTop | g.Bits();
  if (exponent == 1023 && g.Coin()) significand |= ~LowBits(dropped);  // all ones kept
  if (dropped <= 63) {
    const std::uint64_t target =
        (std::uint64_t{1} << (dropped - 1)) + static_cast<std::uint64_t>(g.Offset());
    significand = (significand & ~LowBits(dropped)) | (target & LowBits(dropped)) | kTop;
  }
  return Make(g.Coin(), exponent, significand);
}

// Rounding to int64 near halves and near the ends of the range.
Float80 IntegerNearTie(Generator& g) {
  const int exponent = static_cast<int>(g.Uniform(-3, 64));
  std::uint64_t significand = kTop | g.Bits();
  const int fraction_bits = 63 - exponent;
  if (fraction_bits >= 1 && fraction_bits <= 63) {
    const std::uint64_t target = (std::uint64_t{1} << (fraction_bits - 1)) +
                                 static_cast<std::uint64_t>(g.Uniform(-2, 2));
    significand = (significand & ~LowBits(fraction_bits)) |
                  (target & LowBits(fraction_bits)) | kTop;
  }
  if (exponent >= 61 && g.Coin()) significand |= 0xFFFFFFFFFFFF0000u;
  if (exponent == 63 && g.Coin())
    significand = kTop + static_cast<std::uint64_t>(g.Uniform(0, 2));
  return Make(g.Coin(), exponent, significand);
}

// A level's text: digits, maybe a separator, maybe an exponent, in the
// forms the reader accepts and some it refuses.
std::string RandomLevelText(Generator& g, char separator) {
  std::string text;
  if (g.OneIn(4)) text += g.Coin() ? '-' : '+';
  const int digits = static_cast<int>(g.OneIn(4) ? g.Uniform(1, 45) : g.Uniform(1, 8));
  const int point = static_cast<int>(g.Uniform(-1, digits));
  for (int i = 0; i < digits; ++i) {
    if (i == point) text += separator;
    text += static_cast<char>('0' + g.Uniform(0, 9));
  }
  if (g.OneIn(3)) {
    text += g.Coin() ? 'e' : 'E';
    if (g.Coin()) text += g.Coin() ? '-' : '+';
    text += std::to_string(g.OneIn(4) ? g.Uniform(0, 5000) : g.Uniform(0, 400));
  }
  if (g.OneIn(50)) text += 'x';
  return text;
}

double RandomLevel(Generator& g) {
  static constexpr double kLevels[] = {
      14100, 13100, 12100, 11600, 11100, 10600, 10100, 9600, 9100, 8600, 8100, 7800,
      7500,  7200,  6900,  6600,  6300,  6000,  5700,  5400, 5100, 4800, 4500, 4200,
      3900,  3600,  3300,  3000,  2700,  2400,  2100,  1800, 1500, 1200, 900};
  switch (g.Uniform(0, 4)) {
    case 0:
    case 1:
      return kLevels[g.Uniform(0, 34)];
    case 2:
      return static_cast<double>(g.Uniform(-20000, 20000));
    case 3:
      return static_cast<double>(g.Uniform(-2000000, 2000000)) / 100;
    default: {
      // Any finite double of a moderate or extreme size.
      const std::uint64_t exponent = static_cast<std::uint64_t>(g.Uniform(0, 2046));
      return DoubleFromBits((g.Bits() & 0x800FFFFFFFFFFFFFu) | exponent << 52);
    }
  }
}

std::int32_t RandomSpeed(Generator& g, bool vertical) {
  switch (g.Uniform(0, 5)) {
    case 0:
      return static_cast<std::int32_t>(g.Bits());
    case 1:
      return 0;
    default:
      return static_cast<std::int32_t>(vertical ? g.Uniform(-60, 60)
                                                : g.Uniform(-50, 1200));
  }
}

// The reference for scaling: the hardware multiplying or dividing by the
// power of ten that the C library reads from "1e<k>" (strtold: mingw-w64's
// from_chars reads a long double only to a double's precision).
long double PowerOfTenFromText(int k) {
  return std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
}

Failure ScaleReference(long double& value, std::int64_t k) {
  if (value == 0) return Failure::kNone;
  if (k > 0) {
    if (k > 4932) return Failure::kInvalidFloat;
    value *= PowerOfTenFromText(static_cast<int>(k));
    if (std::isinf(value)) return Failure::kInvalidFloat;
  } else if (k < 0) {
    while (k < -4932) {
      value /= PowerOfTenFromText(4932);
      k += 4932;
      if (value == 0) return Failure::kNone;
    }
    value /= PowerOfTenFromText(static_cast<int>(-k));
  }
  return Failure::kNone;
}

// The hardware's result for a case that Compute reads the same way.
std::string Expected(const Case& c, const std::vector<Float80>& values, double start,
                     double end) {
  const auto hw = [&](std::size_t i) { return ToLongDouble(values[i]); };
  const auto result = [](long double x) { return Result(ToFloat80(x)); };
  const std::string& op = c.operation;
  if (op == "add") return result(hw(0) + hw(1));
  if (op == "sub") return result(hw(0) - hw(1));
  if (op == "mul") return result(hw(0) * hw(1));
  if (op == "div") return result(hw(0) / hw(1));
  if (op == "compare") return CompareResult(hw(0), hw(1));
  if (op == "sqrt") return result(std::sqrt(hw(0)));
  if (op == "todouble") return Result(static_cast<double>(hw(0)));
  if (op == "roundint64") {
    std::int64_t rounded = 0;
    return descent::extended::RoundHalfEven(hw(0), rounded) == Failure::kNone
               ? std::to_string(rounded)
               : "fail";
  }
  std::int64_t n = 0;
  std::uint64_t bits = 0;
  if (op == "fromdouble" && ParseHex64(c.operands[0], bits)) {
    return result(static_cast<long double>(DoubleFromBits(bits)));
  }
  if (op == "fromint64" && ParseInt64(c.operands[0], n)) {
    return result(static_cast<long double>(n));
  }
  if (op == "pow10" && ParseInt64(c.operands[0], n)) {
    return result(PowerOfTenFromText(static_cast<int>(n)));
  }
  if (op == "scale" && ParseInt64(c.operands[1], n)) {
    long double value = hw(0);
    const Failure failure = ScaleReference(value, n);
    return failure != Failure::kNone ? FailureResult(failure) : result(value);
  }
  if (op == "level") {
    double level = 0;
    const Failure failure = descent::TryReadLevelIn<long double>(
        c.operands[1], *DecimalSeparator::FromText(c.operands[0]), level);
    return failure != Failure::kNone ? FailureResult(failure) : Result(level);
  }
  if (op == "calc" && ParseInt64(c.operands[2], n)) {
    std::int64_t indicated = 0;
    ParseInt64(c.operands[3], indicated);
    TDescentResult r;
    const Failure failure = descent::TryCalculateDescentIn<long double>(
        start, end, static_cast<std::int32_t>(n), static_cast<std::int32_t>(indicated),
        r);
    return CalculationResult(failure, r);
  }
  return "?";
}

// What Float80 gives in this process, for `check`: the level reader and the
// calculation in Float80 whatever the library's own type.
std::string ComputeInFloat80(const Case& c, double start, double end) {
  if (c.operation == "level") {
    double level = 0;
    const Failure failure = descent::TryReadLevelIn<Float80>(
        c.operands[1], *DecimalSeparator::FromText(c.operands[0]), level);
    return failure != Failure::kNone ? FailureResult(failure) : Result(level);
  }
  if (c.operation == "calc") {
    std::int64_t vertical = 0;
    std::int64_t indicated = 0;
    ParseInt64(c.operands[2], vertical);
    ParseInt64(c.operands[3], indicated);
    TDescentResult r;
    const Failure failure = descent::TryCalculateDescentIn<Float80>(
        start, end, static_cast<std::int32_t>(vertical),
        static_cast<std::int32_t>(indicated), r);
    return CalculationResult(failure, r);
  }
  return Compute(c);
}

// Each kind of case: its operation and how its operands are made.
struct Kind {
  const char* operation;
  const char* name;
  int operands;  // extended operands, for the binary and unary operations
  Pair (*make)(Generator&);
};

Pair Unary(Float80 x) { return {x, Float80()}; }

const Kind kKinds[] = {
    {"add", "random", 2,
     [](Generator& g) {
       return Pair{RandomValue(g), RandomValue(g)};
     }},
    {"add", "close", 2, CloseExponents},
    {"add", "tie", 2, AdditionNearTie},
    {"add", "sticky", 2, AdditionSticky},
    {"add", "equal", 2, EqualOrOpposite},
    {"add", "integer", 2,
     [](Generator& g) {
       return Pair{RandomInteger(g), RandomInteger(g)};
     }},
    {"sub", "random", 2,
     [](Generator& g) {
       return Pair{RandomValue(g), RandomValue(g)};
     }},
    {"sub", "close", 2, CloseExponents},
    {"sub", "tie", 2,
     [](Generator& g) {
       const Pair p = AdditionNearTie(g);
       return Pair{p.a, -p.b};
     }},
    {"sub", "sticky", 2,
     [](Generator& g) {
       const Pair p = AdditionSticky(g);
       return Pair{p.a, -p.b};
     }},
    {"sub", "equal", 2, EqualOrOpposite},
    {"sub", "integer", 2,
     [](Generator& g) {
       return Pair{RandomInteger(g), RandomInteger(g)};
     }},
    {"mul", "random", 2,
     [](Generator& g) {
       return Pair{RandomValue(g), RandomValue(g)};
     }},
    {"mul", "tie", 2, [](Generator& g) { return ProductNearTie(g, false); }},
    {"mul", "subnormal-tie", 2, [](Generator& g) { return ProductNearTie(g, true); }},
    {"mul", "overflow", 2, ProductNearOverflow},
    {"mul", "equal", 2, EqualOrOpposite},
    {"mul", "integer", 2,
     [](Generator& g) {
       return Pair{RandomInteger(g), RandomInteger(g)};
     }},
    {"div", "random", 2,
     [](Generator& g) {
       return Pair{RandomValue(g), RandomValue(g)};
     }},
    {"div", "tie", 2, [](Generator& g) { return QuotientNearTie(g, false); }},
    {"div", "subnormal-tie", 2, [](Generator& g) { return QuotientNearTie(g, true); }},
    {"div", "overflow", 2, QuotientNearOverflow},
    {"div", "equal", 2, EqualOrOpposite},
    {"div", "integer", 2,
     [](Generator& g) {
       return Pair{RandomInteger(g), RandomInteger(g)};
     }},
    {"sqrt", "random", 1, [](Generator& g) { return Unary(RandomValue(g)); }},
    {"sqrt", "tie", 1, [](Generator& g) { return Unary(RootNearTie(g)); }},
    {"sqrt", "square", 1,
     [](Generator& g) {
       const Float80 root(static_cast<std::int64_t>(g.Bits() >> g.Uniform(32, 63)));
       return Unary(root * root);
     }},
    {"sqrt", "integer", 1, [](Generator& g) { return Unary(RandomInteger(g)); }},
    {"todouble", "random", 1, [](Generator& g) { return Unary(RandomValue(g)); }},
    {"todouble", "tie", 1, [](Generator& g) { return Unary(DoubleNearTie(g)); }},
    {"roundint64", "random", 1, [](Generator& g) { return Unary(RandomValue(g)); }},
    {"roundint64", "tie", 1, [](Generator& g) { return Unary(IntegerNearTie(g)); }},
    {"compare", "random", 2,
     [](Generator& g) {
       return Pair{RandomValue(g), RandomValue(g)};
     }},
    {"compare", "close", 2, CloseExponents},
    {"compare", "equal", 2, EqualOrOpposite},
    {"fromdouble", "random", 0, nullptr},
    {"fromint64", "random", 0, nullptr},
    {"pow10", "all", 0, nullptr},
    {"scale", "random", 0, nullptr},
    {"level", "random", 0, nullptr},
    {"calc", "random", 0, nullptr},
};

// Makes the `index`th case of a kind: its text and the hardware's result.
// `start` and `end` carry a calculation's levels as doubles.
struct MadeCase {
  Case c;
  std::string expected;
  double start = 0;
  double end = 0;
};

MadeCase MakeCase(const Kind& kind, Generator& g, std::uint64_t index) {
  MadeCase made;
  Case& c = made.c;
  c.operation = kind.operation;
  std::vector<Float80> values;
  if (kind.make != nullptr) {
    const Pair p = kind.make(g);
    values = {p.a, p.b};
    for (int i = 0; i < kind.operands; ++i) {
      c.operands.push_back(Hex(values[static_cast<std::size_t>(i)]));
    }
  } else if (c.operation == "fromdouble") {
    std::uint64_t bits = g.Bits();
    if (g.OneIn(4)) bits &= 0x800FFFFFFFFFFFFFu;  // subnormal
    c.operands.push_back(Hex64(bits));
  } else if (c.operation == "fromint64") {
    c.operands.push_back(
        std::to_string(static_cast<std::int64_t>(g.Bits()) >> g.Uniform(0, 63)));
  } else if (c.operation == "pow10") {
    c.operands.push_back(std::to_string(index % 4933));
  } else if (c.operation == "scale") {
    Float80 value = Float80(g.Bits() >> g.Uniform(0, 63));
    if (g.OneIn(4)) value = RandomNormal(g, -100, 200);
    values = {value};
    c.operands.push_back(Hex(value));
    c.operands.push_back(
        std::to_string(g.OneIn(8) ? g.Uniform(-20000, 20000) : g.Uniform(-5000, 5000)));
  } else if (c.operation == "level") {
    const char separator = g.Coin() ? '.' : ',';
    c.operands.push_back(std::string(1, separator));
    c.operands.push_back(RandomLevelText(g, separator));
  } else if (c.operation == "calc") {
    made.start = RandomLevel(g);
    made.end = RandomLevel(g);
    c.operands = {Hex64(DoubleBits(made.start)), Hex64(DoubleBits(made.end)),
                  std::to_string(RandomSpeed(g, true)),
                  std::to_string(RandomSpeed(g, false))};
  }
  made.expected = Expected(c, values, made.start, made.end);
  return made;
}

int Check(std::uint64_t count, std::uint64_t seed) {
  Generator g(seed);
  Tally tally;
  for (const Kind& kind : kKinds) {
    for (std::uint64_t i = 0; i < count; ++i) {
      const MadeCase made = MakeCase(kind, g, i);
      tally.Add(made.c.operation, CaseText(made.c), made.expected,
                ComputeInFloat80(made.c, made.start, made.end));
    }
  }
  return tally.Report();
}

int Generate(std::uint64_t count, std::uint64_t seed) {
  Generator g(seed);
  std::string out;
  for (const Kind& kind : kKinds) {
    for (std::uint64_t i = 0; i < count; ++i) {
      const MadeCase made = MakeCase(kind, g, i);
      out += CaseText(made.c) + " = " + made.expected + "\n";
      if (out.size() > (1 << 16)) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
      }
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

#endif  // DESCENT_X87_LONG_DOUBLE

int Usage() {
  std::fprintf(stderr,
               "usage: float80_vectors check COUNT [SEED]\n"
               "       float80_vectors generate COUNT [SEED]\n"
               "       float80_vectors replay FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "replay") {
    std::ifstream in{std::string(args[1])};
    if (!in) {
      std::fprintf(stderr, "float80_vectors: cannot read %s\n",
                   std::string(args[1]).c_str());
      return 2;
    }
    return Replay(in);
  }
  if ((args.size() == 2 || args.size() == 3) &&
      (args[0] == "check" || args[0] == "generate")) {
    std::int64_t count = 0;
    std::int64_t seed = 1;
    if (!ParseInt64(args[1], count) || count < 0 ||
        (args.size() == 3 && !ParseInt64(args[2], seed))) {
      return Usage();
    }
#if DESCENT_X87_LONG_DOUBLE
    const auto n = static_cast<std::uint64_t>(count);
    const auto s = static_cast<std::uint64_t>(seed);
    return args[0] == "check" ? Check(n, s) : Generate(n, s);
#else
    std::fprintf(stderr, "float80_vectors: %s needs long double in the x87 format\n",
                 std::string(args[0]).c_str());
    return 77;
#endif
  }
  return Usage();
}
