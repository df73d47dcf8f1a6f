/*
 * Holds the layer collision matrix and passes injected contacts and sync requests on to the world.
 * The matrix lives apart from the world, so it can be changed before one exists; when there is
 * one, each change makes it refresh its filters.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <string>

#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/World.h"

namespace dw::physics {
namespace {
// Bit b of entry a is set when layers a and b collide. Writes keep it symmetric: ignoring 3 and 5
// clears bit 5 of entry 3 and bit 3 of entry 5.
std::array<uint32_t, 32> g_matrix = [] {
    std::array<uint32_t, 32> m{};
    m.fill(0xFFFFFFFFu);
    return m;
}();
}  // namespace

// A layer outside 0..31 gets an empty mask, so it collides with nothing.
uint32_t LayerCollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? g_matrix[static_cast<size_t>(layer)] : 0u;
}

}  // namespace dw::physics

using dw::physics::World;

ContactPoint Collision::GetContact(int i) const {
    if (i < 0 || i >= contactCount()) {
        Debug::LogError("Collision.GetContact: no contact " + std::to_string(i) + " (there are " +
                        std::to_string(contactCount()) + ")");
        return {};
    }
    return contacts[static_cast<size_t>(i)];
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Debug::LogError("IgnoreLayerCollision: layers must be 0..31, not " + std::to_string(a) + " and " +
                        std::to_string(b));
        return;
    }
    auto& m = dw::physics::g_matrix;
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    if (World* w = World::Existing()) w->RefreshFilters();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    // One entry is enough to read because the matrix is symmetric.
    return !((dw::physics::g_matrix[static_cast<size_t>(a)] >> b) & 1u);
}

void Physics::ResetLayerCollisions() {
    dw::physics::g_matrix.fill(0xFFFFFFFFu);
    if (World* w = World::Existing()) w->RefreshFilters();
}

void Physics::InjectCollision(Collider& a, Collider& b, Vector3 impulse, Vector3 point, Vector3 normal,
                              Vector3 relativeVelocity) {
    // pc.points refers to this local, so it is valid only until Deliver returns.
    const ContactPoint contact{point, normal, &a, &b, 0.0f};
    dw::physics::PairContact pc;
    pc.a = &a;
    pc.b = &b;
    pc.entered = true;
    pc.hears = 0xFF;
    pc.points = &contact;
    pc.count = 1;
    pc.impulse = impulse;
    pc.relativeVelocity = relativeVelocity;
    World::Deliver(pc, World::Phase::Enter);
}

void Physics::SyncTransforms() {
    if (World* w = World::Existing()) {
        // Sync brings in changed fields too; the queries call PrepareQuery alone.
        w->Sync();
        w->PrepareQuery();
    }
}
