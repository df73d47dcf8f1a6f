/*
 * Plays clips on objects and runs trigger-driven state machines, both moved on by their Update.
 * Animation::Update advances a playing state, poses the object through SampleClip, then sends the
 * events passed in that step. Animator::Update advances its current state, samples its motion and
 * then looks for a transition. Poses come from AnimationCurve::Evaluate, which needs its keys in
 * time order, as SetKeys and AddKey keep them.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
std::string OwnerName(const Component& c) { return c.gameObject() ? c.gameObject()->name : std::string("?"); }
}  // namespace

// ---------------------------------------------------------------- clips

void SampleClip(const AnimationClip& c, Transform* root, float time) {
    if (!root || !c.movesObjects()) return;
    // Each moved transform is read once and written once, whatever its curves.
    struct Pose {
        Transform* t;
        Vector3 pos, euler, scale;
        // Rotation is written back only when a curve drives it, so a clip that only moves or
        // scales leaves it untouched.
        bool eulerSet = false;
    };
    std::vector<Pose> poses;
    for (const auto& curve : c.curves()) {
        Transform* t = curve.path.empty() ? root : root->Find(curve.path);
        if (!t) continue;
        auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.t == t; });
        if (it == poses.end()) {
            // Starts from the current pose, so axes without a curve keep their values: a clip with
            // only LocalPositionX leaves y and z alone.
            poses.push_back({t, t->localPosition(), t->localEulerAngles(), t->localScale()});
            it = poses.end() - 1;
        }
        const float v = curve.curve.Evaluate(time);
        // Relies on AnimatedProperty listing x, y, z in threes, as position, rotation, scale.
        // LocalEulerY is 4: 4 / 3 = 1 picks rotation and 4 % 3 = 1 picks y. Reordering the enum
        // breaks this.
        const int axis = static_cast<int>(curve.property) % 3;
        switch (static_cast<int>(curve.property) / 3) {
            case 0:
                it->pos[axis] = v;
                break;
            case 1:
                it->euler[axis] = v;
                it->eulerSet = true;
                break;
            default:
                it->scale[axis] = v;
                break;
        }
    }
    for (const Pose& p : poses) {
        p.t->SetLocalPosition(p.pos);
        if (p.eulerSet) p.t->SetLocalEulerAngles(p.euler);
        p.t->SetLocalScale(p.scale);
    }
}

// The length counts only when the name is new: asking for 2 seconds and later for 5 under the same
// name returns the 2-second clip. The library owns the clips and erases none.
AnimationClip* AnimationClip::Named(std::string_view name, float length) {
    static std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> library;
    auto it = library.find(name);
    if (it != library.end()) return it->second.get();
    auto c = std::make_unique<AnimationClip>();
    c->name = std::string(name);
    c->length = length;
    AnimationClip* raw = c.get();
    library.emplace(std::string(name), std::move(c));
    return raw;
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    for (auto& c : curves_)
        if (c.path == path && c.property == property) {
            c.curve.SetKeys(std::move(keys));
            return;
        }
    curves_.push_back({std::move(path), property, AnimationCurve(std::move(keys))});
}

void AnimationClip::ClearCurves() { curves_.clear(); }

void AnimationClip::AddEvent(float time, std::string function) {
    // Content that builds the same clip again adds nothing twice.
    for (const auto& e : events_)
        if (e.time == time && e.function == function) return;
    events_.push_back({time, std::move(function)});
}

// ---------------------------------------------------------------- Animation

Animation::Animation(const Animation& o)
    : Behaviour(o), clip(o.clip), playAutomatically(o.playAutomatically), wrapMode(o.wrapMode) {
    // A copy has the same clips, none of them playing yet.
    for (auto& s : o.states_) {
        // The copy gets its own state objects, keeping name, speed and wrap mode, but they point
        // at the same clips.
        auto c = std::make_unique<AnimationState>(*s);
        c->playing = false;
        c->time = 0;
        states_.push_back(std::move(c));
    }
}

AnimationState* Animation::Find(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

void Animation::AddClip(AnimationClip* c, std::string_view name) {
    if (!c || name.empty()) return;
    if (auto* s = Find(name)) {
        // Swaps the clip inside the existing state, so its time, speed and playing flag carry on
        // and pointers to the state stay valid.
        s->clip = c;
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = std::string(name);
    s->clip = c;
    states_.push_back(std::move(s));
}

// Destroys the state, so a pointer to it from operator[] must not be used afterwards.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name == name; });
}

AnimationState* Animation::operator[](std::string_view name) {
    if (auto* s = Find(name)) return s;
    // The default clip is a state even before anything played it.
    if (clip && clip->name == name) {
        AddClip(clip);
        return Find(name);
    }
    return nullptr;
}

// Being const, this cannot add the default clip as a state, so it returns null for that clip until
// something else has added it.
const AnimationState* Animation::operator[](std::string_view name) const {
    if (auto* s = Find(name)) return s;
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        Debug::LogWarning("animation on " + OwnerName(*this) + " has no default clip to play");
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(std::string_view stateName) {
    AnimationState* s = (*this)[stateName];
    if (!s) {
        Debug::LogWarning("animation on " + OwnerName(*this) + ": state " + std::string(stateName) +
                          " could not be played: no such clip");
        return false;
    }
    for (auto& other : states_)
        if (other.get() != s && other->playing) {
            other->playing = false;
            other->time = 0;
        }
    // The time is left alone so that a playing state goes on. Stop, and the end of a Once clip,
    // have already rewound to 0, so a fresh start begins there.
    s->playing = true;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->playing = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view stateName) {
    if (auto* s = Find(stateName)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->playing; });
}

bool Animation::IsPlaying(std::string_view stateName) const {
    auto* s = Find(stateName);
    return s && s->playing;
}

// The first mode that is not Default wins, in the order state, component, clip, then Once. A
// looping clip on a component set to Once therefore plays once.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (s.clip && s.clip->wrapMode != WrapMode::Default) return s.clip->wrapMode;
    return WrapMode::Once;
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

float Animation::ClipTime(const AnimationState& s) const {
    const float len = s.length();
    // Also keeps a zero length out of the fmod calls below.
    if (len <= 0) return 0;
    switch (EffectiveWrap(s)) {
        case WrapMode::Loop:
            // With length 2, a play time of 5 gives clip time 1.
            return std::fmod(std::max(0.0f, s.time), len);
        case WrapMode::PingPong: {
            const float t = std::fmod(std::max(0.0f, s.time), 2 * len);
            // The second half of the double length runs backwards: with length 2, a play time of 3
            // gives 4 - 3 = 1.
            return t <= len ? t : 2 * len - t;
        }
        default:
            return Mathf::Clamp(s.time, 0.0f, len);
    }
}

void Animation::Sample(const AnimationState& s, float time) {
    if (s.clip) SampleClip(*s.clip, transform(), time);
}

// Sends the events in the span after `from` up to and including `to`, so one that falls exactly on
// an update's end is not sent again by the next. Both are play times, not clip times. When time
// stands still or runs backwards nothing is sent.
void Animation::FireEvents(const AnimationState& s, float from, float to) {
    const AnimationClip* c = s.clip;
    if (!c || c->events().empty() || to <= from) return;
    const float len = s.length();
    const WrapMode wrap = EffectiveWrap(s);
    const bool repeats = len > 0 && (wrap == WrapMode::Loop || wrap == WrapMode::PingPong);
    // Due this update, in the order they were reached (the end of a pass before
    // the start of the next). Copied: an event may change this animation's clips.
    struct Due {
        float at;
        float pass;
        std::string function;
    };
    std::vector<Due> due;
    for (const auto& e : c->events()) {
        // Finds the passes the span touches. For a loop of length 2 with an event at 0.5, a step
        // from 1.9 to 2.6 covers passes 0 and 1; the event falls at 0.5 and 2.5, and only 2.5 is
        // inside the span.
        const float first = repeats ? std::floor(from / len) : 0, last = repeats ? std::floor(to / len) : 0;
        for (float pass = first; pass <= last; ++pass) {
            const float at = pass * len + e.time;
            // An event at the very start fires on the first update.
            if ((at > from && at <= to) || (at == 0 && from <= 0)) due.push_back({at, pass, e.function});
        }
    }
    // An event at the clip's end and one at its start share the same moment in a loop; the lower
    // pass number puts the end first.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at < b.at || (a.at == b.at && a.pass < b.pass);
    });
    // An event may destroy the object, so it is looked up again before each send.
    Ref<GameObject> self = gameObject();
    for (const Due& d : due)
        if (GameObject* go = self.get()) go->SendMessage(d.function);
}

void Animation::Update() {
    // Goes by index because events sent below may add or remove states, which would invalidate an
    // iterator.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState* s = states_[i].get();
        if (!s->playing) continue;
        const float before = s->time;
        s->time += Time::deltaTime * s->speed;
        const float len = s->length();
        const WrapMode wrap = EffectiveWrap(*s);
        const bool ends = wrap != WrapMode::Loop && wrap != WrapMode::PingPong &&
                          wrap != WrapMode::ClampForever && s->time >= len;
        // Once the time is held at the length, later updates have equal `from` and `to`, so an
        // event at the end is not sent again and again.
        if (wrap == WrapMode::ClampForever) s->time = std::min(s->time, len);
        Sample(*s, ends ? len : ClipTime(*s));
        Ref<Animation> self = this;
        // A clip that ends sends events only up to its length, not up to the overshoot. The tiny
        // step keeps the span from being empty for a zero-length clip, whose event at time 0 still
        // fires.
        FireEvents(*s, before, ends ? std::max(len, before + 1e-6f) : s->time);
        // The events may have destroyed this component or removed the state. The component is
        // tested first, since states_ belongs to it, and s is only compared until it is known to
        // be alive.
        if (!self.get() || i >= states_.size() || states_[i].get() != s) return;
        // Once: ends at its length (its last pose stays) and rewinds.
        if (ends && s->playing) {
            s->playing = false;
            s->time = 0;
        }
    }
}

// ---------------------------------------------------------------- Animator

void Animator::AddState(std::string stateName, float length, bool loop, AnimationClip* motion) {
    // Adding may move the stored states, so pointers into states_ do not survive this call.
    states_.push_back({std::move(stateName), length, loop, motion});
    if (current_.empty()) Enter(states_.front().name);
}

void Animator::AddTransition(std::string from, std::string to, std::string trigger) {
    // The order of adding is the priority, as Update tries the table from the front.
    transitionTable_.push_back({std::move(from), std::move(to), std::move(trigger)});
}

void Animator::SetTrigger(std::string_view n) { triggers_.insert(std::string(n)); }

void Animator::ResetTrigger(std::string_view n) {
    if (auto it = triggers_.find(n); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::GetTrigger(std::string_view n) const { return triggers_.find(n) != triggers_.end(); }

bool Animator::ConsumeTrigger(std::string_view n) {
    auto it = triggers_.find(n);
    if (it == triggers_.end()) return false;
    // Recorded before the erase, which would invalidate the iterator. WasTriggered reads this
    // record until the next Update clears it.
    consumed_.insert(*it);
    triggers_.erase(it);
    return true;
}

bool Animator::WasTriggered(std::string_view n) const { return consumed_.find(n) != consumed_.end(); }

// A parameter that was never set reads as false, and likewise as 0 in the two getters below.
bool Animator::GetBool(std::string_view n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}

float Animator::GetFloat(std::string_view n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(std::string_view n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}

const AnimatorState* Animator::FindState(std::string_view n) const {
    for (auto& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}

void Animator::Enter(const std::string& stateName) {
    current_ = stateName;
    stateTime_ = 0;
}

void Animator::Play(std::string_view stateName) {
    if (!FindState(stateName)) {
        Debug::LogWarning("animator on " + OwnerName(*this) + ": state " + std::string(stateName) +
                          " could not be found");
        return;
    }
    // Restarts the state even if it is already the current one, and does not count as a
    // transition.
    Enter(std::string(stateName));
}

void Animator::Update() {
    // Cleared first, so that afterwards WasTriggered speaks of this update alone.
    consumed_.clear();
    const AnimatorState* state = FindState(current_);
    if (state) {
        stateTime_ += Time::deltaTime * speed;
        if (state->loop && state->length > 0) stateTime_ = std::fmod(stateTime_, state->length);
        // A state that does not loop keeps its last pose once its time passes the length.
        if (state->motion) SampleClip(*state->motion, transform(), std::min(stateTime_, state->length));
    }
    // At most one transition an update; the first that applies wins.
    for (auto& t : transitionTable_) {
        if (!t.from.empty() && t.from != current_) continue;
        // Without a trigger, only a named state that does not loop can be left, once played
        // through: with length 1, a time of 1.02 moves on, and Enter drops the extra 0.02. A
        // trigger is consumed only here, after the `from` check, so transitions of other states
        // cannot use it up.
        bool go = t.trigger.empty()
                      ? (state && !state->loop && !t.from.empty() && stateTime_ >= state->length)
                      : ConsumeTrigger(t.trigger);
        if (!go) continue;
        if (!FindState(t.to)) {
            Debug::LogWarning("animator on " + OwnerName(*this) + ": transition to missing state " + t.to);
            continue;
        }
        Enter(t.to);
        ++transitions_;
        break;
    }
    // Triggers no transition took are used up all the same.
    for (auto& n : triggers_) consumed_.insert(n);
    triggers_.clear();
}

// ---------------------------------------------------------------- curves

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    // Stable, so keys sharing a time keep their given order. Between the curve's ends such a pair
    // makes a jump, and Evaluate at that exact time gives the later key's value.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    // A key at a time already present goes after the existing ones: adding time 1 to keys at 0, 1
    // and 2 returns index 2.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto at = keys_.insert(it, key);
    return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The segment [k0, k1) holding t.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Tangents are slopes per unit of time, so they are scaled to the segment's width, as s runs
    // from 0 to 1.
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    // An infinite tangent on either side holds the earlier value until the next key is reached.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // The Hermite weights for the two values and two slopes. With flat tangents from 0 to 1, s =
    // 0.25 gives h01 = 0.15625, a slow start.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Both inner tangents equal the slope, which makes the cubic a straight line: from (0, 0) to
    // (2, 10) the slope is 5, and time 1 gives 5. Equal times get slope 0 instead of a division by
    // zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // The tangents default to 0, which flattens both ends.
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}
