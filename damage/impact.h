#pragma once
// A blast that knocks nearby debris away in slow motion.
#include <vector>

#include "platform/Component.h"

class Collider;

class impact : public Behaviour {
public:
    bool hit = false;
    // Colliders found by the last blast.
    std::vector<Ref<Collider>> colliders;

    void knock();
    bool OnMessage(std::string_view name) override;

private:
    // Its own slow motion ends after 2 s of game time, unless something else changed the time scale
    // meanwhile.
    Routine EndSlowMotion();
};
