/*
 * Keeps Bullet bodies and joint constraints in step with the Rigidbody and Joint components. A
 * body has two origins: its frame, which is the Transform's position, and its centre of mass,
 * where Bullet puts its own; com is the offset between them in the frame's axes. RebuildBody
 * derives centre, shape, mass and pose in that order, PlaceBody carries Transform changes in and
 * WriteBack carries results out. A body welded to a host is simulated as part of the host's shape
 * and mass, so changes to it mark the host dirty.
 */
#include "platform/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"

// Bodies (shape, mass, configuration, placing and writing back) and the
// constraints of joints between them.
namespace dw::physics {
namespace {
Vector3 Divide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}
}  // namespace

// A welded body's pose follows from its host's frame and the weld offset, found recursively.
// Otherwise the frame is Bullet's origin minus the rotated centre of mass: origin (0, 5, 0), com
// (0, 1, 0) and no turn give (0, 4, 0). A body without a host must already have its Bullet body.
void World::BodyFrame(const BodyState& b, Vector3& pos, Quaternion& rot) {
    if (const BodyState* h = b.host) {
        BodyFrame(*h, pos, rot);
        pos = pos + rot * b.weldPos;
        rot = rot * b.weldRot;
        return;
    }
    const btTransform& w = b.body->getWorldTransform();
    rot = FromBt(w.getRotation());
    pos = FromBt(w.getOrigin()) - rot * b.com;
}

// Recomputes what depends on the colliders and guests. The Transform, not the old Bullet pose,
// decides where the frame ends up. Joints on this body and its host are marked for rebuilding,
// since they used the old centre and shape.
void World::RebuildBody(BodyState& b) {
    b.shapeDirty = false;
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    bool created = false;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get(), btVector3(1, 1, 1));
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_friction = 0.6f;
        b.body = std::make_unique<btRigidBody>(info);
        // Bullet keeps this raw pointer, so the BodyState must stay at its address while the body
        // lives.
        b.body->setUserPointer(&b.ownerInfo);
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        created = true;
    }

    // Centre of mass, in world units from the frame.
    Vector3 oldCom = b.com;
    Vector3 com;
    float totalVolume = 0;
    for (auto* m : b.members) totalVolume += m->volume;
    if (rb->automaticCenterOfMass) {
        // A lone collider needs no weighting, so a volume of 0 works too, and relPos - com is then
        // exactly zero for the shape choice below.
        if (b.members.size() == 1) {
            com = b.members[0]->relPos;
        } else if (totalVolume > 0) {
            // Centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give 0.25 * 0 + 0.75
            // * 4 = 3.
            for (auto* m : b.members) com += m->relPos * (m->volume / totalVolume);
        }
    } else {
        com = Vector3::Scale(rb->transform()->lossyScale(), rb->centerOfMass);
    }
    // The centre without guests, which UpdateMass needs to place the body's own mass when it has
    // no colliders.
    b.ownCom = com;
    if (rb->automaticCenterOfMass) rb->centerOfMass = Divide(com, rb->transform()->lossyScale());
    b.comApplied = rb->centerOfMass;
    b.autoComApplied = rb->automaticCenterOfMass;
    // Welded bodies add their mass where they sit.
    if (!b.guests.empty()) {
        // Mass-weighted mean with the guests: own mass 2 at x = 0 and a guest of 1 at x = 3 give 3
        // / 3 = 1. The floor on each mass keeps the total above zero.
        float total = std::max(rb->mass, 1e-5f);
        Vector3 sum = com * total;
        for (const BodyState* g : b.guests) {
            float m = std::max(g->rb->mass, 1e-5f);
            sum += (g->weldPos + g->weldRot * g->com) * m;
            total += m;
        }
        com = sum / total;
    }
    b.com = com;

    // Shape: the one collider as it is when it sits on the centre of mass, else a compound.
    btCollisionShape* newShape = b.empty.get();
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::shared_ptr<ShapeHolder>> children;
    std::vector<Collider*> cols;
    bool usesCompound = false;
    size_t guestMembers = 0;
    for (const BodyState* g : b.guests) guestMembers += g->members.size();
    // Bullet takes a shape's origin as the centre of mass and cannot offset or turn a bare shape,
    // so the comparison is exact; any difference needs a compound to hold the transform.
    if (b.members.size() == 1 && guestMembers == 0 && b.members[0]->relPos - com == Vector3() &&
        b.members[0]->relRot == Quaternion::identity()) {
        newShape = b.members[0]->shape->shape.get();
        children.push_back(b.members[0]->shape);
        cols.push_back(b.members[0]->collider);
    } else if (!b.members.empty() || guestMembers > 0) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size() + guestMembers));
        // children and cols grow in step with the compound, so child index i belongs to cols[i].
        // The compound holds raw shape pointers; the shared pointers in children keep those shapes
        // alive.
        for (auto* m : b.members) {
            compound->addChildShape(ToBt(m->relPos - com, m->relRot), m->shape->shape.get());
            children.push_back(m->shape);
            cols.push_back(m->collider);
        }
        // A welded body's colliders where the weld holds them; contacts on them still name it.
        for (const BodyState* g : b.guests)
            for (auto* m : g->members) {
                compound->addChildShape(
                    ToBt(g->weldPos + g->weldRot * m->relPos - com, g->weldRot * m->relRot),
                    m->shape->shape.get());
                children.push_back(m->shape);
                cols.push_back(m->collider);
            }
        newShape = compound.get();
        usesCompound = true;
    }
    uint32_t layers = 0;
    for (auto* m : b.members) layers |= static_cast<uint32_t>(LayerMask::Bit(m->layer));
    for (const BodyState* g : b.guests)
        for (auto* m : g->members) layers |= static_cast<uint32_t>(LayerMask::Bit(m->layer));
    if (!layers) layers = static_cast<uint32_t>(LayerMask::Bit(rb->gameObject()->layer));
    UpdateOwnerFilter(b.ownerInfo, layers);

    b.body->setCollisionShape(newShape);
    b.usesCompound = usesCompound;
    b.colliders = std::move(cols);
    // The old shapes may only go once Bullet no longer refers to them.
    if (b.inWorld) dynamics_->refreshBroadphaseProxy(b.body.get());
    b.compound = std::move(compound);
    b.children = std::move(children);
    b.wheelsDirty = true;

    // Has to follow the new centre, members and shapes, because the inertia is taken about b.com.
    UpdateMass(b);

    // Keep the frame where the Transform is; the centre of mass moved under it.
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    btTransform w = ToBt(pos + rot * com, rot);
    if (created || !b.placed) {
        b.body->setCenterOfMassTransform(w);
        b.body->setLinearVelocity(ToBt(rb->pendingVelocity_));
        b.body->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
        rb->pendingVelocity_ = Vector3();
        rb->pendingAngularVelocity_ = Vector3();
        b.lastPos = pos;
        b.lastRot = rot;
        b.placed = true;
    } else {
        Vector3 v = FromBt(b.body->getLinearVelocity());
        Vector3 wv = FromBt(b.body->getAngularVelocity());
        b.body->setCenterOfMassTransform(w);
        // The velocity belongs to the centre of mass, so moving that point on a spinning body
        // changes it: spin (0, 2, 0) and shift (1, 0, 0) add (0, 0, -2).
        const Vector3 shift = rot * (com - oldCom);
        b.body->setLinearVelocity(ToBt(v + Vector3::Cross(wv, shift)));
        if (!b.kinematic && (b.joinMomentum != Vector3() || b.joinAngular != Vector3())) {
            // Bodies welded on: their motion shared with the whole.
            const Vector3 angular = b.joinAngular - Vector3::Cross(shift, b.joinMomentum);
            // UpdateMass has run, so the inverse mass is that of the whole: momentum 6 joining a
            // total mass of 3 adds 2 to the velocity.
            b.body->setLinearVelocity(b.body->getLinearVelocity() +
                                      ToBt(b.joinMomentum) * b.body->getInvMass());
            b.body->setAngularVelocity(ToBt(wv) + b.body->getInvInertiaTensorWorld() * ToBt(angular));
        }
    }
    // Cleared whether used or not, so joined momentum counts once.
    b.joinMomentum = b.joinAngular = Vector3();
    if (!b.inWorld && !b.host) AddBodyToWorld(b);
    ++b.poseVersion;
    if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
    // Joints hold frames relative to the centre of mass: rebuild them.
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) j->built = false;
    // The host carries this body's shape and mass.
    if (b.host) b.host->shapeDirty = true;
}

// Sets mass and inertia from the Rigidbody, summing the parts about b.com in the frame's axes, so
// b.com, ownCom, members and guests must be current. setMassProps takes a vector, so only the
// diagonal of the sum is passed on.
void World::UpdateMass(BodyState& b) {
    Rigidbody* rb = b.rb;
    bool kinematicChanged = b.kinematic != rb->isKinematic;
    b.mass = rb->mass;
    b.kinematic = rb->isKinematic;
    btRigidBody* body = b.body.get();
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet treats mass 0 as immovable. Leftover velocity is cleared, and sleeping is turned
        // off so that later moves are still noticed.
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(flags);
        // A mass of 0 would make the body static to Bullet, hence the floor.
        float m = std::max(rb->mass, 1e-5f);
        btVector3 inertia(m, m, m);
        if (!b.members.empty() || !b.guests.empty()) {
            btMatrix3x3 sum;
            sum.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
            // A part of mass mi turned by rot, its own inertia `local`, at `at` from the frame.
            auto add = [&](float mi, btVector3 local, Quaternion rot, Vector3 at) {
                btMatrix3x3 r(ToBt(rot));
                btMatrix3x3 diag;
                diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
                // The part's own inertia turned into the frame's axes. The shift then adds its
                // distance from the centre (parallel axis theorem): mass 2 at (3, 0, 0) adds 0
                // about x and 18 about y and z.
                btMatrix3x3 rotated = r * diag * r.transpose();
                btVector3 d = ToBt(at - b.com);
                float dd = d.dot(d);
                btMatrix3x3 shift;
                shift.setValue(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                               dd - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                               dd - d.z() * d.z());
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        sum[row][col] += rotated[row][col] + mi * shift[row][col];
            };
            if (b.members.empty()) {
                add(m, btVector3(m, m, m), Quaternion::identity(), b.ownCom);
            } else {
                float totalVolume = 0;
                for (auto* mem : b.members) totalVolume += mem->volume;
                for (auto* mem : b.members) {
                    // Mass is shared out by volume: 8 over volumes 1 and 3 gives 2 and 6.
                    float mi = m * mem->volume / totalVolume;
                    btVector3 local(0, 0, 0);
                    // A shape that is not convex adds no inertia of its own, only the part from
                    // its offset.
                    if (mem->shape->shape->isConvex()) mem->shape->shape->calculateLocalInertia(mi, local);
                    add(mi, local, mem->relRot, mem->relPos);
                }
            }
            // Welded bodies: their own inertia where the weld holds them.
            for (const BodyState* g : b.guests) {
                float mg = std::max(g->rb->mass, 1e-5f);
                btVector3 local = g->body ? g->body->getLocalInertia() : btVector3(mg, mg, mg);
                add(mg, local, g->weldRot, g->weldPos + g->weldRot * g->com);
                // m grows only after the colliders took their shares of the body's own mass; from
                // here on it is the total for setMassProps.
                m += mg;
            }
            inertia =
                btVector3(std::max(sum[0][0], 1e-6f), std::max(sum[1][1], 1e-6f), std::max(sum[2][2], 1e-6f));
        }
        body->setMassProps(m, inertia);
        // activate cannot lead out of DISABLE_DEACTIVATION, so a body that was kinematic has to be
        // forced out of it.
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->updateInertiaTensor();
    b.constraints = -1;                     // factors and gravity again
    if (b.host) b.host->shapeDirty = true;  // carries this mass
    if (b.inWorld && kinematicChanged) {
        // Kinematic or not changes which pairs exist.
        dynamics_->removeRigidBody(body);
        // AddBodyToWorld returns early while this is set.
        b.inWorld = false;
        AddBodyToWorld(b);
    }
}

void World::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    // Adding a body can make Bullet set the world's gravity on it; -1 makes ApplyBodyConfig write
    // the body's own settings again.
    b.constraints = -1;
}

void World::RemoveBodyFromWorld(BodyState& b) {
    if (b.body && b.inWorld && dynamics_) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void World::ApplyBodyConfig(BodyState& b) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    if (!body) return;
    if (rb->constraints != b.constraints || rb->useGravity != b.useGravity || gravity_ != b.gravity) {
        b.constraints = rb->constraints;
        b.useGravity = rb->useGravity;
        b.gravity = gravity_;
        int k = rb->constraints;
        btVector3 lin((k & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
        btVector3 ang((k & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
        body->setLinearFactor(lin);
        body->setAngularFactor(ang);
        // The factors scale only forces and impulses still to come, so speed already present on a
        // frozen axis is removed here: with Y frozen, (1, 2, 3) becomes (1, 0, 3).
        body->setLinearVelocity(body->getLinearVelocity() * lin);
        body->setAngularVelocity(body->getAngularVelocity() * ang);
        if (rb->useGravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(gravity_));
        } else {
            // Zero gravity alone could be overwritten by the world's; the flag prevents that.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    int ccd = static_cast<int>(rb->collisionDetectionMode);
    if (ccd != b.ccdMode) {
        b.ccdMode = ccd;
        if (rb->collisionDetectionMode == CollisionDetectionMode::Discrete) {
            body->setCcdMotionThreshold(0);
            body->setCcdSweptSphereRadius(0);
        } else {
            btVector3 mn, mx;
            body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            // Half the smallest half-extent serves as both threshold and sweep radius: bounds of 2
            // x 4 x 1 have half-extents 1, 2 and 0.5, so both are 0.25.
            btVector3 e = (mx - mn) * 0.5f;
            float r = std::max(0.01f, std::min(e.x(), std::min(e.y(), e.z())));
            body->setCcdMotionThreshold(r * 0.5f);
            body->setCcdSweptSphereRadius(r * 0.5f);
        }
    }
}

// Moves the Bullet body to where it was asked to be, in order of precedence: the weld, a requested
// move, then a changed Transform. After a requested move, a changed Transform is not acted on in
// that call.
void World::PlaceBody(BodyState& b) {
    if (!b.body) return;
    if (b.host) {
        PlaceWelded(b);
        return;
    }
    Transform* t = b.rb->transform();
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    btRigidBody* body = b.body.get();
    if (b.hasMovePos || b.hasMoveRot) {
        Vector3 fp;
        Quaternion fr;
        BodyFrame(b, fp, fr);
        if (b.hasMovePos) fp = b.movePos;
        if (b.hasMoveRot) fr = b.moveRot.normalized();
        b.hasMovePos = b.hasMoveRot = false;
        body->setWorldTransform(ToBt(fp + fr * b.com, fr));
        // Bullet works out a kinematic body's velocity from the gap between the interpolation and
        // world transforms, so the gap is left for it. A dynamic body has it closed and simply
        // jumps.
        if (!b.kinematic) body->setInterpolationWorldTransform(body->getWorldTransform());
        b.movedByPhysics = true;
        ++b.poseVersion;
        body->activate(true);
        dynamics_->updateSingleAabb(body);
        return;
    }
    if (pos == b.lastPos && rot == b.lastRot) return;
    // Moved by its Transform: the body goes there (a kinematic one sweeps).
    btTransform w = ToBt(pos + rot * b.com, rot);
    if (b.kinematic) {
        body->setWorldTransform(w);
    } else {
        btVector3 v = body->getLinearVelocity(), av = body->getAngularVelocity();
        body->setCenterOfMassTransform(w);
        body->setLinearVelocity(v);
        body->setAngularVelocity(av);
        body->activate(true);
    }
    b.lastPos = pos;
    b.lastRot = rot;
    ++b.poseVersion;
    dynamics_->updateSingleAabb(body);
}

void World::WriteBack(BodyState& b) {
    if (!b.body) return;
    Transform* t = b.rb->transform();
    Vector3 pos;
    Quaternion rot;
    BodyFrame(b, pos, rot);
    t->SetPositionAndRotation(pos, rot);
    // Read back rather than copied from pos and rot: a Transform may round what it is given, and
    // PlaceBody compares exactly, so the difference would pass for an edit.
    b.lastPos = t->position();
    b.lastRot = t->rotation();
}

btRigidBody* World::Refresh(BodyState& b) {
    if (!b.body) {
        Sync();
        return b.body.get();
    }
    if (b.rb->mass != b.mass || b.rb->isKinematic != b.kinematic) {
        if (b.guests.empty())
            UpdateMass(b);
        else
            RebuildBody(b);  // the whole weld's centre of mass moves
    }
    ApplyBodyConfig(b);
    return b.body.get();
}

// A guest moves with its host, so the host is woken. Kinematic bodies are skipped: UpdateMass
// keeps them from sleeping.
void World::WakeBody(BodyState& b) {
    BodyState& moving = b.host ? *b.host : b;
    if (moving.body && !moving.kinematic) moving.body->activate(true);
}

// ---------------------------------------------------------------- joints

namespace {
// Columns: x along axis, y along the secondary axis made perpendicular, z across both.
btMatrix3x3 AxisFrame(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.normalized();
    if (x == Vector3()) x = Vector3::right();
    // Removes the part along x: x = (1, 0, 0) and secondary (1, 1, 0) leave (0, 1, 0). A secondary
    // that is zero or parallel to x leaves nothing, and a world axis well away from x replaces it.
    Vector3 y = secondary - x * Vector3::Dot(secondary, x);
    if (y.sqrMagnitude() < 1e-8f) {
        Vector3 pick = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
        y = pick - x * Vector3::Dot(pick, x);
    }
    y = y.normalized();
    Vector3 z = Vector3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Index 0 to 2 are the linear axes and 3 to 5 the angular ones, in radians. For a limited axis lo
// and hi may come in either order.
void SetMotion(btGeneric6DofSpring2Constraint& c, int index, ConfigurableJointMotion m, float lo, float hi) {
    if (m == ConfigurableJointMotion::Locked)
        c.setLimit(index, 0, 0);
    else if (m == ConfigurableJointMotion::Limited)
        c.setLimit(index, std::min(lo, hi), std::max(lo, hi));
    else
        c.setLimit(index, 1, -1);  // lower above upper: free
}
}  // namespace

// The world holds a raw pointer to the constraint, so it is removed there before being freed.
// Clearing a, b and built makes SyncJoint start afresh.
void World::DestroyConstraint(JointState& j) {
    if (j.welded) Unweld(j);
    if (j.constraint && dynamics_) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
    j.built = false;
}

void World::DropJointsOf(BodyState* b) {
    for (auto& j : joints_)
        if (j->a == b || j->b == b) DestroyConstraint(*j);
}

// Brings one joint in line with its component: finds both bodies, frees them from other joints'
// welds, then welds them or builds a constraint. If either body is not ready, what was built is
// taken down and a later call can try again. A broken joint is left alone.
void World::SyncJoint(JointState& j) {
    if (j.broken) return;
    Joint* joint = j.joint;
    if (GameObject* go = joint->gameObject()) {
        const auto& comps = go->components();
        const Component* last = comps.empty() ? nullptr : comps.back().get();
        if (comps.size() != j.componentCount || last != j.lastComponent || !j.ownBody.get()) {
            j.componentCount = comps.size();
            j.lastComponent = last;
            j.ownBody = joint->GetComponent<Rigidbody>();
        }
    }
    Rigidbody* ownRb = j.ownBody.get();
    BodyState* a = StateOf(ownRb);
    Rigidbody* otherRb = joint->connectedBody.get();
    BodyState* b = StateOf(otherRb);
    // A constraint on a body welded by another joint needs it free first.
    if (a && a->host && a->weld != &j) UnweldBody(*a);
    if (b && b->host) UnweldBody(*b);
    // A connectedBody that was assigned but has been destroyed still counts as wanted, so the
    // joint is taken down rather than tied to the world.
    bool wantsOther = joint->connectedBody.assigned();
    bool aReady = a && a->body && (a->inWorld || (a->host && a->weld == &j));
    if (!aReady || (wantsOther && (!b || !b->body || !b->inWorld)) || a == b) {
        if (!a && !j.constraint && joint->gameObject() && !j.feedback) {
            Debug::LogWarning("a joint needs a Rigidbody on its object: " + joint->gameObject()->name);
            j.feedback = std::make_unique<btJointFeedback>();  // warn once
        }
        DestroyConstraint(j);
        return;
    }
    // A weld that still holds, held where it was made: nothing to do (the common case, every step).
    if (j.welded && a == j.a && b == j.b && joint->anchor == j.weldKey.anchor &&
        joint->connectedAnchor == j.weldKey.connectedAnchor &&
        joint->autoConfigureConnectedAnchor == j.weldKey.autoConfigure && CanWeld(j, *a, *b))
        return;

    JointKey key;
    key.a = a->body.get();
    key.b = b ? b->body.get() : nullptr;
    key.comA = a->com;
    if (b) key.comB = b->com;
    key.kind = static_cast<int>(joint->kind_);
    key.anchor = joint->anchor;
    key.axis = joint->axis;
    key.connectedAnchor = joint->connectedAnchor;
    key.autoConfigure = joint->autoConfigureConnectedAnchor;
    key.enableCollision = joint->enableCollision;
    if (joint->kind_ == Joint::Kind::Hinge) {
        auto* hinge = static_cast<HingeJoint*>(joint);
        key.useLimits = hinge->useLimits;
        key.limitMin = hinge->limits.min;
        key.limitMax = hinge->limits.max;
    } else if (joint->kind_ == Joint::Kind::Configurable) {
        auto* cj = static_cast<ConfigurableJoint*>(joint);
        key.secondaryAxis = cj->secondaryAxis;
        const ConfigurableJointMotion motions[6] = {cj->xMotion,        cj->yMotion,
                                                    cj->zMotion,        cj->angularXMotion,
                                                    cj->angularYMotion, cj->angularZMotion};
        for (int i = 0; i < 6; ++i) key.motions[i] = static_cast<int>(motions[i]);
        const float limits[5] = {cj->linearLimit.limit, cj->lowAngularXLimit.limit,
                                 cj->highAngularXLimit.limit, cj->angularYLimit.limit,
                                 cj->angularZLimit.limit};
        for (int i = 0; i < 5; ++i) key.limits[i] = limits[i];
    }
    if (b && CanWeld(j, *a, *b)) {
        // Only where it holds the body matters to a weld.
        JointKey weld;
        weld.a = key.a;
        weld.b = key.b;
        weld.anchor = key.anchor;
        weld.connectedAnchor = key.connectedAnchor;
        weld.autoConfigure = key.autoConfigure;
        if (j.welded && weld == j.weldKey) return;
        DestroyConstraint(j);
        Weld(j, *a, *b);
        // Read again after Weld, so the stored key holds the anchor as it stands now, which the
        // early return above compares with.
        weld.connectedAnchor = joint->connectedAnchor;
        j.weldKey = weld;
        return;
    }
    // The key alone is not enough: RebuildBody clears built when it has changed a body, even if
    // the keys are equal.
    if (j.constraint && j.built && key == j.key) return;
    DestroyConstraint(j);

    // Frames in each body's centre-of-mass space.
    Vector3 posA, posB;
    Quaternion rotA, rotB;
    BodyFrame(*a, posA, rotA);
    Transform* ta = ownRb->transform();
    Vector3 anchorWorld = posA + rotA * Vector3::Scale(ta->lossyScale(), joint->anchor);
    // Anchor in world units, measured from the centre of mass: anchor y 0.5 at scale 2 with com y
    // 0.25 gives 0.75.
    btVector3 pivotA = ToBt(Vector3::Scale(ta->lossyScale(), joint->anchor) - a->com);
    btVector3 pivotB;
    Quaternion toB;  // from A's frame to B's frame
    // Bullet's fixed body sits at the world origin, so without a second body pivotB and toB are in
    // world space.
    btRigidBody* rbB = &btTypedConstraint::getFixedBody();
    if (b) {
        BodyFrame(*b, posB, rotB);
        Transform* tb = otherRb->transform();
        Vector3 sb = tb->lossyScale();
        if (joint->autoConfigureConnectedAnchor) {
            // The shared anchor point in B's own local units: world x 6 with B at x 4, no turn and
            // scale 2 gives 1.
            Vector3 local = Quaternion::Inverse(rotB) * (anchorWorld - posB);
            joint->connectedAnchor = {sb.x != 0 ? local.x / sb.x : 0, sb.y != 0 ? local.y / sb.y : 0,
                                      sb.z != 0 ? local.z / sb.z : 0};
        }
        pivotB = ToBt(Vector3::Scale(sb, joint->connectedAnchor) - b->com);
        toB = Quaternion::Inverse(rotB) * rotA;
        rbB = b->body.get();
    } else {
        if (joint->autoConfigureConnectedAnchor) joint->connectedAnchor = anchorWorld;
        pivotB = ToBt(joint->connectedAnchor);
        toB = rotA;
    }
    btMatrix3x3 toBm(ToBt(toB));

    std::unique_ptr<btTypedConstraint> c;
    if (auto* hinge = dynamic_cast<HingeJoint*>(joint)) {
        Vector3 axis = joint->axis.normalized();
        if (axis == Vector3()) axis = Vector3::right();
        auto h = std::make_unique<btHingeConstraint>(*a->body, *rbB, pivotA, pivotB, ToBt(axis),
                                                     toBm * ToBt(axis), false);
        if (hinge->useLimits)
            h->setLimit(std::min(hinge->limits.min, hinge->limits.max) * Mathf::Deg2Rad,
                        std::max(hinge->limits.min, hinge->limits.max) * Mathf::Deg2Rad);
        c = std::move(h);
    } else {
        auto* cj = dynamic_cast<ConfigurableJoint*>(joint);
        // Joints of other kinds have no cj: up is the secondary axis and all six axes are locked
        // below, which holds the bodies rigidly.
        btMatrix3x3 basis = AxisFrame(joint->axis, cj ? cj->secondaryAxis : Vector3::up());
        btTransform frameA(basis, pivotA);
        btTransform frameB(toBm * basis, pivotB);
        auto d = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *rbB, frameA, frameB, RO_XYZ);
        if (cj) {
            // One limit serves the linear axes separately: 2 allows -2 to 2 along each limited
            // axis, so the reach is a box, not a sphere.
            float lin = std::fabs(cj->linearLimit.limit);
            SetMotion(*d, 0, cj->xMotion, -lin, lin);
            SetMotion(*d, 1, cj->yMotion, -lin, lin);
            SetMotion(*d, 2, cj->zMotion, -lin, lin);
            float deg = Mathf::Deg2Rad;
            SetMotion(*d, 3, cj->angularXMotion, cj->lowAngularXLimit.limit * deg,
                      cj->highAngularXLimit.limit * deg);
            // The middle angle of the XYZ order breaks down at 90 degrees, so it is kept below:
            // 120 becomes 89.
            float y = std::min(std::fabs(cj->angularYLimit.limit), 89.0f) * deg;
            float z = std::fabs(cj->angularZLimit.limit) * deg;
            SetMotion(*d, 4, cj->angularYMotion, -y, y);
            SetMotion(*d, 5, cj->angularZMotion, -z, z);
        } else {
            for (int i = 0; i < 6; ++i) d->setLimit(i, 0, 0);
        }
        c = std::move(d);
    }
    // DestroyConstraint has already run, so no constraint of this joint still points at the old
    // feedback when it is replaced.
    j.feedback = std::make_unique<btJointFeedback>();
    c->setJointFeedback(j.feedback.get());
    // Bullet's flag means the opposite: true turns collisions between the two bodies off.
    dynamics_->addConstraint(c.get(), !joint->enableCollision);
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.constraint = std::move(c);
    j.a = a;
    j.b = b;
    // What was built: the connected anchor as now written back.
    key.connectedAnchor = joint->connectedAnchor;
    j.key = key;
    j.built = true;
}

}  // namespace dw::physics
