// The factor that turns an indicated airspeed into the true airspeed at a
// flight level.
#pragma once

namespace descent {

// The factor for a level in metres: the row of the fixed table whose level
// equals it exactly, or 1.045 for any level without a row. No interpolation,
// no rounding of the level to a row.
//   LevelSpeedFactor(14100) -> 1.94
//   LevelSpeedFactor(11600) -> 1.775
//   LevelSpeedFactor(900) -> 1.045
//   LevelSpeedFactor(10000) -> 1.045   (between rows)
//   LevelSpeedFactor(14100.5) -> 1.045
double LevelSpeedFactor(double level);

}  // namespace descent
