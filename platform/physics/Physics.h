#pragma once
// The physics world as game code sees it: gravity, queries, the layer
// collision matrix and what collision callbacks receive. The world itself
// (Bullet underneath) is created on first use and plugs into the engine's
// fixed step.
#include <vector>

#include "platform/Math.h"

class Collider;
class Rigidbody;
class Transform;
class GameObject;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RaycastHit {
    Vector3 point, normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

struct ContactPoint {
    Vector3 point;
    // Points from the other collider towards this one.
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // Negative when the colliders overlap.
    float separation = 0;
};

// What OnCollisionEnter/Stay/Exit receive. gameObject, collider, rigidbody and
// transform describe the other side (the other body's object when it has one).
// After each step every behaviour (enabled or not) on each collider's object,
// and on the object of the body it belongs to, hears about each touching
// collider pair: Enter on the first step, Stay after, Exit once apart. The
// receivers on one side share one Collision. A hook a class leaves as it is
// stops being called after its first call (Behaviour::Hears). A
// collider that is disabled or destroyed ends its pairs without an Exit.
// Triggers work the same way with OnTriggerEnter/Stay/Exit(other collider).
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts;
    // Sum of the normal impulses of the step for this pair, in N·s, as pushed onto this side.
    Vector3 impulse;
    // Velocity of the other side relative to this one at the first contact, before the solver ran.
    Vector3 relativeVelocity;

    // The i-th contact, or an empty one (with an error line) when out of range.
    ContactPoint GetContact(int i) const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

class Physics {
public:
    // Read before every step; an engine reset restores the default.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

    // Queries see the world as it is now: moved transforms and colliders or
    // bodies switched on or off count at once; changed fields (a size, a
    // layer) count from the next step, as the components say. An infinite
    // distance reaches 100 km. Triggers are skipped unless asked for.

    // Closest hit along the ray within maxDistance. dir need not be normalised.
    // Rays starting inside a collider do not hit it; triangle meshes are hit from either side.
    static bool Raycast(Vector3 origin, Vector3 dir, RaycastHit* hit = nullptr,
                        float maxDistance = Mathf::Infinity, int layerMask = -1, bool hitTriggers = false);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 dir,
                                              float maxDistance = Mathf::Infinity, int layerMask = -1,
                                              bool hitTriggers = false);
    // A sphere swept from origin along dir; colliders it starts inside are not hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 dir, RaycastHit* hit = nullptr,
                           float maxDistance = Mathf::Infinity, int layerMask = -1, bool hitTriggers = false);
    // Colliders touching or inside the sphere, in a stable order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = -1,
                                                bool hitTriggers = false);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = -1, bool hitTriggers = false);
    // Whether a collider on `layerMask` (triggers aside) lies between the two
    // points, as the world stood after the last step or query. It syncs
    // nothing, so it never changes what the next step sees: for drawing.
    static bool BlockedAsItStands(Vector3 from, Vector3 to, int layerMask);

    // The layer collision matrix: 32 layers, all colliding by default.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void ResetLayerCollisions();

    // For tests: OnCollisionEnter to both sides' behaviours, as a real contact
    // would deliver it. normal points from b towards a; impulse is the one a
    // receives and relativeVelocity is b's relative to a (b gets them negated).
    static void InjectCollision(Collider& a, Collider& b, Vector3 impulse, Vector3 point, Vector3 normal,
                                Vector3 relativeVelocity);

    // Applies transform moves, new and changed colliders and bodies to the
    // world now, fields included (every step does this on its own).
    static void SyncTransforms();
};
