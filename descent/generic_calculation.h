// The level reader and the computation, written once over their number
// type: the library runs them in extended::Real, and the tests compare the
// hardware's long double with Float80 where both exist. Internal to the
// library (and its tests).
#pragma once

#include <cstdint>
#include <string_view>

#include "decimal_separator.h"
#include "descent_calculation.h"
#include "extended.h"
#include "failures.h"

namespace descent {

// TryReadLevel in the number type T.
template <typename T>
Failure TryReadLevelIn(std::string_view text, DecimalSeparator separator, double& level);

// TryCalculateDescent in the number type T.
template <typename T>
Failure TryCalculateDescentIn(double start_level, double end_level,
                              std::int32_t vertical_speed,
                              std::int32_t indicated_airspeed, TDescentResult& result);

extern template Failure TryReadLevelIn<extended::Float80>(std::string_view,
                                                          DecimalSeparator, double&);
extern template Failure TryCalculateDescentIn<extended::Float80>(double, double,
                                                                 std::int32_t,
                                                                 std::int32_t,
                                                                 TDescentResult&);
#if DESCENT_X87_LONG_DOUBLE
extern template Failure TryReadLevelIn<long double>(std::string_view, DecimalSeparator,
                                                    double&);
extern template Failure TryCalculateDescentIn<long double>(double, double, std::int32_t,
                                                           std::int32_t, TDescentResult&);
#endif

}  // namespace descent
