/*
 * Builds scene objects, attaches their components, spreads active state down the hierarchy, and
 * answers messages and searches. A new object is stored in its scene first, then gets its
 * Transform through the same attach path as other components. While the engine is building,
 * activation is deferred to it; otherwise behaviours are activated or deactivated on the spot.
 * Searches walk the active scene, then the persistent one, and the component ordering at the end
 * follows the same scene order.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

GameObject::GameObject(std::string n, Scene* scene) : scene_(scene) { name = std::move(n); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Get();
    // A parent's scene wins even during a build, so a child of a persistent object joins the
    // persistent scene.
    Scene* scene = parent ? parent->gameObject()->scene() : e.creationScene();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* raw = go.get();
    // Taken before the push, so it equals the object's slot: with 3 objects stored, the new one
    // gets index 3. SceneOrderLess compares these.
    raw->sceneIndex_ = static_cast<int>(scene->objects_.size());
    scene->objects_.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    raw->transform_ = t.get();
    raw->Attach(std::move(t), &CloneAs<Transform>);
    if (parent) raw->transform_->SetParent(parent, false);
    if (e.building()) e.DeferAwake(raw);
    return raw;
}

// Each component gets its cloner at the same index, so the two vectors must grow and shrink
// together.
void GameObject::Attach(std::unique_ptr<Component> c, Cloner cloner) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    cloners_.push_back(cloner);
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b) return;
    Engine& e = Engine::Get();
    e.RegisterBehaviour(b);
    if (e.building())
        e.DeferAwake(this);
    else if (activeInHierarchy_)
        e.ActivateBehaviour(b);
}

// Under an inactive parent only the own flag changes; no hooks run until the parent becomes
// active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    PropagateActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this flag alone, so an unchanged value ends the walk here. A child
    // with its own flag off stays untouched when its parent is toggled.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& e = Engine::Get();
    if (now) {
        if (!e.building()) e.ActivateObject(this);
    } else {
        // Disable hooks may add or destroy components, so the loop holds weak handles instead of
        // iterating components_.
        std::vector<std::weak_ptr<dw::detail::Life>> lives;
        for (auto& c : components_) lives.push_back(c->life());
        for (auto& l : lives) {
            auto life = l.lock();
            if (!life || !life->target) continue;
            if (auto* b = dynamic_cast<Behaviour*>(life->target)) {
                e.DeactivateBehaviour(b);
                e.StopRoutinesOf(b);
            }
        }
    }
    auto children = transform_->children();
    // Reads the member again rather than `now`, since a hook above may have toggled this object.
    for (auto* c : children) c->gameObject()->PropagateActive(activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view operation) const {
    bool any = false;
    std::vector<std::weak_ptr<dw::detail::Life>> lives;
    for (auto& c : components_) lives.push_back(c->life());
    for (auto& l : lives) {
        auto life = l.lock();
        if (!life || !life->target) continue;
        // The call stands left of ||, so later behaviours still get the message after one has
        // answered.
        if (auto* b = dynamic_cast<Behaviour*>(life->target)) any = b->OnMessage(operation) || any;
    }
    return any;
}

bool GameObject::BroadcastMessage(std::string_view operation) const {
    bool any = SendMessage(operation);
    auto children = transform_->children();
    for (auto* c : children) any = c->gameObject()->BroadcastMessage(operation) || any;
    return any;
}

namespace {
template <class Pred>
std::vector<GameObject*> Collect(bool includeInactive, Pred pred) {
    std::vector<GameObject*> out;
    Engine& e = Engine::Get();
    // This order makes Find prefer a match in the active scene over a persistent one.
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        for (auto& go : s->objects())
            if (go && !go->destroyPending() && (includeInactive || go->activeInHierarchy()) && pred(*go))
                out.push_back(go.get());
    }
    return out;
}
}  // namespace

std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    return Collect(includeInactive, [](const GameObject&) { return true; });
}

GameObject* GameObject::Find(std::string_view name) {
    auto v = Collect(false, [&](const GameObject& g) { return g.name == name; });
    return v.empty() ? nullptr : v.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto v = Collect(false, [&](const GameObject& g) { return g.tag == tag; });
    return v.empty() ? nullptr : v.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Collect(false, [&](const GameObject& g) { return g.tag == tag; });
}

bool SceneOrderLess(const Component* a, const Component* b) {
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    // A component without an object sorts after those that have one.
    if (!ga || !gb) return ga != nullptr;
    if (ga != gb) {
        Scene* persistent = Engine::Get().persistentScene();
        const bool pa = ga->scene_ == persistent, pb = gb->scene_ == persistent;
        // True when only b is persistent, which puts persistent objects last.
        if (pa != pb) return pb;
        if (ga->scene_ != gb->scene_) return ga->scene_ < gb->scene_;
        return ga->sceneIndex_ < gb->sceneIndex_;
    }
    for (const auto& c : ga->components_) {
        if (c.get() == a) return true;
        if (c.get() == b) return false;
    }
    return false;
}
