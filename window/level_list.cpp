/*
 * A fixed list of level texts, from 13100 down to 900, built once on the first call and shared
 * afterwards.
 */
#include "level_list.h"

namespace descent {

const QStringList& LevelList() {
  static const QStringList levels = {
      "13100", "12100", "11600", "11100", "10600", "10100", "9600", "9100", "8600",
      "8100",  "7800",  "7500",  "7200",  "6900",  "6600",  "6300", "6000", "5700",
      "5400",  "5100",  "4800",  "4500",  "4200",  "3900",  "3600", "3300", "3000",
      "2700",  "2400",  "2100",  "1800",  "1500",  "1200",  "900"};
  return levels;
}

}  // namespace descent
