/*
 * Adds an offset that tests accumulate to every reading of the steady clock.
 */
#include "platform/sys/SteadyClock.h"

namespace {

std::chrono::steady_clock::duration advanced{};

}  // namespace

TSteadyTime SteadyNow() { return std::chrono::steady_clock::now() + advanced; }

void AdvanceSteadyClockForTesting(std::chrono::steady_clock::duration by) { advanced += by; }
