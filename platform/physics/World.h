#pragma once
// Inside the physics module only: the Bullet world behind Physics, the
// components' world-side state, and the step. Bullet types are only named here.
//
// The world follows the game by changes, not by scans:
// - a transform that holds colliders or a body carries a watch; when its
//   world pose may have changed the watch is queued, and the next sync looks
//   at just those (Transform::MovedWatches);
// - colliders, bodies and joints joining or leaving are queued too;
// - plain fields (a collider's size, a body's mass, a joint's limits) are
//   compared at each step, as the components promise, not at each query.
// A query syncs only when something was queued since the last sync.
//
// The sources: World.cpp (lifetime, registration, sync, step), Shapes.cpp
// (colliders: shapes, roles, static objects), Bodies.cpp (bodies, joints),
// Contacts.cpp (gathering and delivering contacts), Queries.cpp (rays,
// sweeps, overlaps), WheelCollider.cpp (wheels, with the tyre in Tyre.cpp).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"

class btBroadphaseInterface;
struct btDbvtNode;
class btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btStridingMeshInterface;
class btTypedConstraint;
struct btJointFeedback;

class Behaviour;
class Collider;
class Component;
class GameObject;
class Joint;
class Rigidbody;
class WheelCollider;

namespace dw::physics {

struct BodyState;
struct ColliderState;
struct JointState;

// A built shape and whatever it points into (triangle data).
struct ShapeHolder {
    ShapeHolder();
    ~ShapeHolder();
    ShapeHolder(const ShapeHolder&) = delete;
    ShapeHolder& operator=(const ShapeHolder&) = delete;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::vector<float> vertices;
    std::vector<int> indices;
};

// What a Bullet collision object's user pointer leads to.
struct Owner {
    BodyState* body = nullptr;          // the body this object is, or the body a trigger follows
    ColliderState* collider = nullptr;  // static and trigger objects: their one collider
    bool isBody = false;
    bool trigger = false;
    uint32_t layerBits = 0;     // layers of the colliders in this object
    uint32_t collidesWith = 0;  // layers those may touch
    // The collider behind a hit or contact on this object (child index for compound bodies).
    Collider* ColliderAt(int childIndex) const;
    // A dynamic (not kinematic) body's own shape.
    bool Dynamic() const;
};

// A collider's own fields that its shape and role depend on (not its pose).
struct ColliderFields {
    int kind = -1;
    bool trigger = false;
    int layer = 0;
    Vector3 center, size;
    float radius = 0, height = 0;
    int direction = 0;
    const void* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool convex = false;
    bool operator==(const ColliderFields&) const = default;
};

// What identifies a built shape: rebuilt when any of it changes.
struct ShapeKey {
    int kind = -1;
    Vector3 center, size, scale;
    float radius = 0, height = 0;
    int direction = 0;
    const void* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool convex = false;
    bool hullFallback = false;
    bool operator==(const ShapeKey&) const = default;
};

// The behaviours that hear an object's contacts, kept until its components change.
struct ReceiverCache {
    const GameObject* go = nullptr;
    size_t count = 0;
    const Component* last = nullptr;
    std::vector<Ref<Behaviour>> list;
    // Contact hooks some receiver in the list may still hear (bits of
    // Behaviour::ContactHook); cleared as a walk finds none for a hook.
    uint8_t hears = 0;
};

// The world's watch on one transform: who lives there.
struct Watch : TransformWatch {
    std::vector<ColliderState*> colliders;
    BodyState* body = nullptr;
    size_t index = 0;  // in World::watches_
};

struct ColliderState {
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;
    Watch* watch = nullptr;
    // Owner resolution, revalidated by walking the cached chain of parents.
    std::vector<const Transform*> chain;
    BodyState* owner = nullptr;
    // The nearest Rigidbody above (on or off), as attachedRigidbody() says.
    Ref<Rigidbody> attached;
    uint64_t resolvedAt = 0;
    // Fields as last resolved; the step compares them.
    ColliderFields fields;
    // A hull's own centre in the collider's unscaled local space: the hull is
    // built round it, so a body of one hull has its centre of mass there.
    Vector3 hullCenter;
    // Waiting for the next sync to resolve it (new, moved or changed).
    bool pending = false;
    // The shape as built.
    ShapeKey key;
    std::shared_ptr<ShapeHolder> shape;
    float volume = 0;
    // Pose of the shape relative to the owner's frame (in world units), or in the world when static.
    Vector3 relPos;
    Quaternion relRot;
    bool trigger = false;
    int layer = 0;
    // Static and trigger colliders are collision objects of their own.
    std::unique_ptr<btCollisionObject> object;
    Owner ownerInfo;
    bool inWorld = false;
    bool joined = false;    // has taken its place (body member, wheel, static or trigger object)
    uint64_t placedAt = 0;  // a trigger on a body: the body's pose version it was placed at
    ReceiverCache ownReceivers, bodyReceivers;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    Watch* watch = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> empty;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::shared_ptr<ShapeHolder>> children;  // kept alive while the shape uses them
    std::vector<Collider*> colliders;                    // child index -> collider, null once gone
    std::vector<ColliderState*> members;                 // solid colliders resolved to this body
    std::vector<WheelCollider*> wheels;
    // Each wheel's share of the weight, over every wheel the body has (enabled or not).
    std::vector<std::pair<WheelCollider*, float>> wheelShares;
    bool wheelsDirty = true;
    bool usesCompound = false;
    bool shapeDirty = true;
    bool inWorld = false;
    bool moved = false;        // its transform moved since the last sync
    uint64_t poseVersion = 1;  // grows whenever the world moves or places it
    Owner ownerInfo;
    // Values as last applied, to see what changed.
    float mass = -1;
    Vector3 com;  // local, in world units from the frame
    Vector3 comApplied;
    bool autoComApplied = true;
    bool kinematic = false;
    bool useGravity = true;
    int constraints = -1;
    int ccdMode = -1;
    Vector3 gravity;
    // The Transform pose as read back after the world last wrote it.
    Vector3 lastPos;
    Quaternion lastRot;
    bool placed = false;
    // MovePosition / MoveRotation targets for the next step.
    bool hasMovePos = false, hasMoveRot = false;
    bool movedByPhysics = false;  // a move went through the world: the Transform follows
    Vector3 movePos;
    Quaternion moveRot;
    // Velocities just before the step (for relative velocities of contacts).
    Vector3 preVel, preAngVel;
    Vector3 preCom;

    // Welding (Welds.cpp). A body held to another by a joint with every motion
    // locked rides in that body's shape: `host` is the body it is welded to,
    // `weld` the joint, weldPos/weldRot its frame in the host's frame. Its own
    // btRigidBody stays out of the world and only mirrors the host (Follow).
    BodyState* host = nullptr;
    JointState* weld = nullptr;
    Vector3 weldPos;
    Quaternion weldRot;
    // The bodies welded to this one; `com` then is the centre of mass of all
    // of them together and ownCom this body's own.
    std::vector<BodyState*> guests;
    Vector3 ownCom;
    // A welded body in the step: impulses of its contacts and forces pushed
    // on it (both about its own centre of mass), for the force on its joint.
    Vector3 weldImpulse, weldAngImpulse, weldForce, weldTorque;
    uint64_t impulseStep = 0, pushStep = 0;  // the steps those belong to
    bool leaving = false;                    // being removed from the world: nothing rejoins it
    // Momentum and angular momentum (about this body's centre of mass then)
    // that bodies welded on since the last rebuild brought beyond moving as
    // this one did: the rebuild adds them, so welding conserves both.
    Vector3 joinMomentum, joinAngular;
};

// A joint's settings as its constraint was built: rebuilt when any differ.
struct JointKey {
    const void* a = nullptr;
    const void* b = nullptr;
    Vector3 comA, comB;
    int kind = -1;
    Vector3 anchor, axis, connectedAnchor;
    bool autoConfigure = false, enableCollision = false;
    bool useLimits = false;
    float limitMin = 0, limitMax = 0;
    Vector3 secondaryAxis;
    int motions[6] = {};
    float limits[5] = {};
    bool operator==(const JointKey&) const = default;
};

struct JointState {
    Joint* joint = nullptr;
    // The Rigidbody on the joint's object, looked up again when its components change.
    Ref<Rigidbody> ownBody;
    size_t componentCount = 0;
    const Component* lastComponent = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    JointKey key;
    bool built = false;
    bool broken = false;
    // Welded instead of a constraint, and what the weld was made from.
    bool welded = false;
    JointKey weldKey;
};

// One collider pair touching in a step, seen from `a` (the lower instance id).
// Its contact points are a run of the step's one array of points.
struct PairContact {
    uint64_t key = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    uint8_t hears = 0;                     // hooks the two sides may hear (Behaviour::ContactHook bits)
    bool entered = false;                  // new in this step
    const ContactPoint* points = nullptr;  // for a: normals from b towards a
    uint32_t count = 0;
    Vector3 impulse;           // onto a
    Vector3 relativeVelocity;  // of b relative to a
};

// A pair as gathered in a step, before it is matched with the pairs of the step before.
struct RawPair {
    uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool entered = false;      // not touching in the step before
    uint8_t hears = 0;         // hooks the two sides may hear (Behaviour::ContactHook bits)
    bool keepsPoints = false;  // a Collision will be made of its points
    uint32_t first = 0, count = 0;
    Vector3 impulse, relativeVelocity;
};

class World : public PhysicsHooks {
public:
    // The world, created (and installed in the engine) on first use.
    static World& Get();
    // Null when there is no world yet.
    static World* Existing();

    ~World() override;

    void Step(float dt) override;
    void Clear() override;

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);
    void Add(Joint* j);
    void Remove(Joint* j);

    // Everything into Bullet as the components say now: what moved or joined,
    // and every field compared (what a step does first).
    void Sync();
    void RefreshFilters() { filterDirty_ = true; }

    btDiscreteDynamicsWorld* dynamics() { return dynamics_.get(); }
    // Before a query: what moved or joined since the last sync, and fresh
    // bounding boxes. Nothing when nothing did.
    void PrepareQuery();

    // Queries (the world is synced by the callers).
    struct RayFilter {
        int layerMask = -1;
        bool hitTriggers = false;
        const BodyState* ignoreBody = nullptr;
        int matrixLayer = -1;  // also apply the layer matrix against this layer
    };
    bool RayClosest(Vector3 from, Vector3 dir, float maxDistance, const RayFilter& f, RaycastHit* hit);
    // Rays close together (a body's wheels): the broadphase walked once for a
    // box round all of them (GatherLeaves), then each ray meets what lies in
    // it, in the order the world's own ray test takes: the same hit as RayClosest.
    void GatherLeaves(Vector3 min, Vector3 max, std::vector<const btDbvtNode*>& leaves);
    bool RayClosestAmong(const std::vector<const btDbvtNode*>& leaves, Vector3 from, Vector3 dir,
                         float maxDistance, const RayFilter& f, RaycastHit* hit);

    // Events, delivered after every step and by InjectCollision.
    enum class Phase { Enter, Stay, Exit };
    static void Deliver(const PairContact& pc, Phase phase);
    // attachedRigidbody(), from what the world knows when it can.
    static Rigidbody* AttachedRigidbody(const Collider& c);
    static void DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, const PairContact& pc,
                            bool flip, Phase phase);

    BodyState* StateOf(Rigidbody* rb);
    // Frame pose of a body from Bullet (pose of its Transform).
    static void BodyFrame(const BodyState& b, Vector3& pos, Quaternion& rot);
    // Drops the world's current pose into the Transform now.
    void WriteBack(BodyState& b);
    void WakeBody(BodyState& b);

    // Welds (Welds.cpp).
    // The mirror of a welded body: pose and velocities from its host, now.
    void Follow(BodyState& guest);
    // Where a push on a body lands: the body simulated for it and, in the
    // world, its own centre of mass (of the whole weld when it has none).
    struct PushTarget {
        btRigidBody* sim = nullptr;
        Vector3 com;
        bool redirected = false;  // sim is not this body's own, or also carries others
    };
    PushTarget TargetOf(BodyState& b);
    // Force pushed on a welded body (about its own centre of mass) for the next step.
    void NotePush(BodyState& guest, Vector3 force, Vector3 torque);
    // Force and torque a welded joint carried on its own body in the last step:
    // what a rigid joint needs to take it along with its host.
    void WeldLoad(const JointState& j, Vector3& force, Vector3& torque) const;
    // Puts the body where its Transform (or a pending move) says.
    void PlaceBody(BodyState& b);
    // The body as its fields say right now (created if new), for operations between steps.
    btRigidBody* Refresh(BodyState& b);

private:
    World();
    void EnsureWorld();
    void DestroyWorld();

    // Watches: one per transform holding colliders or a body.
    Watch* WatchOf(Transform* t);
    void Unwatch(Watch* w);
    // Queued transforms into pending colliders and moved bodies.
    void TakeMoved();
    // Moved, joined and changed things into Bullet; `fields` compares every
    // collider's and body's fields as well.
    void SyncChanges(bool fields);
    bool AnythingQueued() const;

    void ResolveOwner(ColliderState& c);
    static ColliderFields FieldsOf(const ColliderState& c);
    void BuildShape(ColliderState& c);
    void PlaceStatic(ColliderState& c, bool create);
    void RemoveStaticObject(ColliderState& c);
    void RebuildBody(BodyState& b);
    void ApplyBodyConfig(BodyState& b);
    void UpdateMass(BodyState& b);
    void AddBodyToWorld(BodyState& b);
    void RemoveBodyFromWorld(BodyState& b);
    void DropJointsOf(BodyState* b);
    void SyncJoint(JointState& j);
    bool CanWeld(const JointState& j, const BodyState& a, const BodyState& b) const;
    void Weld(JointState& j, BodyState& a, BodyState& b);
    void Unweld(JointState& j);
    // Frees whatever holds a body welded, so a constraint can be made on it.
    void UnweldBody(BodyState& b);
    // Puts a welded body's Transform where the weld holds it (a move of its own is undone).
    void PlaceWelded(BodyState& b);
    // After a step: the welded bodies where their hosts took them.
    void FollowAll();
    // After the contacts are gathered: each weld's force and torque; welds
    // past their break force or torque break.
    void WeldForces(float dt, std::vector<Ref<Joint>>& broken, std::vector<float>& forces);
    // Drops a collider from a body's list of shape children (and from its host's).
    static void ForgetCollider(BodyState& b, const Collider* c);
    void DestroyConstraint(JointState& j);
    void SyncTriggersOnBodies();
    void UpdateOwnerFilter(Owner& o, uint32_t layers);

    void StepWheels(float dt);
    void StepWheelsOf(BodyState& b, float dt);
    void AfterStep();
    // Pairs touching now into now_ (matched with prev_, the step before's).
    void GatherContacts();
    // Enter, Stay and Exit of the step's pairs.
    void DeliverStep();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    struct Filter;
    std::unique_ptr<Filter> filter_;

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<std::unique_ptr<Watch>> watches_;
    // Colliders waiting to be resolved (each also has `pending` set).
    std::vector<ColliderState*> pending_;
    // Triggers that ride on a body.
    std::vector<ColliderState*> bodyTriggers_;
    uint64_t topology_ = 1;  // grows when bodies come and go
    uint64_t syncedTopology_ = 0;
    bool jointsDirty_ = true;   // a joint joined or a body's centre of mass moved
    bool bodiesMoved_ = false;  // bodies moved since the triggers on them were placed
    bool filterDirty_ = false;
    bool aabbsStale_ = false;
    Vector3 gravity_;
    bool anyWheels_ = false;
    uint64_t steps_ = 0;  // steps taken
    float lastDt_ = 0;
    std::vector<std::pair<int, BodyState*>> writeOrder_;
    std::vector<const btDbvtNode*> wheelLeaves_;
    // The step's contact points (each pair's a run of them), the pairs touching
    // after it and the pairs of the step before, both sorted by key.
    std::vector<ContactPoint> points_;
    std::vector<RawPair> raw_;
    std::vector<std::pair<uint32_t, ContactPoint>> scratch_;  // one manifold's points
    std::vector<PairContact> now_, prev_;
    // prev_[i] goes on into the step now (no Exit for it).
    std::vector<bool> continued_;
};

// The layer collision matrix (kept by Physics).
uint32_t LayerCollisionMask(int layer);
}  // namespace dw::physics
