#pragma once
// The player's answer to the privacy question, and the one gate every
// analytics and attribution channel asks before it sends anything. Until the
// answer is "granted" the channels send nothing and the services that need
// starting wait; granting starts them at once, declining stops them again.
#include <functional>

#include "platform/EventList.h"

enum class ConsentState { Unknown, Granted, Declined };
// "unknown", "granted", "declined".
const char* ConsentStateName(ConsentState state);

class Consent {
public:
    static ConsentState State();
    // Safe from any thread.
    static bool Granted();
    // Main thread. On a change: logs it, starts or stops the waiting services,
    // then raises `changed`.
    static void Set(ConsentState state);
    static inline EventList<ConsentState> changed;
    // Main thread: runs fn at once when consent is granted, else once, when it
    // first is (what waits for it: the advert networks).
    static void WhenGranted(std::function<void()> fn);

    // Back to unknown, without starting or stopping anything; listeners dropped.
    static void Reset();
};
