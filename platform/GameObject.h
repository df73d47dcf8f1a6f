#pragma once
// A named object in a scene: tag, layer, active flag, a Transform and the
// components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"

class Scene;
struct Template;
class GameObject;
namespace dw::detail {
GameObject* BuildTemplate(const Template* tmpl);
GameObject* CloneTree(const GameObject* src, Transform* parent);
}  // namespace dw::detail

class GameObject : public Object {
public:
    // Creates an object in the scene being built or, outside a build, in the
    // active scene; under `parent` when one is given (in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(static_cast<Args&&>(args)...);
        T* raw = c.get();
        Attach(std::move(c), &CloneAs<T>);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitDepthFirst(includeInactive, [&](const GameObject& g) {
            for (auto* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation by name on every behaviour of this object (and, for
    // Broadcast, of every descendant). Returns whether any answered.
    bool SendMessage(std::string_view operation) const;
    bool BroadcastMessage(std::string_view operation) const;

    // Active objects only, in scene order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Visits this object and its descendants depth-first until `fn` returns false.
    template <class Fn>
    bool VisitDepthFirst(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!fn(*this)) return false;
        for (auto* child : transform_->children())
            if (!child->gameObject()->VisitDepthFirst(includeInactive, fn)) return false;
        return true;
    }

    // Template path this object was built from, if any.
    const std::string& templatePath() const { return templatePath_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Object;
    friend class Resources;
    friend GameObject* dw::detail::BuildTemplate(const Template*);
    friend GameObject* dw::detail::CloneTree(const GameObject*, Transform*);
    friend bool SceneOrderLess(const Component* a, const Component* b);
    explicit GameObject(std::string name, Scene* scene);

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::make_unique<T>(static_cast<const T&>(c));
        else
            return nullptr;
    }
    void Attach(std::unique_ptr<Component> c, Cloner cloner);
    void PropagateActive(bool parentActive);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Cloner> cloners_;
    std::string templatePath_;
    int sceneIndex_ = -1;
    bool destroying_ = false;
};

// Every object of the active and the persistent scene, in scene order.
std::vector<GameObject*> AllGameObjects(bool includeInactive = false);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto* go : AllGameObjects(includeInactive))
        if (auto* c = go->GetComponent<T>()) return c;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* go : AllGameObjects(includeInactive))
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
    return out;
}

// Demangled class name of an object, for log lines.
std::string TypeName(const Object& o);

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
