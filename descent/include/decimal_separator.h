// The decimal separator that levels are read with and report numbers are
// written with: a small value, made and checked once by the front end that
// knows where the setting comes from (a locale, an option, the system's
// regional settings), then passed to every reader and writer that needs it.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace descent {

// What a separator must be, as a front end tells a user who gave a bad one.
inline constexpr std::string_view kDecimalSeparatorRule =
    "the decimal separator must be one character other than a digit, \"+\", "
    "\"-\", \"E\", \"e\", \"$\", the blank or a control character";

class DecimalSeparator {
 public:
  // The point, ".".
  constexpr DecimalSeparator() = default;

  // The separator `text`, when it is exactly one well-formed UTF-8 character
  // that cannot be mistaken for a part of a number: not an ASCII digit, "+",
  // "-", "E", "e", "$", the blank, nor a control character (below U+0020,
  // U+007F, U+0080 to U+009F). Otherwise nothing (kDecimalSeparatorRule says
  // why to a user).
  //   FromText(",") -> ",";  FromText("\u066B") -> "\u066B" (two bytes)
  //   FromText(""), FromText(".."), FromText("E"), FromText("\xC3") -> nothing
  static std::optional<DecimalSeparator> FromText(std::string_view text);

  // The separator as UTF-8, one to four bytes.
  constexpr std::string_view Text() const { return {bytes_.data(), size_}; }

  friend constexpr bool operator==(const DecimalSeparator& a, const DecimalSeparator& b) {
    return a.Text() == b.Text();
  }

 private:
  std::array<char, 4> bytes_{'.'};
  std::size_t size_ = 1;
};

}  // namespace descent
