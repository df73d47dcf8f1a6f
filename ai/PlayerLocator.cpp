/*
 * Copies the position of the driven car, or failing that the walker's, each frame, and stays put
 * when there is neither.
 */
#include "ai/PlayerLocator.h"

#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"

void PlayerLocator::Update() {
    Transform* at = nullptr;
    if (auto* car = ActivePlayerCar()) at = car->transform();
    if (!at)
        if (auto* lm = LevelManager::instance.get())
            if (auto* walker = lm->HumanCharacter.get()) at = walker->transform();
    if (at) transform()->SetPosition(at->position());
}
