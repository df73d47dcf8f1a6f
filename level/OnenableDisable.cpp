/*
 * Each callback puts object_ into its own configured state, so enabling this object may also
 * switch that one off.
 */
#include "level/OnenableDisable.h"

#include "platform/GameObject.h"

void OnenableDisable::OnEnable() {
    if (!useOnEnable) return;
    if (auto* target = object_.get()) target->SetActive(onEnableState);
}

void OnenableDisable::OnDisable() {
    if (!useOnDisable) return;
    if (auto* target = object_.get()) target->SetActive(onDisableState);
}
