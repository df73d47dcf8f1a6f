/*
 * Each physics step turns the driver inputs into wheel torques, steer angles and body forces. The
 * step first settles the speed, then picks the direction of travel, and then runs engine, gearbox,
 * wheels and anti-roll in that order, since each stage uses state the earlier ones have just set.
 * Frame updates only derive the sound values and place the wheel models. The public speed field
 * works both ways: a private copy of the last published value reveals when someone else has
 * written to it.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {
constexpr float kMsToKmh = 3.6f;
// Engine speed changes at most this fast (RPM per second): the flywheel.
constexpr float kRpmRate = 9000;
}  // namespace

// Finds the first key at or beyond x and interpolates from the key before it, so keys must be in
// ascending x order. Outside the keys the end values hold, and an empty curve gives full torque.
// With the default keys, x = 0.225 lies halfway between 0.6 and 1.0 and gives 0.8.
float TorqueCurve::Evaluate(float x) const {
    if (keys.empty()) return 1;
    if (x <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (x <= keys[i].x) {
            const Vector2 a = keys[i - 1], b = keys[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    }
    return keys.back().y;
}

void VehicleController::Awake() {
    if (!rigid) rigid = GetComponent<Rigidbody>();
    // Marks the starting value as already published, so it is not mistaken for a write and pushed
    // into the body.
    speedWritten_ = speed;
}

VehicleController::~VehicleController() { Registry<VehicleController>::Remove(this); }

void VehicleController::OnEnable() {
    shiftTimer_ = 0;
    Registry<VehicleController>::Add(this);
}

void VehicleController::OnDisable() {
    Registry<VehicleController>::Remove(this);
    // A switched-off controller must not leave the last torques on the wheels:
    // the car rolls free with its parking brake on.
    for (auto& w : wheels) {
        if (auto* wc = w.wheelCollider.get()) {
            wc->motorTorque = 0;
            wc->brakeTorque = w.isHandbrake ? handbrakeTorque : 0.0f;
        }
    }
    // These readings are refreshed by the update methods, so they are cleared here rather than
    // left at their last values.
    nosActive = false;
    engineSoundVolume = 0;
}

void VehicleController::StartEngine() {
    // Dropping a start already in progress makes a second call begin the full wait again.
    StopCoroutine(start_.routine);
    engineRunning = false;
    engineStarting = true;
    start_.routine = StartCoroutine(StartEngineRoutine());
}

Routine VehicleController::StartEngineRoutine() {
    co_await wait_seconds(engineStartTime);
    engineRunning = true;
    engineStarting = false;
}

void VehicleController::KillEngine() {
    StopCoroutine(start_.routine);
    engineStarting = false;
    // Cancelling a start that has not finished makes no engine-off sound.
    if (engineRunning)
        if (auto* s = engineOffSound.get()) s->Play();
    engineRunning = false;
}

void VehicleController::ContactSpark(Vector3 worldPoint) {
    ++contactSparkCount;
    lastContactSparkPoint = worldPoint;
}

void VehicleController::SetSpeed(float kmh) {
    auto* rb = rigid.get();
    if (!rb) {
        // Without a body the value is only stored, and both copies are set so it does not count as
        // a pending write.
        speed = speedWritten_ = kmh;
        return;
    }
    Vector3 v = rb->velocity();
    Vector3 fwd = transform()->forward();
    float along = Vector3::Dot(v, fwd);
    float target = kmh / kMsToKmh;
    // The vertical motion is gravity's business: a car stopped in mid-air still falls.
    Vector3 vertical(0, v.y, 0);
    Vector3 flat = v - vertical;
    if (std::fabs(along) > 0.01f) {
        // Scaling keeps the direction of a slide: at 10 m/s along the heading, a request for 72
        // km/h (20 m/s) gives k = 2 and doubles the sideways motion too. A negative k would mirror
        // the slide, so a change of direction uses the heading instead.
        float k = target / along;
        if (k >= 0) {
            flat = flat * k;
        } else {
            flat = fwd * target;
        }
    } else {
        // With almost no forward motion the ratio would blow up, so the velocity is built from the
        // heading and any sideways drift is dropped.
        flat = Vector3(fwd.x, 0, fwd.z) * target;
    }
    rb->SetVelocity(flat + vertical);
    if (kmh == 0) {
        rb->SetAngularVelocity(Vector3::zero());
        // Stopped means the wheels too: a car left with its wheels spinning
        // would set off again by itself.
        for (auto& w : wheels)
            if (auto* wc = w.wheelCollider.get()) wc->SetAngularVelocity(0);
    }
    speed = speedWritten_ = kmh;
}

void VehicleController::ApplyWrittenSpeed() {
    // Exact comparison works because both fields are set to the same value whenever the controller
    // publishes. Writing the value already published therefore changes nothing.
    if (speed != speedWritten_) SetSpeed(speed);
}

void VehicleController::ReadSpeed() {
    if (auto* rb = rigid.get()) speed = Vector3::Dot(rb->velocity(), transform()->forward()) * kMsToKmh;
    speedWritten_ = speed;
}

float VehicleController::CurrentRatio() const {
    // Reverse has its own ratio and is returned as a positive number; ApplyWheels adds the sign.
    // By default first gear gives 3.2 * 3.7 = 11.84.
    if (currentGear < 0) return reverseGearRatio * differentialRatio;
    if (gearRatios.empty()) return differentialRatio;
    int g = std::clamp(currentGear, 1, static_cast<int>(gearRatios.size()));
    return gearRatios[static_cast<size_t>(g - 1)] * differentialRatio;
}

// Divides engine speed by the overall ratio and multiplies by the mean radius of the powered
// wheels. In first gear with 0.34 m wheels, 7000 RPM becomes about 591 wheel RPM, or 76 km/h.
// Returns 0 when no powered wheel has a collider.
float VehicleController::GearSpeedAt(float rpm) const {
    float radius = 0;
    int n = 0;
    for (auto& w : wheels)
        if (auto* wc = w.wheelCollider.get(); wc && w.isPowered) {
            radius += wc->radius;
            ++n;
        }
    if (n == 0) return 0;
    radius /= static_cast<float>(n);
    float wheelRadPerSec = rpm / CurrentRatio() * 2.0f * Mathf::PI / 60.0f;
    return wheelRadPerSec * radius * kMsToKmh;
}

bool VehicleController::FrontWheelsGrounded() const {
    bool any = false;
    for (auto& w : wheels) {
        if (!w.isFront || !w.enabled) continue;
        auto* wc = w.wheelCollider.get();
        // A missing or disabled collider on an enabled front wheel counts as off the ground; with
        // no enabled front wheel the answer is false too.
        if (!wc || !wc->enabled || !wc->isGrounded()) return false;
        any = true;
    }
    return any;
}

bool VehicleController::AnyWheelGrounded() const {
    for (auto& w : wheels)
        if (auto* wc = w.wheelCollider.get(); wc && wc->enabled && wc->isGrounded()) return true;
    return false;
}

// The reverse of GearSpeedAt, using the size of the speed, so the result is not negative when
// rolling backwards. It ignores how fast the wheels really turn.
float VehicleController::RoadRPM() const {
    float radius = 0;
    int n = 0;
    for (auto& w : wheels)
        if (auto* wc = w.wheelCollider.get(); wc && w.isPowered) {
            radius += wc->radius;
            ++n;
        }
    if (n == 0 || radius <= 0) return 0;
    radius /= static_cast<float>(n);
    return std::fabs(speed) / kMsToKmh / radius * 60.0f / (2.0f * Mathf::PI) * CurrentRatio();
}

void VehicleController::UpdateEngine(float throttle, float dt) {
    float wheelRpm = 0;
    int n = 0;
    for (auto& w : wheels)
        if (auto* wc = w.wheelCollider.get(); wc && w.isPowered && w.enabled && wc->enabled) {
            wheelRpm += std::fabs(wc->rpm());
            ++n;
        }
    if (n > 0) wheelRpm /= static_cast<float>(n);
    float driven = wheelRpm * CurrentRatio();
    // The clutch slips in first and reverse, so the engine can rev up from a standstill.
    float slipping = minEngineRPM;
    // At full throttle in first the floor rises from 900 to 2800 RPM (0.4 * 7000); without it a
    // standing car would stay at idle. Reverse is -1, so it passes this test as well.
    if (currentGear <= 1) slipping += throttle * (maxEngineRPM * 0.4f - minEngineRPM);
    float target = engineRunning ? std::clamp(std::max(driven, slipping), minEngineRPM, maxEngineRPM) : 0.0f;
    // A 0.02 s step moves the engine by at most 180 RPM, both when revving up and when dying down
    // to 0.
    engineRPM = Mathf::MoveTowards(engineRPM, target, kRpmRate * dt);
}

void VehicleController::UpdateGearbox(float throttle, float dt) {
    // No second shift can begin while one is under way. The same timer cuts the drive torque in
    // ApplyWheels.
    if (shiftTimer_ > 0) {
        shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
        return;
    }
    // Reverse is chosen in FixedUpdate, not here, and a car in the air keeps its gear.
    if (currentGear < 1 || gearRatios.empty() || !AnyWheelGrounded()) return;
    const int top = static_cast<int>(gearRatios.size());
    currentGear = std::clamp(currentGear, 1, top);
    // Shift on road speed, not on a spinning wheel.
    const float rpmFraction = RoadRPM() / maxEngineRPM;
    if (currentGear < top && rpmFraction > gearShiftUpRPM && throttle > 0.05f) {
        ++currentGear;
        shiftTimer_ = gearShiftTime;
    } else if (currentGear > 1 && rpmFraction < gearShiftDownRPM) {
        // Only when the lower gear would not be over the shift-up point at once.
        float lower = gearRatios[static_cast<size_t>(currentGear - 2)];
        float now = gearRatios[static_cast<size_t>(currentGear - 1)];
        // Predicts the engine speed after the shift: at 0.40 in second, first would give 0.40 *
        // 3.2 / 2.15 = 0.60, below 0.774, so the shift goes ahead. The margin stops the box from
        // hunting between two gears.
        if (rpmFraction * lower / now < gearShiftUpRPM * 0.9f) {
            --currentGear;
            shiftTimer_ = gearShiftTime * 0.5f;
        }
    }
}

void VehicleController::ApplyWheels(float throttle, float brake, float dt) {
    int powered = 0;
    // Switched-off wheels are left out of the count, so the remaining powered wheels share the
    // full torque.
    for (auto& w : wheels)
        if (w.isPowered && w.enabled && w.wheelCollider.get()) ++powered;

    // Engine torque at the wheels, cut during a shift, above the speed limit and at the rev limiter.
    float driveTorque = 0;
    const bool reversing = currentGear < 0;
    const float limit = reversing ? maxReverseSpeed : maxspeed;
    const float overLimit = std::fabs(speed) - limit;
    nosActive = false;
    if (engineRunning && throttle > 0 && shiftTimer_ <= 0 && engineRPM < maxEngineRPM * 0.995f &&
        overLimit < 0) {
        float t = engineTorque * engineTorqueCurve.Evaluate(engineRPM / maxEngineRPM) * throttle;
        if (useNOS && NoS > 0 && boostInput > 0.01f && !reversing) {
            nosActive = true;
            // Scales with the boost input: 0.5 gives 1.3 times the torque, 1 gives 1.6. A full
            // tank lasts about 6.7 s at full use, and drains at the same rate under partial boost.
            t *= 1.0f + (nosTorqueMultiplier - 1.0f) * Mathf::Clamp01(boostInput);
            NoS = std::max(0.0f, NoS - nosConsumption * dt);
        }
        // Ease off over the last 5 km/h so the speed settles at the limit.
        t *= Mathf::Clamp01(-overLimit / 5.0f);
        driveTorque = t * CurrentRatio() * (reversing ? -1.0f : 1.0f);
    }
    const float perWheel = powered > 0 ? driveTorque / static_cast<float>(powered) : 0.0f;
    // Applied as brake torque, so it slows the car whichever way it rolls. Up to 2 km/h there is
    // none. In first with two powered wheels it is 340 * 0.12 * 11.84 / 2, about 242 N·m each.
    const float engineBrake =
        (throttle <= 0 && engineRunning && std::fabs(speed) > 2 && powered > 0)
            ? engineTorque * engineBraking * CurrentRatio() / static_cast<float>(powered)
            : 0.0f;

    // At 60 km/h, halfway to highspeedsteerAngleAtspeed, the lock is 22.5 degrees.
    const float limitDeg = Mathf::Lerp(steerAngle, highspeedsteerAngle,
                                       std::fabs(speed) / std::max(1.0f, highspeedsteerAngleAtspeed));
    const float targetSteer = Mathf::Clamp(canControl ? steerInput : 0.0f, -1.0f, 1.0f) * limitDeg;
    currentSteer_ = Mathf::MoveTowards(currentSteer_, targetSteer, steeringSpeed * dt);
    // The lock shrinks as the car gains speed, so an angle already held must be cut to the new
    // limit at once instead of waiting for the steering rate.
    currentSteer_ = Mathf::Clamp(currentSteer_, -limitDeg, limitDeg);

    const float handbrake = canControl ? Mathf::Clamp01(handbrakeInput) : 0.0f;
    for (auto& w : wheels) {
        auto* wc = w.wheelCollider.get();
        if (!wc) continue;
        // A negative value means not yet recorded. It must be read before the handbrake code below
        // changes the stiffness, or the reduced grip would be taken as normal.
        if (w.baseSidewaysStiffness < 0) w.baseSidewaysStiffness = wc->sidewaysFriction.stiffness;
        if (!w.enabled) {
            wc->motorTorque = 0;
            wc->brakeTorque = 0;
            continue;
        }
        float motor = w.isPowered ? perWheel : 0.0f;
        float brakeT = 0;
        WheelHit hit;
        const bool grounded = wc->GetGroundHit(hit);
        // What this tyre can pass to the road at the peak of its grip curve (N·m).
        const float peakTorque = grounded ? hit.force * wc->radius * wc->forwardFriction.extremumValue *
                                                wc->forwardFriction.stiffness
                                          : 0.0f;
        if (w.isBraking && brake > 0) {
            brakeT = brake * brakeTorque;
            // Anti-lock: no more than the tyre can take, and less while it slides.
            if (useABS && grounded) {
                bool sliding = std::fabs(hit.forwardSlip) > wc->forwardFriction.extremumSlip * 0.5f;
                // With a 3000 N load, a 0.34 m radius and grip factors of 1, the peak is 1020 N·m:
                // the cap is 1122 while gripping and 306 while sliding.
                brakeT = std::min(brakeT, peakTorque * (sliding ? 0.3f : 1.1f));
            }
        }
        // Traction control: no more than the tyre can take, and less while it spins.
        if (useTCS && grounded && motor != 0) {
            bool spinning = std::fabs(hit.forwardSlip) > wc->forwardFriction.extremumSlip;
            // The limit works on the size of the torque, and copysign restores the sign so reverse
            // drive stays negative.
            motor = std::copysign(std::min(std::fabs(motor), peakTorque * (spinning ? 0.5f : 1.05f)), motor);
        }
        // The larger torque wins; they are not added. This and the handbrake come after the
        // anti-lock cap, so that cap does not limit them.
        if (w.isPowered && engineBrake > 0) brakeT = std::max(brakeT, engineBrake);
        if (w.isHandbrake && handbrake > 0) {
            brakeT = std::max(brakeT, handbrake * handbrakeTorque);
            // Drive fades as the handbrake comes on, so at full pull the engine does not work
            // against it.
            motor *= 1.0f - handbrake;
            wc->sidewaysFriction.stiffness =
                w.baseSidewaysStiffness * Mathf::Lerp(1, handbrakeGripFactor, handbrake);
        } else if (w.isHandbrake) {
            wc->sidewaysFriction.stiffness = w.baseSidewaysStiffness;
        }
        wc->motorTorque = motor;
        wc->brakeTorque = brakeT;
        if (w.isSteering) wc->steerAngle = currentSteer_;
    }
}

void VehicleController::ApplyAntiRoll() {
    auto* rb = rigid.get();
    if (!rb || antiRollStiffness <= 0) return;
    // Extension of each wheel's suspension: 0 compressed .. 1 hanging free.
    auto travel = [](WheelCollider* wc, Vector3& at) {
        Vector3 pos;
        Quaternion rot;
        wc->GetWorldPose(pos, rot);
        at = pos;
        // A wheel off the ground counts as fully extended.
        if (!wc->isGrounded() || wc->suspensionDistance <= 0) return 1.0f;
        Vector3 mount = wc->transform()->TransformPoint(wc->center);
        return Mathf::Clamp01(Vector3::Dot(mount - pos, wc->transform()->up()) / wc->suspensionDistance);
    };
    // One pass for the rear wheels, one for the front.
    for (int front = 0; front < 2; ++front) {
        WheelCollider* left = nullptr;
        WheelCollider* right = nullptr;
        for (auto& w : wheels) {
            auto* wc = w.wheelCollider.get();
            if (!wc || !w.enabled || !wc->enabled || w.isFront != (front == 1)) continue;
            // The side comes from the collider's position in car space, not from list order. If
            // several wheels share a side, the last one is used.
            Vector3 local = transform()->InverseTransformPoint(wc->transform()->position());
            (local.x < 0 ? left : right) = wc;
        }
        if (!left || !right) continue;
        Vector3 atL, atR;
        float force = (travel(left, atL) - travel(right, atR)) * antiRollStiffness;
        Vector3 up = transform()->up();
        // If the left has travel 0.8 and the right 0.3, the force is 3500 N: the body is pushed
        // down on the extended left and up on the compressed right, which levels it. A wheel in
        // the air gets no force.
        if (left->isGrounded()) rb->AddForceAtPosition(up * -force, atL);
        if (right->isGrounded()) rb->AddForceAtPosition(up * force, atR);
    }
}

void VehicleController::FixedUpdate() {
    if (!rigid) rigid = GetComponent<Rigidbody>();
    auto* rb = rigid.get();
    // Must come before ReadSpeed, which would otherwise replace a speed written from outside with
    // the body's own.
    ApplyWrittenSpeed();
    ReadSpeed();
    const float dt = Time::fixedDeltaTime;

    float gas = canControl ? Mathf::Clamp01(gasInput) : 0.0f;
    float brakePedal = canControl ? Mathf::Clamp01(brakeInput) : 0.0f;

    // The brake pedal at a standstill selects reverse; gas selects first again.
    if (currentGear >= 1 && brakePedal > 0.1f && gas < 0.1f && speed < reverseSwitchSpeed) {
        currentGear = -1;
    } else if (currentGear < 0 && gas > 0.1f && speed > -reverseSwitchSpeed) {
        currentGear = 1;
    } else if (currentGear == 0) {
        currentGear = 1;
    }
    const bool reversing = currentGear < 0;
    // In reverse the pedals swap roles: the brake pedal drives and the gas pedal brakes.
    const float throttle = reversing ? brakePedal : gas;
    const float brake = reversing ? gas : brakePedal;

    UpdateEngine(throttle, dt);
    UpdateGearbox(throttle, dt);
    ApplyWheels(throttle, brake, dt);
    ApplyAntiRoll();
    // Relies on ApplyWheels having set nosActive for this step.
    if (rb && nosActive && AnyWheelGrounded())
        rb->AddForce(transform()->forward() * (nosAcceleration * Mathf::Clamp01(boostInput)),
                     ForceMode::Acceleration);
    if (rb && downforce > 0 && AnyWheelGrounded()) {
        // The force uses m/s: 108 km/h is 30 m/s, so the default factor gives 1.2 * 900 = 1080 N.
        float v = speed / kMsToKmh;
        rb->AddForce(transform()->up() * (-downforce * v * v));
    }
}

void VehicleController::Update() {
    // Also picks up a written speed on frames that fall between physics steps.
    ApplyWrittenSpeed();
    UpdateSound();
    PlaceWheelModels();
}

void VehicleController::UpdateSound() {
    float span = std::max(1.0f, maxEngineRPM - minEngineRPM);
    // At 3950 RPM this is 0.5, giving a default pitch of 1.2; the span is at least 1 to avoid
    // dividing by zero.
    float x = Mathf::Clamp01((engineRPM - minEngineRPM) / span);
    engineSoundPitch = Mathf::Lerp(minEngineSoundPitch, maxEngineSoundPitch, x);
    float throttle = currentGear < 0 ? brakeInput : gasInput;
    engineSoundVolume =
        engineRunning ? Mathf::Lerp(0.35f, 1.0f, canControl ? Mathf::Clamp01(throttle) : 0.0f) : 0.0f;
}

void VehicleController::PlaceWheelModels() {
    for (auto& w : wheels) {
        auto* wc = w.wheelCollider.get();
        auto* model = w.wheelModel.get();
        if (!wc || !model || !w.enabled || !wc->enabled) continue;
        Vector3 pos;
        Quaternion rot;
        wc->GetWorldPose(pos, rot);
        model->transform()->SetPositionAndRotation(pos, rot);
    }
}
