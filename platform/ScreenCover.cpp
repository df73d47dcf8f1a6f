/*
 * Keeps the cover state in one atomic flag shared by threads.
 */
#include "platform/ScreenCover.h"

#include <atomic>

namespace {
std::atomic<bool> g_up{false};
}  // namespace

bool ScreenCover::Up() { return g_up.load(); }

void ScreenCover::Set(bool up) { g_up.store(up); }
