#include "descent_calculation.h"

#include "extended.h"
#include "field_reading.h"
#include "general_format.h"
#include "generic_calculation.h"
#include "level_speed_factor.h"

namespace descent {

using extended::Abs;
using extended::HoldAsDouble;
using extended::RoundHalfEven;
using extended::Sqrt;

template <typename T>
Failure TryCalculateDescentIn(double start_level, double end_level,
                              std::int32_t vertical_speed,
                              std::int32_t indicated_airspeed, TDescentResult& result) {
  // Failures are decided by testing the operands before each operation, in
  // the order the steps run, never by the floating-point status flags: the
  // compiler is free to move the operations but not these tests.
  const T factor1(LevelSpeedFactor(start_level));
  const T factor2(LevelSpeedFactor(end_level));

  // The true airspeeds: the product is taken in extended and then held as
  // a double, rounded twice as the extended unit rounds a stored product.
  double true_airspeed1 = 0;
  double true_airspeed2 = 0;
  // Cannot overflow: |2^31 * 1.94| is far inside a double; kept for the order.
  if (Failure f = HoldAsDouble(T(indicated_airspeed) * factor1, true_airspeed1);
      f != Failure::kNone) {
    return f;
  }
  if (Failure f = HoldAsDouble(T(indicated_airspeed) * factor2, true_airspeed2);
      f != Failure::kNone) {
    return f;
  }

  std::int64_t mean_true_airspeed = 0;
  if (Failure f = RoundHalfEven((T(true_airspeed1) + T(true_airspeed2)) / T(2),
                                mean_true_airspeed);
      f != Failure::kNone) {
    return f;
  }

  // The descent time in seconds, and in hours as a double.
  const T height = T(start_level) - T(end_level);
  if (vertical_speed == 0) {
    return height != T(0) ? Failure::kZeroDivide : Failure::kInvalidOp;
  }
  const T seconds = height / T(vertical_speed);
  double hours = 0;
  // Cannot overflow: |start - end| <= 2 * DBL_MAX, and / 3600 brings it below.
  if (Failure f = HoldAsDouble(seconds / T(3600), hours); f != Failure::kNone) return f;

  std::int64_t whole_seconds = 0;
  if (Failure f = RoundHalfEven(Abs(seconds), whole_seconds); f != Failure::kNone) {
    return f;
  }

  // The path's sine is the vertical speed in km/h over the true airspeed.
  // The vertical speed is not zero here, so a zero airspeed is a division
  // of a non-zero value.
  if (mean_true_airspeed == 0) return Failure::kZeroDivide;
  const T sine = extended::kThreePointSix<T> * T(vertical_speed) / T(mean_true_airspeed);
  const T cosine_squared = T(1) - sine * sine;
  if (cosine_squared < T(0)) return Failure::kInvalidOp;
  double cosine = 0;
  // Cannot overflow: the cosine lies between 0 and 1.
  if (Failure f = HoldAsDouble(Sqrt(cosine_squared), cosine); f != Failure::kNone) {
    return f;
  }

  std::int64_t distance = 0;
  if (Failure f =
          RoundHalfEven(Abs(T(mean_true_airspeed) * T(cosine) * T(hours)), distance);
      f != Failure::kNone) {
    return f;
  }

  result.MeanTrueAirspeed = mean_true_airspeed;
  result.Minutes = whole_seconds / 60;
  result.Seconds = whole_seconds % 60;
  result.DistanceKm = distance;
  return Failure::kNone;
}

template Failure TryCalculateDescentIn<extended::Float80>(double, double, std::int32_t,
                                                          std::int32_t, TDescentResult&);
#if DESCENT_X87_LONG_DOUBLE
template Failure TryCalculateDescentIn<long double>(double, double, std::int32_t,
                                                    std::int32_t, TDescentResult&);
#endif

Failure TryCalculateDescent(double start_level, double end_level,
                            std::int32_t vertical_speed, std::int32_t indicated_airspeed,
                            TDescentResult& result) {
  return TryCalculateDescentIn<extended::Real>(start_level, end_level, vertical_speed,
                                               indicated_airspeed, result);
}

TDescentResult CalculateDescent(double start_level, double end_level,
                                std::int32_t vertical_speed,
                                std::int32_t indicated_airspeed) {
  TDescentResult result;
  if (Failure f = TryCalculateDescent(start_level, end_level, vertical_speed,
                                      indicated_airspeed, result);
      f != Failure::kNone) {
    Raise(f, {});
  }
  return result;
}

std::string DescentReportText(const TDescentResult& result, DecimalSeparator separator) {
  std::string text;
  text.reserve(160);
  text += "Время снижения  - ";
  AppendGeneralNumber(text, result.Minutes, separator);
  text += " мин  ";
  AppendGeneralNumber(text, result.Seconds, separator);
  text += " сек";
  text += "\r\r";
  text += "Пройденный путь составит  - ";
  AppendGeneralNumber(text, result.DistanceKm, separator);
  text += " км";
  return text;
}

DescentOutcome CalculateDescentOutcome(std::string_view start_level,
                                       std::string_view end_level,
                                       std::string_view vertical_speed,
                                       std::string_view indicated_airspeed,
                                       DecimalSeparator separator) {
  DescentOutcome outcome;
  double start = 0;
  double end = 0;
  std::int32_t vertical = 0;
  std::int32_t indicated = 0;
  // The order in which the fields are read decides which one a message
  // names when several are bad.
  if ((outcome.failure = TryReadLevel(start_level, separator, start)) != Failure::kNone) {
    outcome.failed_text = start_level;
  } else if ((outcome.failure = TryReadLevel(end_level, separator, end)) !=
             Failure::kNone) {
    outcome.failed_text = end_level;
  } else if ((outcome.failure = TryReadSpeed(indicated_airspeed, indicated)) !=
             Failure::kNone) {
    outcome.failed_text = indicated_airspeed;
  } else if ((outcome.failure = TryReadSpeed(vertical_speed, vertical)) !=
             Failure::kNone) {
    outcome.failed_text = vertical_speed;
  } else {
    outcome.failure =
        TryCalculateDescent(start, end, vertical, indicated, outcome.result);
  }
  return outcome;
}

std::string CalculateDescentReport(std::string_view start_level,
                                   std::string_view end_level,
                                   std::string_view vertical_speed,
                                   std::string_view indicated_airspeed,
                                   DecimalSeparator separator) {
  const DescentOutcome outcome = CalculateDescentOutcome(
      start_level, end_level, vertical_speed, indicated_airspeed, separator);
  if (outcome.failure != Failure::kNone) Raise(outcome.failure, outcome.failed_text);
  return DescentReportText(outcome.result, separator);
}

}  // namespace descent
