#include "general_format.h"

#include <cstddef>

namespace descent {

void AppendGeneralNumber(std::string& out, std::int64_t value,
                         DecimalSeparator decimal_separator) {
  // The magnitude as unsigned, so that the most negative value has one.
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    out += '-';
    magnitude = 0 - magnitude;
  }

  // Decimal digits, most significant first.
  char digits[20];
  int count = 0;
  do {
    digits[19 - count] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++count;
  } while (magnitude != 0);
  const char* first = digits + 20 - count;

  constexpr int kSignificant = 15;
  if (count <= kSignificant) {
    out.append(first, static_cast<std::size_t>(count));
    return;
  }

  // Round half up at the 16th digit, on the exact decimal digits.
  char kept[kSignificant];
  for (int i = 0; i < kSignificant; ++i) kept[i] = first[i];
  int exponent = count - 1;
  if (first[kSignificant] >= '5') {
    int i = kSignificant - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      // All nines: 9.99...E15 became 1E16.
      kept[0] = '1';
      ++exponent;
    }
  }
  int length = kSignificant;
  while (length > 1 && kept[length - 1] == '0') --length;

  out += kept[0];
  if (length > 1) {
    out += decimal_separator.Text();
    out.append(kept + 1, static_cast<std::size_t>(length - 1));
  }
  out += 'E';
  char exponent_digits[4];
  int exponent_count = 0;
  do {
    exponent_digits[exponent_count++] = static_cast<char>('0' + exponent % 10);
    exponent /= 10;
  } while (exponent != 0);
  while (exponent_count > 0) out += exponent_digits[--exponent_count];
}

}  // namespace descent
