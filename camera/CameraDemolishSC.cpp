/*
 * Trails a marker that SetCamera creates as a child of the car. LateUpdate does nothing until that
 * marker exists, then closes part of the gap to it and aims at it.
 */
#include "camera/CameraDemolishSC.h"

#include "damage/stable.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

void CameraDemolishSC::LateUpdate() {
    Transform* marker = car.get();
    if (!marker) return;
    Transform* self = transform();
    const Vector3 here = self->position();
    const Vector3 wanted = marker->position() + cameraOffset;
    // A fixed share of the gap goes each frame: at 0.125 a gap of 8 units shrinks to 7, then to
    // about 6.1.
    self->SetPosition(here + (wanted - here) * Mathf::Clamp01(smoothSpeed));
    self->LookAt(marker->position());
    // Only the pitch of the look stays: the shot always faces +z, without roll.
    self->SetEulerAngles(Vector3(self->eulerAngles().x, 0, 0));
}

void CameraDemolishSC::SetCamera(Transform* ParentObj) {
    if (!ParentObj) {
        Debug::LogWarning("CameraDemolishSC.SetCamera without a car");
        return;
    }
    GameObject* tmpl = Stabler.get();
    if (!tmpl) {
        Debug::LogWarning("CameraDemolishSC.SetCamera without a marker template");
        return;
    }
    GameObject* marker = Instantiate(tmpl, ParentObj);
    // The copy is switched on explicitly, in case the template is kept inactive.
    marker->SetActive(true);
    if (auto* keeper = marker->GetComponent<stable>()) keeper->parentObject = ParentObj;
    car = marker->transform();
}
