#pragma once
// Waiting on the one UI thread: DoEvents pumps pending window events (timer ticks and clicks run
// inside it), Sleep blocks the thread without pumping, and WaitPumping is the one "sleep, pump, until
// a flag" loop that every wait of the window is made of.
#include <functional>

namespace platform {

/// Runs every pending event of the UI thread once, then returns.
void DoEvents();

/// Blocks the calling thread for ms milliseconds (scaled by the time scale) without pumping events.
void Sleep(int ms);

/// Sleeps periodMs and pumps events, round after round, until `done` returns true (checked before
/// each round); with maxRounds > 0, at most that many rounds. True when `done` ended the wait.
/// Without `done`, it simply waits maxRounds rounds.
bool WaitPumping(int periodMs, const std::function<bool()>& done, int maxRounds = 0);

/// Time scale consulted by Sleep and Timer: 1.0 in the program; tests lower it to compress time.
void setTimeScale(double scale);
double timeScale();

/// An interval in milliseconds after the time scale, never below 1 ms for a positive interval.
int scaledMs(int ms);

} // namespace platform
