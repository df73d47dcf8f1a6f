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
};
