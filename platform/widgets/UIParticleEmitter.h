#pragma once
// Sprites burst out in canvas space from a source and, when a target rect is
// set, fly to it (coins to the counter), each raising onParticleArrived as it
// lands. Without a target each particle lives `lifetime` seconds. Runs in real
// time by default, so slow motion does not slow the coins.
#include <functional>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"

class Transform;
class RectTransform;

class UIParticleEmitter : public Behaviour {
public:
    struct Particle {
        Vector2 position;  // canvas pixels
        Vector2 velocity;  // canvas pixels per second
        float age = 0;
        float size = 0;
        float rotation = 0;  // degrees
    };

    Sprite* sprite = nullptr;
    Color color = Color::white();
    int burstCount = 10;
    float lifetime = 1.5f;
    float startSpeed = 500;
    float startSize = 48;
    float drag = 3;     // how fast the burst slows (per second)
    float gravity = 0;  // canvas pixels per second squared, downwards
    Ref<RectTransform> target;
    float attractDelay = 0.35f;  // seconds before particles turn to the target
    float attractSpeed = 1400;   // canvas pixels per second once they do
    float arriveRadius = 12;
    bool useUnscaledTime = true;
    EventList<> onParticleArrived;

    // Where the front end says a world point lies on the canvas; a source with
    // no rect of its own is placed through this, when set.
    static inline std::function<bool(Vector3 world, Vector2& canvas)> worldToCanvas;

    // Bursts come from this transform (its rect's centre, or its world
    // position through worldToCanvas).
    void AttachTo(Transform* source);
    // Takes the source's position again and clears the particles in flight.
    void Refresh();
    // One burst of `burstCount` particles from the source.
    void Play();
    // No more bursts; with `clear`, the particles in flight go too.
    void Stop(bool clear = true);
    bool isPlaying() const { return playing_; }

    Vector2 origin() const { return origin_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void Update() override;

private:
    Vector2 SourcePoint() const;
    Vector2 TargetPoint(bool& has) const;

    Ref<Transform> source_;
    Vector2 origin_{960, 540};
    std::vector<Particle> particles_;
    bool playing_ = false;
};
