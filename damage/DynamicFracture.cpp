/*
 * Replaces a prop with a single fragment cut from its mesh around the point of impact.
 * OnCollisionEnter filters for the player's car and a high enough relative speed, then passes the
 * first contact and that speed to ApplyImpactForce. There the triangles near the impact are copied
 * into a new mesh, a new object takes over the prop's pose, layer and materials, and the prop is
 * destroyed.
 */
#include "damage/DynamicFracture.h"

#include <memory>
#include <vector>

#include "core/LayerTable.h"
#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void DynamicFracture::OnCollisionEnter(Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || other->layer != Layers::PlayerCar || collision.contacts.empty()) return;
    const float speed = collision.relativeVelocity.magnitude();
    if (speed >= impactForceThreshold) ApplyImpactForce(collision.contacts.front().point, speed);
}

void DynamicFracture::ApplyImpactForce(Vector3 impactPoint, float force) {
    GameObject* prop = gameObject();
    // Once it broke, its object is on its way out: a second contact of the same step breaks nothing.
    if (!prop || prop->destroyPending()) return;
    auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->mesh.get() : nullptr;
    if (!mesh) {
        Debug::LogWarning("DynamicFracture on " + prop->name + " has no mesh to break");
        return;
    }
    Transform* t = transform();
    // The distance test runs in the prop's own space, so scale matters: on a prop scaled by 2, an
    // impactRadius of 1 reaches 2 world units.
    const Vector3 local = t->InverseTransformPoint(impactPoint);
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& triangles = mesh->triangles();
    // A mesh without normals or UVs breaks too: the fragment copies what it has.
    const bool hasNormals = normals.size() == vertices.size();
    const bool hasUV = uv.size() == vertices.size();
    const int count = static_cast<int>(vertices.size());
    std::vector<Vector3> keptVertices, keptNormals;
    std::vector<Vector2> keptUV;
    std::vector<int> keptTriangles;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Triangles that point outside the vertex array are dropped before they are used to read
        // it.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const Vector3 centroid = (vertices[a] + vertices[b] + vertices[c]) / 3.0f;
        // The centroid alone decides, so a large triangle that contains the impact point is left
        // out if its centre is too far away.
        if (Vector3::Distance(local, centroid) > impactRadius) continue;
        // Each corner becomes a new vertex, which keeps positions, normals and UVs aligned without
        // a table from old to new indices. Two kept triangles that share an edge give six
        // vertices, indexed 0 to 5.
        for (int k : {a, b, c}) {
            keptTriangles.push_back(static_cast<int>(keptVertices.size()));
            keptVertices.push_back(vertices[k]);
            if (hasNormals) keptNormals.push_back(normals[k]);
            if (hasUV) keptUV.push_back(uv[k]);
        }
    }
    auto piece = std::make_shared<Mesh>();
    piece->name = mesh->name + " fragment";
    piece->SetVertices(std::move(keptVertices));
    if (hasNormals) piece->SetNormals(std::move(keptNormals));
    if (hasUV) piece->SetUV(std::move(keptUV));
    piece->SetTriangles(std::move(keptTriangles));
    piece->RecalculateBounds();

    auto* fragment = GameObject::Create("Fractured Object");
    fragment->layer = prop->layer;
    fragment->transform()->SetPositionAndRotation(t->position(), t->rotation());
    fragment->transform()->SetLocalScale(t->localScale());
    fragment->AddComponent<MeshFilter>()->mesh = piece;
    auto* renderer = fragment->AddComponent<MeshRenderer>();
    if (auto* own = GetComponent<MeshRenderer>()) renderer->materials = own->materials;
    // An empty fragment is only seen as nothing: no body, no hull.
    if (piece->vertexCount() > 0) {
        auto* hull = fragment->AddComponent<MeshCollider>();
        hull->sharedMesh = piece;
        hull->convex = true;
        auto* body = fragment->AddComponent<Rigidbody>();
        // For a collision the force is the relative speed, so a faster hit pushes harder.
        body->AddExplosionForce(force, impactPoint, impactRadius, 0, ForceMode::Force);
        PieceBudget::Add(fragment);
    }
    // The prop counts as broken even when no triangle was close enough and the fragment is empty.
    ++DestructionCount::props;
    // Comes last because the mesh, pose and materials above are read from the prop; from here on,
    // destroyPending turns further impacts away.
    Object::Destroy(prop);
}
