#include "damage/stable.h"

#include "platform/Transform.h"

void stable::Start() {
    if (auto* parent = parentObject.get())
        initialRotationOffset = Quaternion::Inverse(parent->rotation()) * transform()->rotation();
}

void stable::Update() {
    // Once the followed object is gone the last rotation stays.
    if (auto* parent = parentObject.get())
        transform()->SetRotation(parent->rotation() * initialRotationOffset);
}
