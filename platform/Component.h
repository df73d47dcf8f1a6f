#pragma once
// Components: what game objects are made of. Game components derive from
// Behaviour and override the hooks they need; the engine calls them in the
// frame order written down in Engine.cpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Routine.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    template <class T>
    friend class Registry;
    GameObject* gameObject_ = nullptr;
    int registrySlot_ = -1;  // place in its kind's Registry, -1 when not listed
};

class Behaviour;

// Reads and writes like a bool field; writing runs the enable/disable hooks.
class EnabledFlag {
public:
    EnabledFlag(Behaviour* owner, bool value = true) : owner_(owner), value_(value) {}
    EnabledFlag(const EnabledFlag&) = delete;
    EnabledFlag& operator=(const EnabledFlag& o) { return *this = static_cast<bool>(o); }
    EnabledFlag& operator=(bool v);
    operator bool() const { return value_; }

private:
    friend class Behaviour;
    Behaviour* owner_;
    bool value_;
};

class Behaviour : public Component {
public:
    Behaviour() : enabled(this) {}
    Behaviour(const Behaviour& o) : Component(o), enabled(this, o.enabled) {}
    ~Behaviour() override;

    EnabledFlag enabled;
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}
    // Contact hooks. A class that leaves one as it is stops hearing it after
    // the first call (see Hears), so long contacts cost nothing there.
    virtual void OnCollisionEnter(Collision& collision) { unheard_ |= kCollisionEnter; }
    virtual void OnCollisionStay(Collision& collision) { unheard_ |= kCollisionStay; }
    virtual void OnCollisionExit(Collision& collision) { unheard_ |= kCollisionExit; }
    virtual void OnTriggerEnter(Collider& other) { unheard_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider& other) { unheard_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider& other) { unheard_ |= kTriggerExit; }
    enum ContactHook : uint8_t {
        kCollisionEnter = 1,
        kCollisionStay = 2,
        kCollisionExit = 4,
        kTriggerEnter = 8,
        kTriggerStay = 16,
        kTriggerExit = 32,
    };
    // False once the base hook ran: this behaviour's class does not override it.
    bool Hears(ContactHook hook) const { return (unheard_ & hook) == 0; }
    virtual void OnApplicationPause(bool paused) {}
    // A press and release on this object's widget (mouse, touch or script).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

    // Operations callable by name (Invoke by name, SendMessage, BroadcastMessage).
    // Override and answer true for the names this class knows.
    virtual bool OnMessage(std::string_view name) { return false; }

    // Timed routines.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Delayed and repeating calls, by member or by name.
    template <class T>
    void Invoke(void (T::*method)(), float delay, std::string_view name = {}) {
        InvokeMember(static_cast<MemberFn>(method), delay, -1.0f, name);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float repeatRate, std::string_view name = {}) {
        InvokeMember(static_cast<MemberFn>(method), delay, repeatRate, name);
    }
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeMember(static_cast<MemberFn>(method));
    }
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    using MemberFn = void (Behaviour::*)();

private:
    friend class Engine;
    friend class EnabledFlag;
    friend class GameObject;
    void SetEnabled(bool v);
    void InvokeMember(MemberFn fn, float delay, float repeat, std::string_view name);
    void CancelInvokeMember(MemberFn fn);

    bool awoken_ = false;
    bool started_ = false;
    bool enableHookRan_ = false;  // OnEnable ran without a matching OnDisable
    uint8_t unheard_ = 0;         // contact hooks found not overridden
    int registryIndex_ = -1;
};
