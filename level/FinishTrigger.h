#pragma once
// The finish line: completes the level a little after the car crosses it.
#include <string_view>

#include "platform/Component.h"

class GameObject;

class FinishTrigger : public Behaviour {
public:
    float delay = 2;
    bool _once = false;
    Ref<GameObject> OffSound;

    void OnTriggerEnter(Collider& other) override;
    void LevelCompleteCall();

    // LevelCompleteCall is called by name after `delay`.
    bool OnMessage(std::string_view name) override;

private:
    Routine CompletionRoutine();
};
