/*
 * Simulates particles frame by frame: Update ages and moves the live ones, drops the expired,
 * emits what is due, and performs the stop action once the system has stopped and is empty. Play,
 * Stop and Pause mainly set flags that Update reads, so the stop action waits for an Update even
 * when Stop clears the particles. Disabling discards both the particles and a pending stop action.
 */
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr float kGravity = 9.81f;
// Rounding slack so that rate x time lands on whole counts despite float frames.
constexpr double kCountSlack = 1e-4;
}  // namespace

float ParticleSystem::Random01() {
    // Xorshift can never leave a zero state, so zero can mean "not seeded yet" and a zero seed is
    // replaced. Changing randomSeed after the first draw has no effect.
    if (rng_ == 0) rng_ = randomSeed ? randomSeed : 0x9E3779B9u;
    // xorshift32
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1).
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    // Resuming returns before the resets below, so the cycle goes on where it paused.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    stopActionDue_ = false;
    time_ = 0;
    emitTime_ = 0;
    rateEmitted_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    bool wasRunning = playing_ || paused_;
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (clear) particles_.clear();
    // Only a running system arms the action, so stopping twice does not trigger it twice.
    if (wasRunning) stopActionDue_ = true;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // A direction in the cone: uniform angle from the axis, uniform around it.
    float theta = Random01() * coneAngle * Mathf::Deg2Rad;
    float phi = Random01() * 2.0f * Mathf::PI;
    Vector3 dir(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    Particle p;
    if (ringRadius > 0) {
        const float around = Random01() * 2.0f * Mathf::PI;
        p.position = Vector3(std::cos(around) * ringRadius, std::sin(around) * ringRadius, 0);
    }
    Transform* t = transform();
    // World particles are converted once, at birth, and no longer follow the transform; local ones
    // are converted on reading in WorldPosition.
    if (simulationSpace == ParticleSystemSimulationSpace::World && t) {
        p.position = t->TransformPoint(p.position);
        dir = t->rotation() * dir;
    }
    p.velocity = dir * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor.mode == MinMaxGradient::Mode::TwoColors
                  ? Color::Lerp(startColor.colorMin, startColor.colorMax, Random01())
                  : startColor.colorMin;
    particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    Transform* t = transform();
    if (simulationSpace == ParticleSystemSimulationSpace::World || !t) return p.position;
    return t->TransformPoint(p.position);
}

ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }

void ParticleSystem::OnEnable() {
    Registry<ParticleSystem>::Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Registry<ParticleSystem>::Remove(this);
    // A pooled effect switched back on starts afresh.
    playing_ = emitting_ = paused_ = false;
    stopActionDue_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    if (paused_) return;
    float dt = (useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * simulationSpeed;
    if (dt <= 0) return;

    // Advance and retire the live particles.
    Vector3 pull(0, -kGravity * gravityModifier, 0);
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity is updated before position: from rest with gravityModifier 1 and dt 0.1, the
        // first step gives -0.981 and then a drop of 0.0981.
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && emitting_) {
        // Emit by total emitting time so the count over a span is rate x span,
        // whatever the frame lengths were.
        double step = dt;
        // A non-looping system counts only the time left: with duration 1, time_ 0.9 and dt 0.25,
        // just 0.1 is added, so a rate of 10 yields 10 particles and not 11.
        if (!loop) step = std::min(step, std::max(0.0, static_cast<double>(duration) - time_));
        emitTime_ += step;
        int64_t due = static_cast<int64_t>(std::floor(emitTime_ * emissionRate + kCountSlack));
        // Emissions refused at maxParticles still count as emitted, so they are not made up in a
        // burst later.
        for (; rateEmitted_ < due; ++rateEmitted_) EmitOne();
        time_ += dt;
        if (time_ >= duration) {
            // Only the cycle time wraps; emitTime_ keeps growing, because rateEmitted_ is compared
            // with its running total.
            if (loop && duration > 0)
                time_ = std::fmod(time_, static_cast<double>(duration));
            else
                emitting_ = false;
        }
    }

    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        stopActionDue_ = true;
    }
    if (stopActionDue_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    stopActionDue_ = false;
    if (stopAction == ParticleSystemStopAction::Disable)
        gameObject()->SetActive(false);
    else if (stopAction == ParticleSystemStopAction::Destroy)
        Object::Destroy(gameObject());
}
