#include "level_speed_factor.h"

namespace descent {
namespace {

struct Row {
  double level;
  double factor;
};

// Highest level first. The factors fall strictly as the level falls; 11600,
// which the window's level lists offer, takes the midpoint of its neighbours.
constexpr Row kRows[] = {
    {14100, 1.94},  {13100, 1.87},  {12100, 1.81}, {11600, 1.775}, {11100, 1.74},
    {10600, 1.707}, {10100, 1.673}, {9600, 1.64},  {9100, 1.61},   {8600, 1.57},
    {8100, 1.53},   {7800, 1.49},   {7500, 1.47},  {7200, 1.41},   {6900, 1.39},
    {6600, 1.37},   {6300, 1.34},   {6000, 1.3},   {5700, 1.285},  {5400, 1.27},
    {5100, 1.255},  {4800, 1.24},   {4500, 1.225}, {4200, 1.21},   {3900, 1.195},
    {3600, 1.18},   {3300, 1.165},  {3000, 1.15},  {2700, 1.135},  {2400, 1.12},
    {2100, 1.105},  {1800, 1.09},   {1500, 1.075}, {1200, 1.06},
};

constexpr double kFallbackFactor = 1.045;

}  // namespace

double LevelSpeedFactor(double level) {
  for (const Row& row : kRows) {
    if (level == row.level) return row.factor;
  }
  return kFallbackFactor;
}

}  // namespace descent
