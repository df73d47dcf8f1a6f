#pragma once
// A particle system: a small deterministic simulation of points (position,
// velocity, age, colour, size) that the front end draws as billboards.
// Particles leave from the transform in a cone around its forward axis and
// are advanced every Update by the frame time.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Rendering.h"

enum class ParticleSystemSimulationSpace { Local, World };
// What happens to the object once the system has stopped and its last particle died.
enum class ParticleSystemStopAction { None, Disable, Destroy };

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;  // units per second, same space
        float age = 0;
        float lifetime = 1;
        Color color = Color::white();
        float size = 1;
    };

    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever it becomes enabled
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    MinMaxGradient startColor;
    // Times the downward pull of 9.81 units/s².
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float emissionRate = 10;  // particles per second while emitting
    int maxParticles = 1000;
    float coneAngle = 25;  // degrees from the forward axis
    // Particles leave from a random point of a circle this wide round the
    // forward axis (a ring of sparks); 0: from the transform itself.
    float ringRadius = 0;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    // Seeds the system's own generator at its first emission, so effects
    // never disturb the game's random sequence.
    uint32_t randomSeed = 1;

    // Starts (or resumes after Pause) a cycle of emission.
    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    // Freezes emission and particles until Play.
    void Pause();
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    // Playing: started and not stopped, paused or finished (a finished
    // non-looping system plays until its last particle dies).
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    Vector3 WorldPosition(const Particle& p) const;

    ~ParticleSystem() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    float Random01();
    void Finish();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool stopActionDue_ = false;
    double time_ = 0;      // within the cycle
    double emitTime_ = 0;  // total emitting time since Play from stopped
    int64_t rateEmitted_ = 0;
    uint32_t rng_ = 0;
};
