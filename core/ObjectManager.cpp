#include "core/ObjectManager.h"

#include "platform/Log.h"

void ObjectManager::ManageBuildings(const std::vector<Ref<GameObject>>& buildings, bool Bool) { NOT_BUILT(); }
