#pragma once
// Settings every car of the vehicle package shares: how the player controls
// the car and which optional effects run.
struct VehicleSettings {
    enum class ControllerType { Keyboard, Mobile };

    static inline ControllerType controllerType = ControllerType::Keyboard;
    // Steering schemes of the on-screen controls; at most one is on.
    static inline bool useSteeringWheel = false;
    static inline bool useAccelerometer = false;
    static inline float tiltSensitivity = 1.5f;
    static inline bool useSkidmarks = true;
    static inline bool useSharedAudioSources = false;

    // Back to the defaults (statics outlive scenes and tests).
    static void Reset();
};
