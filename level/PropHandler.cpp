#include "level/PropHandler.h"

#include "platform/Log.h"

void PropHandler::Awake() { NOT_BUILT(); }

void PropHandler::ActivatePad() { NOT_BUILT(); }

void PropHandler::DeactivatePad() { NOT_BUILT(); }

void PropHandler::ActivateGun() { NOT_BUILT(); }

void PropHandler::DeactivateGun() { NOT_BUILT(); }
