#pragma once
// A fruit crate that scatters one fruit group when its glass breaks.
#include <vector>

#include "platform/Component.h"

class GameObject;

class FruitsContainer : public Behaviour {
public:
    std::vector<Ref<GameObject>> Fruitsparent;

    void scatterFruits();
};
