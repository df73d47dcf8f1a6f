/*
 * Turns towards the target every frame; without one the rotation stays.
 */
#include "camera/Lookat.h"

#include "platform/Transform.h"

void Lookat::Update() {
    if (auto* t = target.get()) transform()->LookAt(t->position());
}
