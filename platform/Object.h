#pragma once
// Every engine object (game objects and their components) has a life token;
// handles (Ref<T>) read empty once the object is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

class Object;

namespace dw::detail {
struct Life {
    Object* target = nullptr;
};
}  // namespace dw::detail

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    int GetInstanceID() const { return id_; }
    const std::shared_ptr<dw::detail::Life>& life() const { return life_; }
    // True until destruction takes effect.
    bool alive() const { return life_->target != nullptr; }
    // Destroy was requested and will take effect at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Destroy at the end of the frame, or after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);

protected:
    friend class Engine;
    friend class GameObject;
    friend class Scene;
    void MarkDead() { life_->target = nullptr; }
    bool destroyPending_ = false;

private:
    std::shared_ptr<dw::detail::Life> life_;
    int id_;
};

// A handle to an object that may be destroyed: cheap to copy, safe to hold.
// Reads as empty once its target is destroyed; use `if (auto* p = ref.get())`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) life_ = static_cast<const Object*>(p)->life();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : life_(o.life_) {}

    T* get() const {
        if (!life_ || !life_->target) return nullptr;
        if constexpr (std::is_same_v<T, Object>)
            return life_->target;
        else
            return static_cast<T*>(life_->target);
    }
    explicit operator bool() const { return get() != nullptr; }
    // Held a target once, whether or not it is still alive.
    bool assigned() const { return life_ != nullptr; }
    void reset() { life_.reset(); }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Ref to a different type of the same object (checked).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<dw::detail::Life> life_;
};
