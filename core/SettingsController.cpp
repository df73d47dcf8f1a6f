#include "core/SettingsController.h"

#include "platform/Log.h"

void SettingsController::OnEnable() { NOT_BUILT(); }

void SettingsController::OnDisable() { NOT_BUILT(); }

void SettingsController::SetGraphicQuality(int value) { NOT_BUILT(); }

void SettingsController::SetSound() { NOT_BUILT(); }
