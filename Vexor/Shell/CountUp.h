// The one way the app raises its stored counters (meals marked, weighings,
// finished items deleted). A counter read from an edited or damaged settings
// file may already stand at the largest integer; there it stays, instead of
// overflowing into a negative count that could meet an award's threshold
// again.
#pragma once

#include <QtGlobal>
#include <limits>

inline void countUp(qint64& counter) {
  if (counter < std::numeric_limits<qint64>::max()) ++counter;
}
