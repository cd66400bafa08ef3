#include "level_speed_factor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace descent {
namespace {

TEST(LevelSpeedFactor, EveryRowOfTheTable) {
  struct Row {
    double level;
    double factor;
  };
  constexpr Row kRows[] = {
      {14100, 1.94},  {13100, 1.87},  {12100, 1.81}, {11600, 1.775}, {11100, 1.74},
      {10600, 1.707}, {10100, 1.673}, {9600, 1.64},  {9100, 1.61},   {8600, 1.57},
      {8100, 1.53},   {7800, 1.49},   {7500, 1.47},  {7200, 1.41},   {6900, 1.39},
      {6600, 1.37},   {6300, 1.34},   {6000, 1.3},   {5700, 1.285},  {5400, 1.27},
      {5100, 1.255},  {4800, 1.24},   {4500, 1.225}, {4200, 1.21},   {3900, 1.195},
      {3600, 1.18},   {3300, 1.165},  {3000, 1.15},  {2700, 1.135},  {2400, 1.12},
      {2100, 1.105},  {1800, 1.09},   {1500, 1.075}, {1200, 1.06},
  };
  double previous = std::numeric_limits<double>::infinity();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.level);
    EXPECT_EQ(LevelSpeedFactor(row.level), row.factor);
    // The factors fall strictly as the level falls.
    EXPECT_LT(row.factor, previous);
    previous = row.factor;
  }
}

TEST(LevelSpeedFactor, LevelsWithoutARowTakeTheFallback) {
  constexpr double kLevels[] = {
      900,      // the lowest level the window offers
      10000,    // between two rows: no interpolation
      14100.5,  // a row's level with a fraction: no rounding to the row
      14099.999999999998,
      15000,  // above the table
      0,
      -0.0,
      -14100,  // a row's level negated
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::max(),
  };
  for (double level : kLevels) {
    SCOPED_TRACE(level);
    EXPECT_EQ(LevelSpeedFactor(level), 1.045);
  }
}

}  // namespace
}  // namespace descent
