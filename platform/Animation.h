#pragma once
// Animation as state: clip-based animations with play, stop and clip lengths;
// animator state machines driven by triggers and parameters; and curves.
// Time advances in each component's Update by the scaled frame time. A clip
// may move its object (or a child by path) through curves of local values,
// and call operations by name at set times (animation events).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A curve through keys, cubic Hermite between them, flat outside them. An
// infinite tangent makes a step.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

    float Evaluate(float time) const;
    // In time order.
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    // Inserts in time order; returns the key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    // The last key's time (0 without keys).
    float lastKeyTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: slow out, slow in.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    std::vector<Keyframe> keys_;
};

// The local value a clip's curve drives.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

// A named clip, one per name for the whole run (like the named assets), so a
// pointer to it stays valid.
struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    // The clip of that name, made with `length` on first use.
    static AnimationClip* Named(std::string_view name, float length = 1);

    // One animated value: `path` names a descendant ("Arm/Fist"), empty for
    // the animated object itself.
    struct Curve {
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPositionX;
        AnimationCurve curve;
    };
    // An operation called by name (SendMessage) on the animated object when
    // playback reaches `time`.
    struct Event {
        float time = 0;
        std::string function;
    };
    // Replaces the curve of that path and property, if there is one.
    void SetCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    void ClearCurves();
    void AddEvent(float time, std::string function);
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }
    bool movesObjects() const { return !curves_.empty(); }

private:
    std::vector<Curve> curves_;
    std::vector<Event> events_;
};

class Transform;
// Puts `root` (and the descendants the curves name) where the clip has them at `time`.
void SampleClip(const AnimationClip& clip, Transform* root, float time);

// One clip's playback on an Animation.
struct AnimationState {
    std::string name;
    AnimationClip* clip = nullptr;
    float time = 0;  // seconds since it started (keeps growing while it loops)
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's, and Once if that is Default too
    bool playing = false;
    float length() const { return clip ? clip->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
};

class Animation : public Behaviour {
public:
    Animation() = default;
    Animation(const Animation& o);

    // The clip Play() plays (added as a state under its own name).
    AnimationClip* clip = nullptr;
    // Plays `clip` whenever the component becomes enabled.
    bool playAutomatically = true;
    // Overrides the clips' wrap modes unless Default.
    WrapMode wrapMode = WrapMode::Default;

    void AddClip(AnimationClip* c) { AddClip(c, c ? c->name : std::string_view{}); }
    void AddClip(AnimationClip* c, std::string_view name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The state of that name (its length is the clip's), or null.
    AnimationState* operator[](std::string_view name);
    const AnimationState* operator[](std::string_view name) const;

    // Starts the clip, stopping the others; one already playing goes on
    // from where it is. False, with a warning, when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds.
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void OnEnable() override;
    void Update() override;

    // Puts the object where the state's clip has it at `time` (seconds into the clip).
    void Sample(const AnimationState& s, float time);

private:
    AnimationState* Find(std::string_view name) const;
    WrapMode EffectiveWrap(const AnimationState& s) const;
    // Clip time for the state's play time under its wrap mode.
    float ClipTime(const AnimationState& s) const;
    void FireEvents(const AnimationState& s, float from, float to);
    std::vector<std::unique_ptr<AnimationState>> states_;
};

// A state of an animator's state machine.
struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of its motion
    bool loop = false;
    // What the state moves while it plays, if anything (a walk cycle).
    AnimationClip* motion = nullptr;
};

// From `from` (empty: any state) to `to`, when `trigger` fires, or (with no
// trigger) once `from` has played its length.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
};

class Animator : public Behaviour {
public:
    float speed = 1;

    // Content sets up the machine; the first state added is the entry state
    // and the current one until something changes it.
    void AddState(std::string name, float length = 1, bool loop = false, AnimationClip* motion = nullptr);
    void AddTransition(std::string from, std::string to, std::string trigger = {});
    const std::vector<AnimatorState>& states() const { return states_; }

    // A trigger stays set until the next state-machine update (the next
    // Update of an enabled animator), which consumes it: it can start at most
    // one transition and is then gone, however often it was set.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // Takes the trigger if set: true once, false until it is set again.
    bool ConsumeTrigger(std::string_view name);
    // Whether the last update consumed this trigger.
    bool WasTriggered(std::string_view name) const;

    void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int GetInteger(std::string_view name) const;

    // Jumps to the state from its start; a warning and no change when there is none.
    void Play(std::string_view stateName);
    const std::string& currentStateName() const { return current_; }
    bool IsInState(std::string_view name) const { return current_ == name; }
    float currentStateTime() const { return stateTime_; }
    // Transitions taken since creation.
    int transitionCount() const { return transitions_; }

    void Update() override;

private:
    const AnimatorState* FindState(std::string_view name) const;
    void Enter(const std::string& name);

    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitionTable_;
    std::set<std::string, std::less<>> triggers_;
    std::set<std::string, std::less<>> consumed_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::string current_;
    float stateTime_ = 0;
    int transitions_ = 0;
};
