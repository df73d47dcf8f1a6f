#include "camera/carcamera.h"

#include "platform/Transform.h"

void carcamera::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    Transform* self = transform();
    const float k = Mathf::Clamp01(smoothSpeed);
    self->SetPosition(Vector3::Lerp(self->position(), t->position() + t->rotation() * offset, k));
    // Levels itself: keeps its pitch and yaw, eases the roll out.
    const Vector3 e = self->eulerAngles();
    self->SetRotation(Quaternion::Slerp(self->rotation(), Quaternion::Euler(e.x, e.y, 0), k));
}
