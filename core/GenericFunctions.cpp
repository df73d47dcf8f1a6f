/*
 * Walks the transform tree to find tagged objects, and broadcasts a named operation to objects
 * picked by component type. Nothing is kept between calls, and a null parent gives an empty or
 * null result.
 */
#include "core/GenericFunctions.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

std::vector<Transform*> GenericFunctions::GetChilds(Transform* Parent) {
    if (!Parent) return {};
    return Parent->children();
}

namespace {
// Appends to one shared vector on the way down. The parent itself is not tested, so a root that
// carries the tag is not in the result.
void CollectTagged(const Transform& parent, std::string_view tag, std::vector<GameObject*>& out) {
    for (Transform* child : parent.children()) {
        if (child->gameObject()->CompareTag(tag)) out.push_back(child->gameObject());
        CollectTagged(*child, tag, out);
    }
}
}  // namespace

std::vector<GameObject*> GenericFunctions::FindObjectsWithTagInChildren(Transform* parent,
                                                                        std::string_view tag) {
    std::vector<GameObject*> found;
    if (parent) CollectTagged(*parent, tag, found);
    return found;
}

GameObject* GenericFunctions::FindObjectWithTagInChildren(Transform* parent, std::string_view tag) {
    if (parent) {
        for (Transform* child : parent->children()) {
            GameObject* go = child->gameObject();
            Debug::Log(go->name);
            if (go->CompareTag(tag)) return go;
        }
    }
    Debug::Log("Child with Tag Not Found");
    return nullptr;
}

void GenericFunctions::CallFunction(const std::vector<GameObject*>& objs, std::string_view scriptName,
                                    std::string_view functionName, const std::vector<std::any>& parameters) {
    // Copies of the handles: a called operation may destroy objects of the list.
    std::vector<Ref<GameObject>> targets(objs.begin(), objs.end());
    // Each handle is read just before its turn, so an object destroyed by an earlier broadcast is
    // skipped.
    for (const Ref<GameObject>& ref : targets) {
        GameObject* go = ref.get();
        if (!go) continue;
        for (const auto& component : go->components()) {
            if (component->destroyPending() || TypeName(*component) != scriptName) continue;
            component->gameObject()->BroadcastMessage(functionName);
            // One broadcast per object, even with two matching components; leaving here also
            // avoids walking on through a component list that the broadcast may have changed.
            break;
        }
    }
}
