#pragma once
// Inside platform/services only: when the simulated services answer, the
// fall-back ad network's service thread, and what a consent change starts or stops.
#include <cstddef>
#include <functional>

namespace dw::services {

// Runs fn on the main thread, at the start of the first frame by which
// `realSeconds` of real time have passed (0: the next frame). Work due in the
// same frame runs in the order it was scheduled. Callable from any thread.
// Work still pending when the engine is reset is dropped.
void After(double realSeconds, std::function<void()> fn);
size_t PendingCount();
void ResetClock();

// Runs fn on the service thread and waits until it returns, so a delivery
// from that thread still lands in the same frame on every run. Called on the
// service thread itself, fn runs at once.
void OnServiceThread(std::function<void()> fn);
bool IsServiceThread();

// Consent::Set calls this after a change: the analytics services start what
// waited for consent, or stop what had started.
void ConsentChanged();

}  // namespace dw::services
