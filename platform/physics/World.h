#pragma once
// Inside the physics module only: the Bullet world behind Physics, the
// components' world-side state, and the step. Bullet types are only named here.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/physics/Physics.h"

class btBroadphaseInterface;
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
class Transform;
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
};

struct ColliderState {
    Collider* collider = nullptr;
    WheelCollider* wheel = nullptr;
    // Owner resolution, revalidated by walking the cached chain of parents.
    std::vector<const Transform*> chain;
    BodyState* owner = nullptr;
    uint64_t resolvedAt = 0;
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
    bool joined = false;  // has taken its place (body member, wheel, static or trigger object)
    ReceiverCache ownReceivers, bodyReceivers;
};

struct BodyState {
    Rigidbody* rb = nullptr;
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
};

struct JointState {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    std::unique_ptr<btJointFeedback> feedback;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    uint64_t signature = 0;
    bool broken = false;
};

// One collider pair touching in a step, seen from `a` (the lower instance id).
struct PairContact {
    uint64_t key = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // for a: normals from b towards a
    Vector3 impulse;                     // onto a
    Vector3 relativeVelocity;            // of b relative to a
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

    // New, moved and changed components into Bullet.
    void Sync();
    void RefreshFilters() { filterDirty_ = true; }

    btDiscreteDynamicsWorld* dynamics() { return dynamics_.get(); }
    // Brings bounding boxes up to date before a query.
    void PrepareQuery();

    // Queries (the world is synced by the callers).
    struct RayFilter {
        int layerMask = -1;
        bool hitTriggers = false;
        const BodyState* ignoreBody = nullptr;
        int matrixLayer = -1;  // also apply the layer matrix against this layer
    };
    bool RayClosest(Vector3 from, Vector3 dir, float maxDistance, const RayFilter& f, RaycastHit* hit);

    // Events, delivered after every step and by InjectCollision.
    enum class Phase { Enter, Stay, Exit };
    static void Deliver(const PairContact& pc, Phase phase);
    static void DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, const PairContact& pc,
                            bool flip, Phase phase);

    BodyState* StateOf(Rigidbody* rb);
    // Frame pose of a body from Bullet (pose of its Transform).
    static void BodyFrame(const BodyState& b, Vector3& pos, Quaternion& rot);
    // Drops the world's current pose into the Transform now.
    void WriteBack(BodyState& b);
    void WakeBody(BodyState& b);
    // Puts the body where its Transform (or a pending move) says.
    void PlaceBody(BodyState& b);
    // The body as its fields say right now (created if new), for operations between steps.
    btRigidBody* Refresh(BodyState& b);

private:
    World();
    void EnsureWorld();
    void DestroyWorld();

    void ResolveOwner(ColliderState& c);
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
    void DestroyConstraint(JointState& j);
    void SyncTriggersOnBodies();
    void UpdateOwnerFilter(Owner& o, uint32_t layers);

    void StepWheels(float dt);
    void StepWheelsOf(BodyState& b, float dt);
    void AfterStep();
    void GatherContacts();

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
    uint64_t topology_ = 1;  // grows when bodies come and go
    bool filterDirty_ = false;
    bool aabbsStale_ = false;
    Vector3 gravity_;
    bool anyWheels_ = false;
    std::vector<std::pair<int, BodyState*>> writeOrder_;
    // Pairs touching after the last step and the one before, sorted by key.
    std::vector<PairContact> now_;
    size_t nowCount_ = 0;
    std::unordered_map<uint64_t, uint32_t> pairIndex_;
    struct Touch {
        uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
    };
    std::vector<Touch> touching_;
};

// The layer collision matrix (kept by Physics).
uint32_t LayerCollisionMask(int layer);
}  // namespace dw::physics
