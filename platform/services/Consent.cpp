/*
 * Keeps the consent answer in one atomic, so reads take no lock. Set swaps in the new state, then
 * tells the services through ConsentChanged and runs the `changed` listeners last. WhenGranted
 * builds on those listeners.
 */
#include "platform/services/Consent.h"

#include <atomic>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/services/ServiceClock.h"

namespace {
std::atomic<ConsentState> g_state{ConsentState::Unknown};
}  // namespace

const char* ConsentStateName(ConsentState state) {
    switch (state) {
        case ConsentState::Unknown:
            return "unknown";
        case ConsentState::Granted:
            return "granted";
        case ConsentState::Declined:
            return "declined";
    }
    return "unknown";
}

ConsentState Consent::State() { return g_state.load(); }

bool Consent::Granted() { return g_state.load() == ConsentState::Granted; }

void Consent::Set(ConsentState state) {
    // The exchange stores and compares in one step; setting the state it already has logs and
    // raises nothing.
    if (g_state.exchange(state) == state) return;
    Debug::Log(std::string("consent: ") + ConsentStateName(state) +
               (state == ConsentState::Granted ? "; analytics and attribution reports go out from now on"
                                               : "; analytics and attribution reports stay off"));
    dw::services::ConsentChanged();
    changed.Invoke(state);
}

void Consent::WhenGranted(std::function<void()> fn) {
    if (Granted()) {
        fn();
        return;
    }
    // The listener stays registered after it has run. The shared flag keeps a decline followed by
    // a second grant from running fn again.
    auto done = std::make_shared<bool>(false);
    changed.AddListener([fn = std::move(fn), done](ConsentState state) {
        if (*done || state != ConsentState::Granted) return;
        *done = true;
        fn();
    });
}

void Consent::Reset() {
    g_state.store(ConsentState::Unknown);
    changed.RemoveAllListeners();
}
