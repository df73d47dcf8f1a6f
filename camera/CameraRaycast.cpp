#include "camera/CameraRaycast.h"

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void CameraRaycast::Awake() { Instance = this; }

void CameraRaycast::Update() {
    RaycastHit hit;
    if (!Physics::Raycast(transform()->position(), transform()->forward(), &hit, raycastDistance)) return;
    if (!hit.collider) return;
    GameObject* other = hit.collider->gameObject();
    if (!other->CompareTag(Tags::Enemy)) return;
    if (auto* car = other->GetComponentInParent<TVX_CarController>()) targetCar = car;
}
