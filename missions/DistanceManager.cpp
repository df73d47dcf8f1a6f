#include "missions/DistanceManager.h"

#include "platform/UI.h"

void DistanceManager::Awake() { Instance = this; }

void DistanceManager::SetColors(Color colour) {
    for (auto* t : {OnscreenText.get(), OffscreenText.get()})
        if (t) t->color = colour;
}
