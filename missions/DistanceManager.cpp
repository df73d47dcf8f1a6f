/*
 * Paints both distance texts in one colour through a shared Instance set in Awake, skipping a text
 * that is unset.
 */
#include "missions/DistanceManager.h"

#include "platform/Engine.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { DistanceManager::Instance.reset(); });
}  // namespace

void DistanceManager::Awake() { Instance = this; }

void DistanceManager::SetColors(Color colour) {
    for (auto* t : {OnscreenText.get(), OffscreenText.get()})
        if (t) t->color = colour;
}
