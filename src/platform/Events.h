#pragma once
// Waiting the way the program was designed to: DoEvents pumps pending window events (timer ticks and
// clicks run inside it), Sleep blocks the thread without pumping.

namespace platform {

/// Runs every pending event of the UI thread once, then returns.
void DoEvents();

/// Blocks the calling thread for ms milliseconds (scaled by the time scale) without pumping events.
void Sleep(int ms);

/// Time scale consulted by Sleep and Timer: 1.0 in the program; tests lower it to compress time.
void setTimeScale(double scale);
double timeScale();

/// An interval in milliseconds after the time scale, never below 1 ms for a positive interval.
int scaledMs(int ms);

} // namespace platform
