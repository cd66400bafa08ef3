// The descent: from the four field texts to the mean true airspeed, the
// descent time and the horizontal distance, and the report text the window
// shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "decimal_separator.h"
#include "failures.h"

namespace descent {

// The outcome of one calculation.
struct TDescentResult {
  std::int64_t MeanTrueAirspeed = 0;  // km/h, the mean of the two levels' true airspeeds
  std::int64_t Minutes = 0;           // whole minutes of the descent time, never negative
  std::int64_t Seconds = 0;           // seconds beyond Minutes, 0 to 59
  std::int64_t DistanceKm = 0;        // horizontal distance, km, never negative

  friend bool operator==(const TDescentResult&, const TDescentResult&) = default;
};

// Computes a descent from the start and end levels (m), the vertical speed
// (m/s) and the indicated airspeed (km/h). Intermediate values are 80-bit
// extended; the steps run in this order, so the first failure met is the one
// raised:
//   1. K1, K2 = LevelSpeedFactor(start), LevelSpeedFactor(end)
//   2. P1, P2 = indicated * K1, indicated * K2, each held as a double
//   3. MeanTrueAirspeed = round((P1 + P2) / 2)
//   4. t = (start - end) / vertical seconds; Th = t / 3600 held as a double
//        vertical 0: EZeroDivide when the levels differ, EInvalidOp when equal
//   5. S = round(|t|); Minutes = S div 60, Seconds = S mod 60
//        |t| beyond the signed 64-bit range: EInvalidOp
//   6. SinA = 3.6 * vertical / MeanTrueAirspeed
//        MeanTrueAirspeed 0: EZeroDivide
//      CosA = sqrt(1 - SinA * SinA) held as a double
//        |3.6 * vertical| > |MeanTrueAirspeed|: EInvalidOp
//   7. DistanceKm = round(|MeanTrueAirspeed * CosA * Th|)
// round() goes to the nearest whole number, halves to the even neighbour.
// A climb (start below end) or negative speeds give the magnitudes of the
// mirror-image descent.
//   CalculateDescent(10100, 4200, 10, 500) -> {721, 9, 50, 118}
//   CalculateDescent(6000, 6000, 5, 400) -> {520, 0, 0, 0}
//   CalculateDescent(10100, 4200, 0, 500) -> EZeroDivide
//       "Floating point division by zero"
TDescentResult CalculateDescent(double start_level, double end_level,
                                std::int32_t vertical_speed,
                                std::int32_t indicated_airspeed);

// The report: the time line, an empty line and the distance line, separated
// by lone carriage returns. Numbers are written as AppendGeneralNumber does,
// with `separator` where a number of 16 digits or more has a fraction.
//   DescentReportText({721, 9, 50, 118}, ...) ->
//       "Время снижения  - 9 мин  50 сек\r\rПройденный путь составит  - 118 км"
std::string DescentReportText(const TDescentResult& result, DecimalSeparator separator);

// The whole calculation on the four field texts, untrimmed: ReadLevel on the
// start level, ReadLevel on the end level, ReadSpeed on the indicated
// airspeed, ReadSpeed on the vertical speed, then CalculateDescent and
// DescentReportText, the levels read and the report written with
// `separator`. The first failure ends the call unchanged, so a message quotes
// the first bad field in that order.
//   CalculateDescentReport("10100", "4200", "10", "500", ...) -> the report above
//   CalculateDescentReport("14100", "14100", "0", "0", ...) -> EInvalidOp
//   CalculateDescentReport("abc", "x", "y", "z", ...) -> EConvertError
//       "'abc' is not a valid floating point value"
std::string CalculateDescentReport(std::string_view start_level,
                                   std::string_view end_level,
                                   std::string_view vertical_speed,
                                   std::string_view indicated_airspeed,
                                   DecimalSeparator separator);

// The non-throwing form of CalculateDescent.
Failure TryCalculateDescent(double start_level, double end_level,
                            std::int32_t vertical_speed, std::int32_t indicated_airspeed,
                            TDescentResult& result);

// The outcome of the whole calculation without exceptions: the result, or
// the failure and the field text that a convert error quotes.
struct DescentOutcome {
  Failure failure = Failure::kNone;
  std::string_view failed_text;  // a view of the caller's text, for kInvalid*
  TDescentResult result;
};

// CalculateDescentReport's reading and computation, in the same order,
// without building the report or throwing.
DescentOutcome CalculateDescentOutcome(std::string_view start_level,
                                       std::string_view end_level,
                                       std::string_view vertical_speed,
                                       std::string_view indicated_airspeed,
                                       DecimalSeparator separator);

}  // namespace descent
