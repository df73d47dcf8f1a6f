#pragma once
// The vehicle package's car controller: engine with a torque curve, automatic
// gearbox, differential, speed limit, speed-sensitive steering, brakes with
// anti-lock, handbrake drifts, nitro, engine start and engine sound state.
// Drivers (buttons, AI, scripts) write the inputs; the controller turns them
// into wheel torques and steer angles every physics step.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Rigidbody;
class WheelCollider;
class AudioSource;
class GameObject;
class Transform;

struct VehicleWheel {
    // The wheel's mount: holds (or is) the wheel collider's object. Moving it
    // moves the wheel on the car, as damage does.
    Ref<Transform> wheelTransform;
    Ref<WheelCollider> wheelCollider;
    // The visual wheel, placed on the collider's pose every frame.
    Ref<GameObject> wheelModel;
    bool isFront = false;
    bool isSteering = false;
    bool isPowered = false;
    bool isBraking = true;
    bool isHandbrake = false;
    // A wheel switched off gets no motor or brake torque, keeps its steer angle
    // and its model stays put.
    bool enabled = true;

    // Grip as built, so the handbrake can reduce it and give it back.
    float baseSidewaysStiffness = -1;
};

// Engine torque as a fraction of the peak, over the fraction of maximum RPM.
struct TorqueCurve {
    std::vector<Vector2> keys{{0.0f, 0.6f}, {0.45f, 1.0f}, {0.8f, 0.95f}, {1.0f, 0.75f}};
    float Evaluate(float rpmFraction) const;
};

class VehicleController : public Behaviour {
public:
    // Inputs, written by a driver every frame.
    float gasInput = 0;        // 0..1
    float brakeInput = 0;      // 0..1; at a standstill it drives backwards
    float steerInput = 0;      // -1..1, positive to the right
    float handbrakeInput = 0;  // 0..1
    float boostInput = 0;      // 0..1 (more is treated as 1): nitro while useNOS
    // Off: inputs are ignored and the car coasts with engine braking.
    bool canControl = true;

    Ref<Rigidbody> rigid;
    std::vector<VehicleWheel> wheels;

    // Readings. `speed` is km/h along the car's heading (negative backwards).
    // Writing it scales the car's motion to that speed: SetSpeed at once, or a
    // plain write, which takes effect at the next physics step.
    float speed = 0;
    float maxspeed = 190;  // km/h; the engine gives no torque above it
    // 1..gears forward, -1 reverse.
    int currentGear = 1;
    float engineRPM = 900;
    float maxEngineRPM = 7000;
    float minEngineRPM = 900;

    // Engine and gearbox.
    float engineTorque = 340;  // N·m at the top of the curve
    TorqueCurve engineTorqueCurve;
    std::vector<float> gearRatios{3.2f, 2.15f, 1.55f, 1.2f, 0.97f, 0.8f};
    float reverseGearRatio = 3.1f;
    float differentialRatio = 3.7f;
    // Shift points as fractions of maxEngineRPM, and the time a shift takes.
    float gearShiftUpRPM = 0.86f;
    float gearShiftDownRPM = 0.42f;
    float gearShiftTime = 0.25f;
    // Engine braking when off the gas, as a fraction of the engine torque.
    float engineBraking = 0.12f;
    // Below this speed (km/h) the brake pedal selects reverse.
    float reverseSwitchSpeed = 3;
    float maxReverseSpeed = 40;  // km/h

    // Steering: full lock at low speed, shrinking to the high-speed lock.
    float steerAngle = 36;  // degrees
    float highspeedsteerAngle = 9;
    float highspeedsteerAngleAtspeed = 120;  // km/h
    float steeringSpeed = 160;               // degrees per second at the wheels

    // Brakes.
    float brakeTorque = 2400;  // N·m per braking wheel
    bool useABS = true;
    bool useTCS = true;  // traction control
    float handbrakeTorque = 4500;
    // Rear sideways grip at full handbrake, as a fraction of the normal grip.
    float handbrakeGripFactor = 0.45f;

    // Keeps the car planted: a downward force growing with speed squared
    // (N per (m/s)^2), and anti-roll between the wheels of each axle (N per m
    // of suspension difference).
    float downforce = 1.2f;
    float antiRollStiffness = 7000;

    // Nitro: the switch, the tank (0..100), its use per second and the extra torque.
    bool useNOS = false;
    float NoS = 100;
    float nosConsumption = 15;
    float nosTorqueMultiplier = 1.6f;
    // And a push along the heading (m/s²), so the burn is felt even when the
    // tyres cannot take more torque.
    float nosAcceleration = 3;
    bool nosActive = false;  // reading: nitro burning this step

    // Engine start, and state for the engine sound of the front end.
    bool engineRunning = true;
    bool engineStarting = false;
    float engineStartTime = 1.0f;  // seconds
    Ref<AudioSource> engineOffSound;
    float engineSoundVolume = 0;
    float engineSoundPitch = 1;
    float minEngineSoundPitch = 0.6f;
    float maxEngineSoundPitch = 1.8f;

    // Contact sparks: bursts so far and where the last one was.
    int contactSparkCount = 0;
    Vector3 lastContactSparkPoint;

    // Starts the engine: not running for engineStartTime, then running.
    void StartEngine();
    void KillEngine();
    void ContactSpark(Vector3 worldPoint);
    // Scales the car's velocity so its forward speed becomes `kmh` (0 stops it).
    void SetSpeed(float kmh);
    // Speed the powered wheels would give at the current gear and RPM, km/h.
    float GearSpeedAt(float rpm) const;
    // True when every enabled wheel marked isFront touches the ground.
    bool FrontWheelsGrounded() const;
    bool AnyWheelGrounded() const;

    void Awake() override;
    ~VehicleController() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    Routine StartEngineRoutine();
    void ApplyWrittenSpeed();
    void ReadSpeed();
    void UpdateEngine(float throttle, float dt);
    void UpdateGearbox(float throttle, float dt);
    void ApplyWheels(float throttle, float brake, float dt);
    void ApplyAntiRoll();
    void UpdateSound();
    void PlaceWheelModels();
    float CurrentRatio() const;
    // Engine speed the road speed gives in the current gear.
    float RoadRPM() const;

    float speedWritten_ = 0;  // what we last published in `speed`
    float shiftTimer_ = 0;
    float currentSteer_ = 0;  // degrees at the wheels
    // A copied controller must not stop the original's start routine.
    struct RoutineSlot {
        Coroutine routine;
        RoutineSlot() = default;
        RoutineSlot(const RoutineSlot&) {}
        RoutineSlot& operator=(const RoutineSlot&) { return *this; }
    };
    RoutineSlot start_;
};
