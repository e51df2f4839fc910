#pragma once
// Counting rules of the slide-show tick: the show time counted since the last reload and the
// point at which the pictures are fetched again.
#include <QString>
#include <cstdint>

namespace show {

/// The counter after one more tick: counter + the number at the start of the slide-time text (0
/// when it starts with no number), rounded half to even and held within the 32-bit range.
int32_t addShowSeconds(int32_t counter, const QString& slideTimeText);

/// True when the counter has passed the reload threshold, download minutes x 30; the comparison
/// is strict, so a counter equal to the threshold does not reload yet.
bool reloadDue(int32_t counter, const QString& downloadMinutesText);

/// The counter value that makes the next tick reload: download minutes x 30 + 100, rounded half to
/// even and held within the 32-bit range.
int32_t forcedReloadCounter(const QString& downloadMinutesText);

} // namespace show
