// The flight levels that both level lists of the window offer.
#pragma once

#include <QStringList>

namespace descent {

// The 34 levels in metres, from the highest down. The level at which both
// fields start, 14100, is not among them.
const QStringList& LevelList();

}  // namespace descent
