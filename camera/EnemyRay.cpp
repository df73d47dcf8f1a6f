/*
 * Casts one ray and returns the car belonging to the first collider it meets, so any nearer
 * obstacle hides an enemy behind it.
 */
#include "camera/EnemyRay.h"

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace enemy_ray {

TVX_CarController* CarAhead(const Transform& eye, float distance) {
    RaycastHit hit;
    if (!Physics::Raycast(eye.position(), eye.forward(), &hit, distance)) return nullptr;
    if (!hit.collider) return nullptr;
    GameObject* other = hit.collider->gameObject();
    // The struck object itself must carry the tag; its parents are searched only for the
    // controller.
    if (!other->CompareTag(Tags::Enemy)) return nullptr;
    return other->GetComponentInParent<TVX_CarController>();
}

}  // namespace enemy_ray
