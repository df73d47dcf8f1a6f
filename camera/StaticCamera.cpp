/*
 * Cancels the parent's turning late in each frame: parent * inverse(parent) * initialRotation
 * leaves initialRotation as the world rotation.
 */
#include "camera/StaticCamera.h"

#include "platform/Transform.h"

void StaticCamera::Start() { initialRotation = transform()->localRotation(); }

void StaticCamera::LateUpdate() {
    Transform* parent = transform()->parent();
    const Quaternion parentRotation = parent ? parent->rotation() : Quaternion::identity();
    transform()->SetLocalRotation(Quaternion::Inverse(parentRotation) * initialRotation);
}
