/*
 * Answers ray, sphere sweep and sphere overlap queries by running Bullet's tests with collectors
 * that filter and record the hits. Filtering happens twice: ObjectPasses turns away whole
 * collision objects before the costly test, then ColliderPasses judges the single collider that
 * was hit, since one object can carry several. Ray and sweep hits are kept as fractions of the
 * path until ToHit turns them into distances. The public queries call PrepareQuery first, except
 * BlockedAsItStands; the World methods here do not, so their callers must have synced.
 */
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"

// Rays, sweeps and overlaps. Each syncs what moved or joined since the last
// sync first (World::PrepareQuery), and nothing when nothing did.
namespace dw::physics {
namespace {
// "Unlimited" rays and casts stop here: far beyond any level, near enough for float precision.
constexpr float kFarDistance = 100000.0f;

// The user pointer of an object in the world has to be an Owner or null, as the cast cannot check
// it.
const Owner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
}

bool ObjectPasses(const Owner* o, const World::RayFilter& f) {
    if (!o) return false;
    if (o->trigger && !f.hitTriggers) return false;
    // This is only a coarse test. An object with colliders on layers 1 and 2 has bits 0b110 and
    // passes a mask of 0b100; its layer 1 colliders are then refused by ColliderPasses.
    if ((o->layerBits & static_cast<uint32_t>(f.layerMask)) == 0) return false;
    if (f.ignoreBody && o->body == f.ignoreBody) return false;
    return true;
}

bool ColliderPasses(const Collider* c, const World::RayFilter& f) {
    if (!c || !c->gameObject()) return false;
    if (c->isTrigger && !f.hitTriggers) return false;
    int layer = c->gameObject()->layer;
    if (!LayerMask::Contains(f.layerMask, layer)) return false;
    // A negative matrixLayer turns the matrix test off. Otherwise only layers that collide with
    // matrixLayer count.
    if (f.matrixLayer >= 0 && !((LayerCollisionMask(f.matrixLayer) >> layer) & 1u)) return false;
    return true;
}

// The fraction runs from 0 at the start of the ray or sweep to 1 at its end.
struct Candidate {
    float fraction;
    Vector3 point, normal;
    Collider* collider;
};

// Keeps the nearest hit per collider (a triangle mesh may report several).
void Keep(std::vector<Candidate>& hits, const Candidate& c) {
    // A nearer hit replaces the old one in place, so the list stays in the order colliders were
    // first reported, not by distance.
    for (auto& h : hits)
        if (h.collider == c.collider) {
            if (c.fraction < h.fraction) h = c;
            return;
        }
    hits.push_back(c);
}

// With keepAll off, hits holds at most one entry and m_closestHitFraction shrinks with each nearer
// hit, which lets Bullet drop what lies beyond. With it on, the fraction stays at 1 so that
// nothing is cut off. The filter is held by reference and must outlive the collector.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const World::RayFilter& f, bool all, btVector3 from, btVector3 to)
        : filter(f), keepAll(all), from(from), to(to) {
        // The default convex ray test drifts by centimetres on large boxes (ground tiles).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!ObjectPasses(OwnerOf(obj), filter)) return false;
        // Boxes are answered exactly here: Bullet's convex ray tests drift or miss
        // on the long boxes that ground tiles are made of.
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Bullet declares this hook const, yet a hit has to be recorded here. The cast relies
            // on collectors being created as non-const objects. Returning false afterwards keeps
            // Bullet from testing the box a second time.
            const_cast<RayCollector*>(this)->HitBox(obj, static_cast<const btBoxShape*>(shape));
            return false;
        }
        return true;
    }
    // Moves the ray into the box's own frame and narrows the range [tmin, tmax] by each pair of
    // faces in turn. With half extent 1 on x and a ray from x = -5 to 5, d is 10, t1 is 0.4 and t2
    // is 0.6, so it hits at 0.4 with normal -x.
    void HitBox(const btCollisionObject* obj, const btBoxShape* box) {
        btTransform inv = obj->getWorldTransform().inverse();
        btVector3 lf = inv * from, d = inv * to - lf;
        // Bullet stores box extents shrunk by the collision margin; adding it back gives the real
        // faces.
        btVector3 h = box->getHalfExtentsWithMargin();
        btScalar tmin = 0, tmax = 1;
        int axis = -1;
        btScalar sign = 0;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to these faces, so dividing by d would be meaningless. It
            // misses if it lies outside them, and otherwise this axis sets no bound.
            if (btFabs(d[i]) < btScalar(1e-12)) {
                if (lf[i] < -h[i] || lf[i] > h[i]) return;
                continue;
            }
            btScalar t1 = (-h[i] - lf[i]) / d[i], t2 = (h[i] - lf[i]) / d[i], s = -1;
            // A ray going down the axis meets the +h face first, so the two swap and the normal
            // turns positive.
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = s;
            }
            tmax = std::min(tmax, t2);
            // An empty range is a miss. This also covers a box behind the start, where tmax falls
            // below 0, and one past the end, where tmin rises above 1.
            if (tmin > tmax) return;
        }
        // axis is set only when a face is entered after fraction 0, so a ray starting exactly on a
        // face it points into counts as inside too.
        if (axis < 0) return;  // starts inside: no hit, as for other shapes
        btVector3 local(0, 0, 0);
        local[axis] = sign;
        btVector3 normal = obj->getWorldTransform().getBasis() * local;
        btCollisionWorld::LocalRayResult r(obj, nullptr, normal, tmin);
        addSingleResult(r, true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Owner* o = OwnerOf(r.m_collisionObject);
        // For a compound shape Bullet passes the child's index in m_triangleIndex. Without shape
        // info, as from HitBox, -1 goes to ColliderAt.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = o ? o->ColliderAt(child) : nullptr;
        // Returning the fraction unchanged means a refused collider does not shorten the ray, so
        // what stands behind it can still be hit.
        if (!ColliderPasses(c, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A triangle hit from behind still answers with the face turned to the ray.
        if (n.dot(to - from) > 0) n = -n;
        Candidate hit{r.m_hitFraction, FromBt(from.lerp(to, r.m_hitFraction)), FromBt(n).normalized(), c};
        if (keepAll) {
            Keep(hits, hit);
        } else if (r.m_hitFraction <= m_closestHitFraction) {
            // At an equal fraction the later report wins, so the order in which objects are
            // visited decides ties.
            hits.assign(1, hit);
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
    const World::RayFilter& filter;
    bool keepAll;
    btVector3 from, to;
    std::vector<Candidate> hits;
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const World::RayFilter& f, const btCollisionObject* q) : filter(f), query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(OwnerOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the pair either way round, so the query sphere is told apart by its
        // address and the other side's index is taken.
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = firstIsQuery ? index1 : index0;
        const Owner* o = OwnerOf(other);
        Collider* c = o ? o->ColliderAt(index) : nullptr;
        // One collider can report several contact points but is listed once.
        if (ColliderPasses(c, filter) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
    const World::RayFilter& filter;
    const btCollisionObject* query;
    std::vector<Collider*> found;
};

// Keeps the nearest accepted hit of a sweep. The filter and the skip list are both references and
// must outlive it.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const World::RayFilter& f, const std::vector<Collider*>& skip) : filter(f), skip(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectPasses(OwnerOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const Owner* o = OwnerOf(r.m_hitCollisionObject);
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = o ? o->ColliderAt(child) : nullptr;
        // Skipped colliders leave the fraction as it was, so the sweep carries on through them.
        if (!ColliderPasses(c, filter) || std::find(skip.begin(), skip.end(), c) != skip.end())
            return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction && has) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space in Bullet's sweep results, so it is
        // not transformed as the normal may be.
        best = Candidate{r.m_hitFraction, FromBt(r.m_hitPointLocal), FromBt(n).normalized(), c};
        has = true;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
    const World::RayFilter& filter;
    const std::vector<Collider*>& skip;
    Candidate best{};
    bool has = false;
};

// The collider is never null here, because ColliderPasses refuses null before a candidate is
// stored. A fraction of 0.25 on an 8 m path gives a distance of 2.
RaycastHit ToHit(const Candidate& c, float length) {
    RaycastHit h;
    h.point = c.point;
    h.normal = c.normal;
    h.distance = c.fraction * length;
    h.collider = c.collider;
    h.rigidbody = World::AttachedRigidbody(*c.collider);
    h.transform = h.rigidbody ? h.rigidbody->transform() : c.collider->transform();
    return h;
}

// Infinity becomes kFarDistance. Negative and NaN distances come through unchanged, and callers
// refuse them with !(length > 0).
float Reach(float maxDistance) { return std::min(maxDistance, kFarDistance); }

std::vector<Collider*> Overlaps(World& w, Vector3 center, float radius, const World::RayFilter& f) {
    // A radius of 0 is raised to a tiny sphere, so a point can be tested.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(f, &query);
    w.dynamics()->contactTest(&query, cb);
    return cb.found;
}
}  // namespace

namespace {
struct LeafList : btDbvt::ICollide {
    std::vector<const btDbvtNode*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(leaf); }
};
}  // namespace

// Collects the broadphase leaves that touch a box, for RayClosestAmong to search. The pointers
// belong to the broadphase's trees, so the list must be gathered again once those change.
void World::GatherLeaves(Vector3 min, Vector3 max, std::vector<const btDbvtNode*>& leaves) {
    leaves.clear();
    if (!dynamics_) return;
    auto* bp = static_cast<btDbvtBroadphase*>(broadphase_.get());
    // A little larger: a ray that touches a box's edge still meets it.
    const Vector3 pad(0.01f, 0.01f, 0.01f);
    btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min - pad), ToBt(max + pad));
    LeafList list;
    list.out = &leaves;
    // Both trees in the order the broadphase's own ray test walks them (moving, then resting).
    for (btDbvt& tree : bp->m_sets) tree.collideTV(tree.m_root, box, list);
}

// Does the work of RayClosest on a gathered list, so one GatherLeaves can serve many rays. Each
// ray has to stay within the gathered box: colliders its path meets outside may not be in the
// list.
bool World::RayClosestAmong(const std::vector<const btDbvtNode*>& leaves, Vector3 from, Vector3 dir,
                            float maxDistance, const RayFilter& f, RaycastHit* hit) {
    Vector3 d = dir.normalized();
    float length = Reach(maxDistance);
    if (!dynamics_ || d == Vector3() || !(length > 0)) return false;
    btVector3 a = ToBt(from), b = ToBt(from + d * length);
    RayCollector cb(f, false, a, b);
    // The ray set up and each leaf tried as the world's ray test does.
    btVector3 rayDir = b - a;
    rayDir.normalize();
    btVector3 inverse;
    // A zero component gets a huge inverse in place of a division by zero. Direction (0, 0, -1)
    // gives (large, large, -1) and signs 0, 0, 1.
    for (int i = 0; i < 3; ++i)
        inverse[i] = rayDir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[i];
    unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
    // As rayDir has unit length, this is the ray's length, the unit btRayAabb2 measures in.
    const btScalar lambdaMax = rayDir.dot(b - a);
    btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
    fromT.setOrigin(a);
    toT.setOrigin(b);
    for (const btDbvtNode* leaf : leaves) {
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(a, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
        // Nothing can be nearer than a hit at the very start.
        if (cb.m_closestHitFraction == btScalar(0)) break;
        auto* obj =
            static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        // needsCollision does more than filter: for a box it has already recorded the hit and
        // returns false, so rayTestSingle runs only for other shapes.
        if (cb.needsCollision(obj->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(),
                                            obj->getWorldTransform(), cb);
    }
    if (cb.hits.empty()) return false;
    if (hit) *hit = ToHit(cb.hits[0], length);
    return true;
}

// Searches the whole world as it was last synced; Physics::Raycast calls PrepareQuery before
// coming here.
bool World::RayClosest(Vector3 from, Vector3 dir, float maxDistance, const RayFilter& f, RaycastHit* hit) {
    Vector3 d = dir.normalized();
    float length = Reach(maxDistance);
    if (!dynamics_ || d == Vector3() || !(length > 0)) return false;
    btVector3 a = ToBt(from), b = ToBt(from + d * length);
    RayCollector cb(f, false, a, b);
    dynamics_->rayTest(a, b, cb);
    if (cb.hits.empty()) return false;
    if (hit) *hit = ToHit(cb.hits[0], length);
    return true;
}

}  // namespace dw::physics

using dw::physics::World;

bool Physics::Raycast(Vector3 origin, Vector3 dir, RaycastHit* hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
    World* w = World::Existing();
    if (!w) return false;
    w->PrepareQuery();
    World::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    return w->RayClosest(origin, dir, maxDistance, f, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, int layerMask,
                                            bool hitTriggers) {
    std::vector<RaycastHit> out;
    World* w = World::Existing();
    Vector3 d = dir.normalized();
    float length = dw::physics::Reach(maxDistance);
    // Unusable rays leave before PrepareQuery, so they cost no sync.
    if (!w || d == Vector3() || !(length > 0)) return out;
    w->PrepareQuery();
    World::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    btVector3 a = dw::physics::ToBt(origin), b = dw::physics::ToBt(origin + d * length);
    dw::physics::RayCollector cb(f, true, a, b);
    w->dynamics()->rayTest(a, b, cb);
    // Hits arrive in the order the broadphase visits objects. A stable sort leaves those at equal
    // distance in that order.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (auto& h : cb.hits) out.push_back(dw::physics::ToHit(h, length));
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 dir, RaycastHit* hit, float maxDistance,
                         int layerMask, bool hitTriggers) {
    World* w = World::Existing();
    Vector3 d = dir.normalized();
    float length = dw::physics::Reach(maxDistance);
    // Written as !(radius > 0) so that NaN is refused along with zero and negative radii.
    if (!w || d == Vector3() || !(length > 0) || !(radius > 0)) return false;
    w->PrepareQuery();
    World::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    // What the sphere starts inside is not in its way.
    std::vector<Collider*> skip = dw::physics::Overlaps(*w, origin, radius, f);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), dw::physics::ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), dw::physics::ToBt(origin + d * length));
    dw::physics::SweepCollector cb(f, skip);
    w->dynamics()->convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.has) return false;
    // The distance is how far the sphere's centre travels. A sphere of radius 1 sent 10 m at a
    // wall 5 m away touches at fraction 0.4, so the distance is 4.
    if (hit) *hit = dw::physics::ToHit(cb.best, length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
    World* w = World::Existing();
    // A radius of 0 is let through, unlike in SphereCast, and Overlaps raises it.
    if (!w || radius < 0) return {};
    w->PrepareQuery();
    World::RayFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = hitTriggers;
    return dw::physics::Overlaps(*w, center, radius, f);
}

// Gathers the full list just as OverlapSphere does, so it costs the same.
bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
    return !OverlapSphere(center, radius, layerMask, hitTriggers).empty();
}

bool Physics::BlockedAsItStands(Vector3 from, Vector3 to, int layerMask) {
    World* w = World::Existing();
    if (!w || from == to) return false;
    World::RayFilter f;
    f.layerMask = layerMask;
    // The ray ends exactly at the second point, with no normalising and no cap at kFarDistance, so
    // colliders beyond that point do not count.
    btVector3 a = dw::physics::ToBt(from), b = dw::physics::ToBt(to);
    dw::physics::RayCollector cb(f, false, a, b);
    w->dynamics()->rayTest(a, b, cb);
    return !cb.hits.empty();
}
