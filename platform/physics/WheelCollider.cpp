/*
 * Turns wheels into forces on Bullet bodies and keeps the state that the pose, rpm and ground hit
 * queries read back. StepWheels picks the bodies whose wheels need work; StepWheelsOf casts a ray
 * down from each wheel, gets the suspension load from how far the ray was cut short, hands load
 * and ground speed to TyreForces and applies the result at the contact. Forces only gather in the
 * body here, so this has to run before the simulation step that uses them up. Weight shares are
 * cached per body until wheelsDirty is set.
 */
#include "platform/physics/WheelCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Tyre.h"
#include "platform/physics/World.h"

using dw::physics::FromBt;
using dw::physics::ToBt;

// A parabola up to the peak, a smoothstep down to the asymptote, then flat. Half way to
// extremumSlip gives 0.75 of extremumValue; half way between the two slips gives the mean of the
// two values.
float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    if (s <= extremumSlip) {
        // Only a slip of zero gets here with a peak at zero; returning now avoids 0 / 0.
        if (extremumSlip <= 0) return extremumValue;
        // Rises steeply and flattens into the peak.
        float x = 1.0f - s / extremumSlip;
        return extremumValue * (1.0f - x * x);
    }
    // The second test covers a curve with no falling stretch: it drops straight to the asymptote,
    // and the division below never sees a zero span.
    if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
    float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
}

// Sideways slip is an angle in radians, so the peak at 0.2 lies near 11 degrees.
WheelCollider::WheelCollider() : Collider(Kind::Wheel) {
    sidewaysFriction.extremumSlip = 0.2f;
    sidewaysFriction.extremumValue = 1;
    sidewaysFriction.asymptoteSlip = 0.5f;
    sidewaysFriction.asymptoteValue = 0.75f;
}

// Leaves hit untouched when the wheel is off the ground, so check the result before reading it.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& pos, Quaternion& quat) const {
    Transform* t = transform();
    if (!t) return;
    Vector3 up = t->up();
    // With no compression the wheel hangs the full suspensionDistance below its centre point;
    // fully compressed it sits on that point.
    pos = t->TransformPoint(center) - up * (std::max(0.0f, suspensionDistance) - compression_);
    // Steering comes before spin in the product, so the wheel rolls about its steered axle.
    quat = t->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
           Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * Mathf::PI); }

Bounds WheelCollider::bounds() const {
    Vector3 p;
    Quaternion q;
    GetWorldPose(p, q);
    return Bounds(p, Vector3(radius, radius, radius) * 2.0f);
}

// Treats the wheel as a ball of its radius round the current pose; a point inside is its own
// answer.
Vector3 WheelCollider::ClosestPoint(Vector3 p) const {
    Vector3 c;
    Quaternion q;
    GetWorldPose(c, q);
    Vector3 d = p - c;
    if (d.sqrMagnitude() <= radius * radius) return p;
    return c + d.normalized() * radius;
}

namespace dw::physics {
namespace {
// Each wheel's share of the weight: the least-squares split whose moments
// balance about the centre of mass (x across, z along the body).
std::vector<float> WeightShares(const std::vector<Vector3>& local) {
    size_t n = local.size();
    std::vector<float> w(n, n ? 1.0f / static_cast<float>(n) : 0.0f);
    if (n < 2) return w;
    double m[3][3] = {};
    for (auto& p : local) {
        double row[3] = {1.0, p.x, p.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
    }
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                 m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    double y[3];
    // The determinant vanishes when the wheels lie in one line, as any two do. The tolerance grows
    // with the spread of the wheels.
    if (std::fabs(det) > 1e-9 * (1.0 + m[1][1] * m[2][2])) {
        // y = M^-1 (1, 0, 0): the first column of the inverse.
        y[0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
        y[1] = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det;
        y[2] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    } else {
        // In a line: balance along the line only.
        double a = m[0][0], b = m[0][2], d = m[2][2];
        double det2 = a * d - b * b;
        // No spread along z leaves nothing to balance, so the equal shares stand. Otherwise,
        // wheels at z = 1 and z = -1.5 get 0.6 and 0.4, whose moments cancel.
        if (std::fabs(det2) < 1e-9) return w;
        y[0] = d / det2;
        y[1] = 0;
        y[2] = -b / det2;
    }
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        double v = y[0] + y[1] * local[i].x + y[2] * local[i].z;
        // A centre of mass outside the wheels' footprint can ask a wheel to pull down; it gets
        // nothing instead, and the rest are scaled back to a sum of 1.
        w[i] = static_cast<float>(std::max(0.0, v));
        sum += w[i];
    }
    if (sum <= 0) return std::vector<float>(n, 1.0f / static_cast<float>(n));
    for (auto& v : w) v = static_cast<float>(v / sum);
    return w;
}
}  // namespace

void World::StepWheels(float dt) {
    for (auto& b : bodies_) {
        if (b->wheels.empty()) continue;
        if (!b->body || !b->inWorld || b->kinematic) {
            // Clears the flag so that GetGroundHit doesn't go on reporting an old contact.
            for (auto* w : b->wheels) w->grounded_ = false;
            continue;
        }
        // A parked car may sleep; a driven one wakes.
        bool driven = false;
        for (auto* w : b->wheels) driven = driven || w->motorTorque != 0;
        // Wheels of a sleeping body keep their last compression, spin and hit.
        if (!b->body->isActive() && !driven) continue;
        StepWheelsOf(*b, dt);
    }
}

void World::StepWheelsOf(BodyState& b, float dt) {
    btRigidBody* body = b.body.get();
    float bodyMass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
    Vector3 com = FromBt(body->getCenterOfMassPosition());
    Quaternion bodyRot = FromBt(body->getWorldTransform().getRotation());
    Quaternion toBody = Quaternion::Inverse(bodyRot);
    float g = gravity_.magnitude();

    if (b.wheelsDirty) {
        // Shares are set by where all the body's wheels are, so a lost wheel leaves its corner unsupported.
        b.wheelsDirty = false;
        std::vector<WheelCollider*> all;
        for (auto* w : b.rb->gameObject()->GetComponentsInChildren<WheelCollider>())
            if (w->attachedRigidbody() == b.rb) all.push_back(w);
        std::vector<Vector3> local;
        // Offsets from the centre of mass, turned into the body's axes, as WeightShares expects.
        for (auto* w : all) local.push_back(toBody * (w->transform()->TransformPoint(w->center) - com));
        std::vector<float> shares = WeightShares(local);
        b.wheelShares.clear();
        for (size_t i = 0; i < all.size(); ++i) b.wheelShares.emplace_back(all[i], shares[i]);
    }
    auto shareOf = [&](WheelCollider* w) {
        for (auto& [wc, share] : b.wheelShares)
            if (wc == w) return share;
        // A wheel missing from the cached shares carries no sprung weight.
        return 0.0f;
    };

    // The wheels' rays all lie round the body: the broadphase is walked once for them.
    {
        bool first = true;
        Vector3 lo, hi;
        for (WheelCollider* w : b.wheels) {
            Transform* t = w->transform();
            Vector3 origin = t->TransformPoint(w->center);
            // Must reach as far as the ray cast below, with the same lower limits on travel and
            // radius, or ground near the ray's end could be left out of the gathered leaves.
            Vector3 end =
                origin - t->up() * (std::max(0.0f, w->suspensionDistance) + std::max(0.01f, w->radius));
            if (first) lo = hi = origin;
            first = false;
            lo = Vector3::Min(lo, Vector3::Min(origin, end));
            hi = Vector3::Max(hi, Vector3::Max(origin, end));
        }
        GatherLeaves(lo, hi, wheelLeaves_);
    }

    bool pushed = false;
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelCollider& w = *b.wheels[i];
        Transform* t = w.transform();
        w.sprungMass_ = shareOf(&w) * bodyMass;
        float r = std::max(0.01f, w.radius);
        float travel = std::max(0.0f, w.suspensionDistance);
        // A solid disc's inertia, with a floor because the spin formulas divide by it.
        float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);
        float brake = std::max(0.0f, w.brakeTorque);
        // Dividing, rather than subtracting, means that damping can shrink the spin but never
        // reverse it, however large the rate or step.
        float omega = w.angularVelocity_ / (1.0f + std::max(0.0f, w.wheelDampingRate) * dt / inertia);

        Vector3 up = t->up();
        Vector3 origin = t->TransformPoint(w.center);
        RayFilter filter;
        filter.layerMask = w.layerMask;
        filter.ignoreBody = &b;
        filter.matrixLayer = Mathf::Clamp(w.gameObject()->layer, 0, 31);
        RaycastHit hit;
        if (!RayClosestAmong(wheelLeaves_, origin, -up, travel + r, filter, &hit)) {
            omega = SpinInAir(omega, w.motorTorque, brake, inertia, dt);
            w.angularVelocity_ = omega;
            // Wrapped to one turn so the angle doesn't lose precision as it grows.
            w.spinAngle_ = std::fmod(w.spinAngle_ + omega * dt * Mathf::Rad2Deg, 360.0f);
            w.compression_ = 0;
            w.grounded_ = false;
            w.hit_ = WheelHit{};
            continue;
        }

        BodyState* ground = hit.rigidbody ? StateOf(hit.rigidbody) : nullptr;
        if (ground && ground->host) ground = ground->host;  // a welded body moves with its host
        // Only a dynamic body in the world takes the reaction force; a kinematic one still counts
        // for its surface speed below.
        btRigidBody* groundBody =
            ground && ground->body && ground->inWorld && !ground->kinematic ? ground->body.get() : nullptr;
        Vector3 p = hit.point;
        Vector3 n = hit.normal;
        Vector3 vBody = FromBt(body->getVelocityInLocalPoint(ToBt(p - com)));
        Vector3 vGround;
        if (ground && ground->body)
            vGround = FromBt(
                ground->body->getVelocityInLocalPoint(ToBt(p) - ground->body->getCenterOfMassPosition()));
        Vector3 vRel = vBody - vGround;
        // The floor of 5% gives a wheel with no share of the weight some mass for the hard stop
        // and for the tyre, which divides by it.
        float mShare = std::max(w.sprungMass_, bodyMass * 0.05f);

        // Suspension: the sprung weight at the rest point, spring and damper about it.
        float depth = travel + r - hit.distance;
        // With travel 0.3, radius 0.4 and a hit at 0.5, depth and compression are both 0.2.
        float x = Mathf::Clamp(depth, 0.0f, travel);
        // Measured as compression: targetPosition 0 rests fully compressed, 1 fully extended. At
        // rest the spring term is zero and the load is just the weight share.
        float rest = (1.0f - Mathf::Clamp01(w.suspensionSpring.targetPosition)) * travel;
        float closing = -Vector3::Dot(vRel, up);
        float load =
            w.sprungMass_ * g + w.suspensionSpring.spring * (x - rest) + w.suspensionSpring.damper * closing;
        // The ground can push but not pull, so a fast rebound gives zero load.
        load = std::max(0.0f, load);
        if (depth > travel && closing > 0) load += closing * mShare / dt;  // bottomed out: a hard stop

        // Tyre frame on the ground plane. The tyre sees the body sliding and
        // turning on that plane; roll and pitch are left to the springs, or
        // the tyres would chase the body's sway and set it rocking.
        Vector3 steered =
            t->rotation() * (Quaternion::AngleAxis(w.steerAngle, Vector3::up()) * Vector3::forward());
        // Flattened onto the ground plane so that the drive force has no part along the normal.
        Vector3 fwd = (steered - n * Vector3::Dot(steered, n)).normalized();
        Vector3 side = Vector3::Cross(n, fwd);
        Vector3 spin = FromBt(body->getAngularVelocity());
        // Keeps only the turning about the ground normal, unlike vBody above, which includes roll
        // and pitch for the damper.
        Vector3 vPlanar =
            FromBt(body->getLinearVelocity()) + Vector3::Cross(n * Vector3::Dot(spin, n), p - com) - vGround;
        float vLong = Vector3::Dot(vPlanar, fwd);

        TyreInput tyre;
        tyre.dt = dt;
        tyre.radius = r;
        tyre.inertia = inertia;
        tyre.motorTorque = w.motorTorque;
        tyre.brakeTorque = brake;
        tyre.spin = omega;
        tyre.load = load;
        tyre.mass = mShare;
        tyre.forwardSpeed = vLong;
        tyre.sidewaysSpeed = Vector3::Dot(vPlanar, side);
        tyre.forwardFriction = w.forwardFriction;
        tyre.sidewaysFriction = w.sidewaysFriction;
        const TyreOutput grip = TyreForces(tyre);
        omega = grip.spin;

        Vector3 force = fwd * grip.forwardForce + side * grip.sidewaysForce + up * load;
        // Bullet adds this to the body's total without changing its velocity yet, so later wheels
        // in the loop still see the speeds from before the step.
        body->applyForce(ToBt(force), ToBt(p - com));
        pushed = true;
        if (groundBody) {
            // The equal and opposite push, about the ground body's own centre of mass; it is woken
            // so that the force takes effect.
            groundBody->applyForce(ToBt(-force), ToBt(p) - groundBody->getCenterOfMassPosition());
            groundBody->activate(true);
        }

        w.angularVelocity_ = omega;
        w.spinAngle_ = std::fmod(w.spinAngle_ + omega * dt * Mathf::Rad2Deg, 360.0f);
        w.compression_ = x;
        w.grounded_ = true;
        w.hit_.point = p;
        w.hit_.normal = n;
        // The suspension load alone, without the tyre's friction.
        w.hit_.force = load;
        w.hit_.forwardSlip = grip.forwardSlip;
        w.hit_.sidewaysSlip = grip.sidewaysSlip;
        w.hit_.collider = hit.collider;
    }
    // Wakes a sleeping body that is being driven; a wheel that met no ground doesn't count.
    if (pushed) body->activate(true);
}

}  // namespace dw::physics
