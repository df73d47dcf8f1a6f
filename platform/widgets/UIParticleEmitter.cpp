/*
 * Simulates a burst of particles in canvas space. Play adds particles at the source with random
 * directions and speeds, and Update then moves them in two phases: free flight under drag and
 * gravity, then, if there is a target, a straight run to it once attractDelay has passed. Arrivals
 * are counted while the list is being edited and announced only afterwards.
 */
#include "platform/widgets/UIParticleEmitter.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
    Vector2 d = to - from;
    float m = d.magnitude();
    // Lands exactly on the goal when it is within one step, so a particle never overshoots. A step
    // of 5 from (0, 0) towards (6, 8), 10 away, gives (3, 4).
    return m <= maxStep || m == 0.0f ? to : from + d * (maxStep / m);
}
}  // namespace

void UIParticleEmitter::AttachTo(Transform* source) { source_ = source; }

Vector2 UIParticleEmitter::SourcePoint() const {
    if (Transform* s = source_.get()) {
        if (auto* rt = s->gameObject()->GetComponent<RectTransform>()) return Centre(rt->canvasRect());
        Vector2 canvas;
        // A conversion that returns false falls through to the emitter's own rect, then to the
        // middle of the canvas.
        if (worldToCanvas && worldToCanvas(s->position(), canvas)) return canvas;
    }
    if (auto* rt = GetComponent<RectTransform>()) return Centre(rt->canvasRect());
    return {kCanvasWidth * 0.5f, kCanvasHeight * 0.5f};
}

Vector2 UIParticleEmitter::TargetPoint(bool& has) const {
    auto* rt = target.get();
    has = rt != nullptr;
    return rt ? Centre(rt->canvasRect()) : Vector2();
}

void UIParticleEmitter::Refresh() {
    origin_ = SourcePoint();
    particles_.clear();
    playing_ = false;
}

void UIParticleEmitter::Play() {
    origin_ = SourcePoint();
    for (int i = 0; i < burstCount; ++i) {
        float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
        float speed = startSpeed * Random::Range(0.5f, 1.0f);
        Particle p;
        p.position = origin_;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.size = startSize;
        p.rotation = Random::Range(0.0f, 360.0f);
        // Added to the particles still in flight, so repeated bursts overlap.
        particles_.push_back(p);
    }
    playing_ = !particles_.empty();
}

void UIParticleEmitter::Stop(bool clear) {
    if (clear) particles_.clear();
    // Without `clear`, the emitter counts as playing until the remaining particles are gone.
    playing_ = !particles_.empty();
}

void UIParticleEmitter::Update() {
    if (particles_.empty()) {
        playing_ = false;
        return;
    }
    float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    bool hasTarget = false;
    Vector2 goal = TargetPoint(hasTarget);
    int arrived = 0;
    // Exponential decay slows the burst equally at any frame rate; a drag of 3 leaves about 5% of
    // the speed after one second.
    float slow = std::exp(-drag * dt);
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (hasTarget && p.age >= attractDelay) {
            p.position = MoveTowards(p.position, goal, attractSpeed * dt);
            if (Vector2::Distance(p.position, goal) <= arriveRadius) {
                ++arrived;
                return true;
            }
            return false;
        }
        p.position += p.velocity * dt;
        p.velocity = p.velocity * slow + Vector2(0, gravity * dt);
        // With a target set, age alone never removes a particle; it stays until it arrives.
        return !hasTarget && p.age >= lifetime;
    });
    // Raised after the list is settled: a listener may play or stop the emitter.
    Ref<UIParticleEmitter> self(this);
    // Settled before the events, so a Play called by a listener is not undone.
    if (particles_.empty()) playing_ = false;
    // The reference is tested before each call because a listener may destroy the emitter.
    for (int i = 0; i < arrived && self.get(); ++i) onParticleArrived.Invoke();
}
