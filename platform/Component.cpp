/*
 * Connects components and behaviours to the engine. Writing the enabled flag runs the activation
 * hooks when the object is active, while routines and delayed calls are handed to the Engine
 * singleton with the behaviour as their owner. Calls by name are resolved through OnMessage when
 * they come due, not when they are scheduled.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag : untagged;
}

bool Component::CompareTag(std::string_view t) const { return tag() == t; }

EnabledFlag& EnabledFlag::operator=(bool v) {
    owner_->SetEnabled(v);
    return *this;
}

Behaviour::~Behaviour() {
    // A negative index means the behaviour is not registered, for example because the engine
    // already withdrew its routines and calls while destroying it.
    if (registryIndex_ >= 0) {
        Engine::Get().StopRoutinesOf(this);
        Engine::Get().CancelInvokes(this, nullptr, nullptr);
        Engine::Get().UnregisterBehaviour(this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled.value_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool v) {
    // Writing the value it already has runs no hook.
    if (enabled.value_ == v) return;
    enabled.value_ = v;
    Engine& e = Engine::Get();
    // Here just the value changes. ActivateBehaviour reads it later, when the object is activated
    // or the build ends.
    if (!gameObject() || !gameObject()->activeInHierarchy() || e.building()) return;
    if (v)
        e.ActivateBehaviour(this);
    else
        e.DeactivateBehaviour(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return Engine::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine c) {
    if (c.id) Engine::Get().StopRoutine(c.id);
}

void Behaviour::StopAllCoroutines() { Engine::Get().StopRoutinesOf(this); }

void Behaviour::InvokeMember(MemberFn fn, float delay, float repeat, std::string_view name) {
    Engine::Get().AddInvoke(
        this, [this, fn] { (this->*fn)(); }, fn, std::string(name), delay, repeat);
}

// A negative rate marks a single call; zero would be refused by AddInvoke.
void Behaviour::Invoke(std::string_view name, float delay) { InvokeRepeating(name, delay, -1.0f); }

void Behaviour::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
    // The closure outlives this call, so it needs its own copy of the text behind the view.
    std::string n(name);
    Engine::Get().AddInvoke(
        this,
        [this, n] {
            if (!OnMessage(n))
                Debug::LogWarning("no operation " + TypeName(*this) + "." + n + " to call by name");
        },
        nullptr, n, delay, repeatRate);
}

void Behaviour::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr, nullptr); }

void Behaviour::CancelInvoke(std::string_view name) {
    std::string n(name);
    Engine::Get().CancelInvokes(this, &n, nullptr);
}

void Behaviour::CancelInvokeMember(MemberFn fn) { Engine::Get().CancelInvokes(this, nullptr, fn); }

bool Behaviour::IsInvoking() const { return Engine::Get().HasInvokes(this, nullptr); }

bool Behaviour::IsInvoking(std::string_view name) const {
    std::string n(name);
    return Engine::Get().HasInvokes(this, &n);
}

std::string TypeName(const Object& o) {
    const char* mangled = typeid(o).name();
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(mangled);
}
