/*
 * Finds solid colliders with no visible mesh near them, comparing bounding boxes rather than true
 * shapes. UnseenColliders takes each collider in turn, gathers candidate meshes through the
 * recursive ShownMeshes, tests them with Overlap and reports a miss by its PathOf name. Nothing is
 * kept between calls.
 */
#include "tests/support/SceneScan.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {
std::string PathOf(const GameObject* go) {
    std::string path;
    // Climbs to the root, putting each parent's name in front: Car, then Car/Body.
    for (const Transform* t = go->transform(); t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

// The boxes must meet on all three axes; with a margin of 0.05 a gap of 0.04 still counts as
// touching.
bool Overlap(const Bounds& a, const Bounds& b, float margin) {
    const Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    return amin.x <= bmax.x + margin && bmin.x <= amax.x + margin && amin.y <= bmax.y + margin &&
           bmin.y <= amax.y + margin && amin.z <= bmax.z + margin && bmin.z <= amax.z + margin;
}

// Shown meshes under `root`, not crossing into another rigid body.
void ShownMeshes(const GameObject* root, const Rigidbody* body, std::vector<const MeshRenderer*>& out) {
    if (!root->activeInHierarchy()) return;
    // With a null body, the first Rigidbody met ends the descent.
    if (auto* rb = root->GetComponent<Rigidbody>(); rb && rb != body) return;
    for (auto* r : root->GetComponents<MeshRenderer>())
        if (r->enabled)
            if (auto* mf = r->GetComponent<MeshFilter>(); mf && mf->mesh) out.push_back(r);
    for (Transform* child : root->transform()->children()) ShownMeshes(child->gameObject(), body, out);
}
}  // namespace

std::vector<std::string> UnseenColliders() {
    std::vector<std::string> unseen;
    for (Collider* c : FindObjectsOfType<Collider>(true)) {
        if (!c->inWorld() || c->isTrigger || dynamic_cast<WheelCollider*>(c)) continue;
        Rigidbody* body = c->attachedRigidbody();
        std::vector<const MeshRenderer*> meshes;
        ShownMeshes(c->gameObject(), body, meshes);
        // Adds the rest of the body; meshes listed twice do no harm to any_of.
        if (body) ShownMeshes(body->gameObject(), body, meshes);
        const Bounds b = c->bounds();
        const bool seen = std::any_of(meshes.begin(), meshes.end(),
                                      [&](const MeshRenderer* r) { return Overlap(r->bounds(), b, 0.05f); });
        if (!seen) unseen.push_back(PathOf(c->gameObject()));
    }
    return unseen;
}
