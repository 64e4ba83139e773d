#pragma once
// The monotonic clock that measures every wait of the program (a file standing still, the journal's
// minute): it never follows a change of the wall clock. Tests move it on instead of sleeping.

#include <chrono>

using TSteadyTime = std::chrono::steady_clock::time_point;

TSteadyTime SteadyNow();

// Moves the clock on by the given time, for the rest of the process; tests only.
void AdvanceSteadyClockForTesting(std::chrono::steady_clock::duration by);
