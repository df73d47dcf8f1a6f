/*
 * Keeps templates by path and makes object trees, either by running a template's builder or by
 * copying a live object. Each Instantiate that goes ahead holds a BuildScope while it builds,
 * parents and places the tree, so Awake finds the object already in place. Scopes nest, which lets
 * builders call Instantiate themselves.
 */
#include "platform/Resources.h"

#include <map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
// Being local to the function, the map is constructed on first use, so registering during static
// initialisation works. std::less<> lets find() take a string_view without building a string.
std::map<std::string, Template, std::less<>>& Registry() {
    static std::map<std::string, Template, std::less<>> r;
    return r;
}
}  // namespace

void Resources::Register(std::string path, std::function<GameObject*()> build) {
    // The path is copied here because the next line moves it into the key. Registering a path
    // again overwrites the entry in place: pointers from Load() stay valid but then see the new
    // builder.
    Template t{path, std::move(build)};
    Registry()[std::move(path)] = std::move(t);
}

// Every pointer handed out by Load() dangles after this.
void Resources::Clear() { Registry().clear(); }

const Template* Resources::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Debug::LogError("no template at resource path " + std::string(path));
        return nullptr;
    }
    return &it->second;
}

bool Resources::Exists(std::string_view path) { return Registry().find(path) != Registry().end(); }

std::vector<std::string> Resources::Paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

BuildScope::BuildScope() { Engine::Get().BeginBuild(); }
BuildScope::~BuildScope() { Engine::Get().EndBuild(); }

GameObject* dw::detail::BuildTemplate(const Template* tmpl) {
    if (!tmpl || !tmpl->build) return nullptr;
    GameObject* root = tmpl->build();
    if (!root) {
        Debug::LogError("template " + tmpl->path + " built nothing");
        return nullptr;
    }
    // Remembering the path is what lets Instantiate() rebuild a copy of this object from its
    // template later.
    root->templatePath_ = tmpl->path;
    root->name += "(Clone)";
    return root;
}

GameObject* Instantiate(const Template* tmpl, Transform* parent) {
    BuildScope scope;
    GameObject* root = dw::detail::BuildTemplate(tmpl);
    // False keeps the local pose the builder set, now read relative to the parent.
    if (root && parent) root->transform()->SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const Template* tmpl, Vector3 position, Quaternion rotation, Transform* parent) {
    BuildScope scope;
    GameObject* root = dw::detail::BuildTemplate(tmpl);
    if (!root) return nullptr;
    if (parent) root->transform()->SetParent(parent, false);
    // The pose is in world space, so it is set after parenting, when it can be converted into the
    // parent's space.
    root->transform()->SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* dw::detail::CloneTree(const GameObject* src, Transform* parent) {
    GameObject* dst = GameObject::Create(src->name, parent);
    dst->tag = src->tag;
    dst->layer = src->layer;
    Transform* t = dst->transform();
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    // Slot 0 is left out; the transform's pose was copied by hand above. components_ and cloners_
    // run in parallel, so one index must fit both.
    for (size_t i = 1; i < src->components_.size(); ++i) {
        auto clone = src->cloners_[i](*src->components_[i]);
        if (!clone) {
            Debug::LogWarning("a " + TypeName(*src->components_[i]) + " of " + src->name +
                              " cannot be copied");
            continue;
        }
        dst->Attach(std::move(clone), src->cloners_[i]);
    }
    // Each child is cloned under the new transform, so the copy keeps the original's shape and
    // child order.
    for (auto* c : src->transform()->children()) dw::detail::CloneTree(c->gameObject(), t);
    dst->SetActive(src->activeSelf());
    return dst;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    BuildScope scope;
    GameObject* copy = nullptr;
    // Only the root's name, local pose and active flag carry over here; other changes made to the
    // original since it was built are not copied. An unregistered path gives null.
    if (!original->templatePath().empty()) {
        copy = dw::detail::BuildTemplate(Resources::Load(original->templatePath()));
        if (copy) {
            // Replaces the name that BuildTemplate() extended, so copying "Car(Clone)" gives
            // "Car(Clone)" again, not a second suffix.
            copy->name = original->name;
            if (parent) copy->transform()->SetParent(parent, false);
            copy->transform()->SetLocalPosition(original->transform()->localPosition());
            copy->transform()->SetLocalRotation(original->transform()->localRotation());
            copy->transform()->SetLocalScale(original->transform()->localScale());
            copy->SetActive(original->activeSelf());
        }
    } else {
        copy = dw::detail::CloneTree(original, parent);
        copy->name += "(Clone)";
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    // The inner Instantiate() ends its own scope before returning; this outer one holds Awake back
    // until the world pose is set.
    BuildScope scope;
    GameObject* copy = Instantiate(original, parent);
    if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    return copy;
}
