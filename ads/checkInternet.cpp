#include "ads/checkInternet.h"

#include "platform/Log.h"

void checkInternet::Awake() { NOT_BUILT(); }

void checkInternet::Start() { NOT_BUILT(); }

void checkInternet::Retry() { NOT_BUILT(); }

Routine checkInternet::CheckCycle() {
    NOT_BUILT();
    co_return;
}

Routine checkInternet::FirstConnectionReading() {
    NOT_BUILT();
    co_return;
}
