/*
 * Applies one active flag to a list of objects, skipping empty handles.
 */
#include "core/ObjectManager.h"

#include "platform/GameObject.h"

void ObjectManager::ManageBuildings(const std::vector<Ref<GameObject>>& buildings, bool Bool) {
    for (const auto& b : buildings)
        if (auto* go = b.get()) go->SetActive(Bool);
}
