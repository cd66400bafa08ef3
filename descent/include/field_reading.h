// Reading the window's field texts as numbers. Both readers take the text
// exactly as the field holds it, untrimmed. A blank is the space character
// only; a tab or a no-break space is not a blank.
#pragma once

#include <cstdint>
#include <string_view>

#include "decimal_separator.h"
#include "failures.h"

namespace descent {

// Reads a level: a real number, held as a double.
//
// Grammar, in this order and nothing else:
//   blanks*  [+|-]  mantissa  [exponent]  blanks*  end
//   mantissa: digits with at most one decimal separator (`separator`)
//             among them; digits may be missing on either side, but a digit
//             or the separator must be there
//   exponent: E or e, at most one sign, digits; no digits means 0; digits
//             are taken until the exponent reaches 500, and a digit left
//             after that fails
//
// The digits are taken in 80-bit extended precision as value * 10 + digit;
// the decimal exponent (written exponent less the digits after the
// separator) is applied by multiplying or dividing by 10^k held in extended
// precision (exact up to 10^27, correctly rounded above); a "-" negates.
// Whole numbers are read exactly. Any length of text is read, however many
// digits its fraction has.
//
// With "." as the separator:
//   ReadLevel(" 10100 ") -> 10100;  ReadLevel("1.01E4") -> 10100
//   ReadLevel("1E") -> 1;  ReadLevel(".") -> 0;  ReadLevel("1e-400") -> 0
//   ReadLevel("-") -> EConvertError "'-' is not a valid floating point value"
//   ReadLevel("INF"), ReadLevel(""), ReadLevel("1 0") -> EConvertError
//   ReadLevel("1E5000") -> EConvertError (exponent too long or beyond the
//                          extended range)
//   ReadLevel("1e400") -> EOverflow "Floating point overflow" (beyond a double)
double ReadLevel(std::string_view text, DecimalSeparator separator);

// Reads a speed: a signed 32-bit whole number.
//
// Grammar, in this order and nothing else:
//   blanks*  [+|-]  (decimal | hexadecimal)  end
//   decimal: digits, leading zeros allowed, from -2147483648 to 2147483647
//            with the sign applied
//   hexadecimal: "$", "x", "X", "0x" or "0X", then hex digits (either case),
//            at most eight significant; the 32-bit pattern is taken as a
//            signed value, then negated for "-"
//
//   ReadSpeed(" 500") -> 500;  ReadSpeed("007") -> 7
//   ReadSpeed("$1F4") -> 500;  ReadSpeed("0x1F4") -> 500
//   ReadSpeed("$FFFFFFFF") -> -1;  ReadSpeed("-$10") -> -16
//   ReadSpeed("-2147483648") -> -2147483648
//   ReadSpeed("2147483648") -> EConvertError
//       "'2147483648' is not a valid integer value"
//   ReadSpeed("50 "), ReadSpeed("1.0"), ReadSpeed("1e3"), ReadSpeed("")
//       -> EConvertError
std::int32_t ReadSpeed(std::string_view text);

// The same readers without exceptions: kNone and the value, or the failure
// (kInvalidFloat or kOverflow for a level, kInvalidInteger for a speed).
Failure TryReadLevel(std::string_view text, DecimalSeparator separator, double& level);
Failure TryReadSpeed(std::string_view text, std::int32_t& speed);

}  // namespace descent
