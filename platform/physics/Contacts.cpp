#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <optional>

#include "platform/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"

// Contacts: the step's touching pairs gathered from Bullet into one array of
// points, matched with the step before, and delivered as Enter, Stay and Exit.
namespace dw::physics {
namespace {
// A contact this far apart (m) still counts as touching; the solver may not
// have pushed yet when the bodies are closing in.
constexpr float kTouchDistance = 0.005f;

const Owner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
}

bool IsPhysicsComponent(const Component* c) {
    return dynamic_cast<const Collider*>(c) || dynamic_cast<const Rigidbody*>(c) ||
           dynamic_cast<const Joint*>(c);
}

// Disabled behaviours hear about contacts too, so they can switch themselves on.
const std::vector<Ref<Behaviour>>& ReceiversOn(ReceiverCache& cache, const GameObject* go) {
    const auto& comps = go->components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    if (cache.go != go || cache.count != comps.size() || cache.last != last) {
        cache.go = go;
        cache.count = comps.size();
        cache.last = last;
        cache.list.clear();
        for (auto& comp : comps)
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !IsPhysicsComponent(b))
                cache.list.emplace_back(b);
        cache.hears = 0xFF;
    }
    return cache.list;
}

// The receivers of one cache that hear `hook`; notes it when none does.
void AddHearing(ReceiverCache& cache, const GameObject* go, Behaviour::ContactHook hook,
                std::vector<Ref<Behaviour>>& out) {
    const auto& list = ReceiversOn(cache, go);
    if (!(cache.hears & hook)) return;
    const size_t before = out.size();
    for (auto& r : list)
        if (Behaviour* b = r.get(); b && b->Hears(hook)) out.push_back(r);
    // Hooks found not overridden stay so: no need to look again until the list changes.
    if (out.size() == before) cache.hears &= static_cast<uint8_t>(~hook);
}

GameObject* BodyObjectOf(Collider& c, ColliderState* s) {
    if (s) return s->owner ? s->owner->rb->gameObject() : nullptr;
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->gameObject() : nullptr;
}

// Everything that hears this collider's contacts and this hook: behaviours on
// its object, and on the object of the body it belongs to.
void ReceiversOf(Collider& c, ColliderState* s, Behaviour::ContactHook hook,
                 std::vector<Ref<Behaviour>>& out) {
    GameObject* own = c.gameObject();
    if (!own) return;
    GameObject* bodyObject = BodyObjectOf(c, s);
    ReceiverCache scratchOwn, scratchBody;
    AddHearing(s ? s->ownReceivers : scratchOwn, own, hook, out);
    if (bodyObject && bodyObject != own)
        AddHearing(s ? s->bodyReceivers : scratchBody, bodyObject, hook, out);
}

// The contact hooks some behaviour may hear on this collider's objects (none
// when nothing listens there at all).
uint8_t HearsMask(Collider& c, ColliderState* s) {
    GameObject* own = c.gameObject();
    if (!own || !s) return 0xFF;
    uint8_t mask = 0;
    if (!ReceiversOn(s->ownReceivers, own).empty()) mask |= s->ownReceivers.hears;
    GameObject* bodyObject = BodyObjectOf(c, s);
    if (bodyObject && bodyObject != own && !ReceiversOn(s->bodyReceivers, bodyObject).empty())
        mask |= s->bodyReceivers.hears;
    return mask;
}

Rigidbody* BodyOf(Collider& c, ColliderState* s) {
    if (s) return s->owner ? s->owner->rb : nullptr;
    return c.attachedRigidbody();
}

Collision MakeCollision(Collider& other, ColliderState* otherState, const PairContact& pc, bool flip) {
    Collision col;
    col.collider = &other;
    col.rigidbody = BodyOf(other, otherState);
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
    col.transform = col.gameObject ? col.gameObject->transform() : nullptr;
    col.contacts.assign(pc.points, pc.points + pc.count);
    if (flip)
        for (auto& cp : col.contacts) {
            std::swap(cp.thisCollider, cp.otherCollider);
            cp.normal = -cp.normal;
        }
    col.impulse = flip ? -pc.impulse : pc.impulse;
    col.relativeVelocity = flip ? -pc.relativeVelocity : pc.relativeVelocity;
    return col;
}

Behaviour::ContactHook HookOf(bool trigger, World::Phase phase) {
    switch (phase) {
        case World::Phase::Enter:
            return trigger ? Behaviour::kTriggerEnter : Behaviour::kCollisionEnter;
        case World::Phase::Stay:
            return trigger ? Behaviour::kTriggerStay : Behaviour::kCollisionStay;
        default:
            return trigger ? Behaviour::kTriggerExit : Behaviour::kCollisionExit;
    }
}

}  // namespace

// The material of each collider, averaged.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    const Owner* o0 = OwnerOf(w0->getCollisionObject());
    const Owner* o1 = OwnerOf(w1->getCollisionObject());
    if (!o0 || !o1) return false;
    Collider* c0 = o0->ColliderAt(index0);
    Collider* c1 = o1->ColliderAt(index1);
    if (!c0 || !c1) return false;
    cp.m_combinedFriction = std::max(0.0f, (c0->friction + c1->friction) * 0.5f);
    cp.m_combinedRestitution = std::max(0.0f, (c0->bounciness + c1->bounciness) * 0.5f);
    return false;
}

void World::GatherContacts() {
    raw_.clear();
    points_.clear();
    // Was the pair touching in the step before? (now_ still holds that step's pairs.)
    auto wasTouching = [&](uint64_t key) {
        auto it = std::lower_bound(now_.begin(), now_.end(), key,
                                   [](const PairContact& p, uint64_t k) { return p.key < k; });
        return it != now_.end() && it->key == key;
    };
    // What a contact pushes on a welded body, for the force on its weld.
    auto toWelded = [&](const Owner* o, int index, const btManifoldPoint& pt, bool onA) {
        if (!o->isBody || !o->body || o->body->guests.empty()) return;
        Collider* c = o->ColliderAt(index);
        BodyState* g = c && c->state_.p ? c->state_.p->owner : nullptr;
        if (!g || g->host != o->body) return;
        btVector3 j = pt.m_normalWorldOnB * pt.getAppliedImpulse() +
                      pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                      pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
        if (!onA) j = -j;
        if (g->impulseStep != steps_) {
            g->impulseStep = steps_;
            g->weldImpulse = g->weldAngImpulse = Vector3();
        }
        Vector3 pos;
        Quaternion rot;
        BodyFrame(*g, pos, rot);
        Vector3 at = FromBt(onA ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        g->weldImpulse += FromBt(j);
        g->weldAngImpulse += Vector3::Cross(at - (pos + rot * g->com), FromBt(j));
    };
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const Owner* o0 = OwnerOf(m->getBody0());
        const Owner* o1 = OwnerOf(m->getBody1());
        if (!o0 || !o1) continue;
        const bool trigger = o0->trigger || o1->trigger;
        // A compound body's manifold holds the points of several of its colliders.
        const bool onePair = !(o0->isBody && o0->body && o0->body->usesCompound) &&
                             !(o1->isBody && o1->body && o1->body->usesCompound);
        const size_t firstPair = raw_.size();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getAppliedImpulse() != 0) {
                toWelded(o0, pt.m_index0, pt, true);
                toWelded(o1, pt.m_index1, pt, false);
            }
            float dist = pt.getDistance();
            if (trigger ? dist > 0 : (dist > kTouchDistance && pt.getAppliedImpulse() <= 0)) continue;
            Collider* c0 = o0->ColliderAt(pt.m_index0);
            Collider* c1 = o1->ColliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const BodyState* b0 = o0->isBody ? o0->body : nullptr;
            const BodyState* b1 = o1->isBody ? o1->body : nullptr;
            bool swapped = c0->GetInstanceID() > c1->GetInstanceID();
            if (swapped) {
                std::swap(c0, c1);
                std::swap(b0, b1);
            }
            // This manifold's pair for these colliders (a compound one has a few).
            RawPair* pair = nullptr;
            for (size_t k = firstPair; k < raw_.size(); ++k)
                if (raw_[k].a == c0 && raw_[k].b == c1) pair = &raw_[k];
            if (!pair) {
                pair = &raw_.emplace_back();
                pair->key = (static_cast<uint64_t>(static_cast<uint32_t>(c0->GetInstanceID())) << 32) |
                            static_cast<uint32_t>(c1->GetInstanceID());
                pair->a = c0;
                pair->b = c1;
                pair->trigger = trigger;
                pair->hears = HearsMask(*c0, c0->state_.p) | HearsMask(*c1, c1->state_.p);
                pair->entered = !wasTouching(pair->key);
                // Points only where a Collision will be made of them.
                const auto wanted = pair->entered ? Behaviour::kCollisionEnter : Behaviour::kCollisionStay;
                pair->keepsPoints = !trigger && (pair->hears & wanted);
            }
            if (!pair->keepsPoints) {
                if (onePair) break;  // touching is all there is to know
                continue;
            }
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from 1 towards 0
            if (swapped) normal = -normal;
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            if (pair->count++ == 0) {
                // At the first contact, before the solver ran.
                auto velocityAt = [&](const BodyState* b) {
                    if (!b) return Vector3();
                    return b->preVel + Vector3::Cross(b->preAngVel, point - b->preCom);
                };
                pair->relativeVelocity = velocityAt(b1) - velocityAt(b0);
            }
            const ContactPoint cp{point, normal, c0, c1, dist};
            if (onePair)
                points_.push_back(cp);
            else
                scratch_.emplace_back(static_cast<uint32_t>(pair - raw_.data()), cp);
            pair->impulse += normal * pt.getAppliedImpulse();
        }
        // Each pair's points as one run of the step's array.
        if (onePair) {
            if (raw_.size() > firstPair)
                raw_[firstPair].first = static_cast<uint32_t>(points_.size()) - raw_[firstPair].count;
            continue;
        }
        for (size_t k = firstPair; k < raw_.size(); ++k) {
            raw_[k].first = static_cast<uint32_t>(points_.size());
            for (auto& sp : scratch_)
                if (sp.first == k) points_.push_back(sp.second);
        }
        scratch_.clear();
    }
    std::sort(raw_.begin(), raw_.end(), [](const RawPair& x, const RawPair& y) { return x.key < y.key; });
    // A pair met in two manifolds (not seen from Bullet, but cheap to be sure of): one run.
    for (size_t k = 1; k < raw_.size(); ++k) {
        if (raw_[k].key != raw_[k - 1].key) continue;
        RawPair& keep = raw_[k - 1];
        const RawPair& more = raw_[k];
        const uint32_t first = static_cast<uint32_t>(points_.size());
        points_.reserve(points_.size() + keep.count + more.count);
        for (uint32_t i = 0; i < keep.count; ++i) points_.push_back(points_[keep.first + i]);
        for (uint32_t i = 0; i < more.count; ++i) points_.push_back(points_[more.first + i]);
        if (keep.count == 0) keep.relativeVelocity = more.relativeVelocity;
        keep.first = first;
        keep.count += more.count;
        keep.impulse += more.impulse;
        keep.hears |= more.hears;
        keep.keepsPoints = keep.keepsPoints || more.keepsPoints;
        raw_.erase(raw_.begin() + static_cast<long>(k));
        --k;
    }

    // Matched with the step before: a pair that goes on keeps its handles.
    std::swap(now_, prev_);
    now_.clear();
    now_.reserve(raw_.size());
    continued_.assign(prev_.size(), false);
    size_t pi = 0;
    for (const RawPair& r : raw_) {
        while (pi < prev_.size() && prev_[pi].key < r.key) ++pi;
        PairContact& pc = now_.emplace_back();
        if (pi < prev_.size() && prev_[pi].key == r.key) {
            pc.a = std::move(prev_[pi].a);
            pc.b = std::move(prev_[pi].b);
            continued_[pi] = true;
            ++pi;
        } else {
            pc.a = r.a;
            pc.b = r.b;
        }
        pc.entered = r.entered;
        pc.key = r.key;
        pc.trigger = r.trigger;
        pc.hears = r.hears;
        pc.points = points_.data() + r.first;
        pc.count = r.count;
        pc.impulse = r.impulse;
        pc.relativeVelocity = r.relativeVelocity;
    }
}

void World::DeliverStep() {
    // Callbacks may create, move and destroy anything, but only the next
    // step gathers pairs again: now_ stays as it is while it is walked.
    std::vector<PairContact> gone;
    for (size_t i = 0; i < prev_.size(); ++i)
        if (!continued_[i]) gone.push_back(std::move(prev_[i]));
    prev_.clear();
    size_t gi = 0, ni = 0;
    const size_t count = now_.size();
    while (gi < gone.size() || ni < count) {
        if (ni == count || (gi < gone.size() && gone[gi].key < now_[ni].key)) {
            PairContact& pc = gone[gi++];
            Collider* a = pc.a.get();
            Collider* b = pc.b.get();
            // A collider that left the world takes its pairs with it, without an exit.
            if (!a || !b || !a->state_.p || !b->state_.p) continue;
            pc.points = nullptr;
            pc.count = 0;
            pc.impulse = Vector3();
            Deliver(pc, Phase::Exit);
        } else {
            const PairContact& pc = now_[ni++];
            // Nobody hears this pair's Stay (as of when it was gathered): nothing to tell.
            if (!pc.entered &&
                !(pc.hears & (pc.trigger ? Behaviour::kTriggerStay : Behaviour::kCollisionStay)))
                continue;
            Deliver(pc, pc.entered ? Phase::Enter : Phase::Stay);
        }
    }
}

void World::DeliverSide(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, const PairContact& pc,
                        bool flip, Phase phase) {
    Collider* self = selfRef.get();
    if (!self || !otherRef.get()) return;
    const Behaviour::ContactHook hook = HookOf(pc.trigger, phase);
    // A copy: the callbacks may change the components being walked.
    std::vector<Ref<Behaviour>> receivers;
    ReceiversOf(*self, self->state_.p, hook, receivers);
    // One Collision for this side, made when the first receiver needs it.
    std::optional<Collision> col;
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        Collider* other = otherRef.get();
        // Anything may be gone after the previous callback.
        if (!b || b->destroyPending() || !selfRef.get() || !other) continue;
        if (!b->gameObject() || !b->gameObject()->activeInHierarchy()) continue;
        if (pc.trigger) {
            if (phase == Phase::Enter)
                b->OnTriggerEnter(*other);
            else if (phase == Phase::Stay)
                b->OnTriggerStay(*other);
            else
                b->OnTriggerExit(*other);
        } else {
            if (!col) col = MakeCollision(*other, other->state_.p, pc, flip);
            if (phase == Phase::Enter)
                b->OnCollisionEnter(*col);
            else if (phase == Phase::Stay)
                b->OnCollisionStay(*col);
            else
                b->OnCollisionExit(*col);
        }
    }
}
void World::Deliver(const PairContact& pc, Phase phase) {
    DeliverSide(pc.a, pc.b, pc, false, phase);
    DeliverSide(pc.b, pc.a, pc, true, phase);
}

}  // namespace dw::physics
