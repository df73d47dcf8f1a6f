/*
 * Pad and Pen are switched as a pair and Gun by itself; the latest component to wake becomes
 * Instance until the reset callback clears it.
 */
#include "level/PropHandler.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { PropHandler::Instance.reset(); });
}  // namespace

void PropHandler::Awake() { Instance = this; }

void PropHandler::ActivatePad() {
    Show(Pad, true);
    Show(Pen, true);
}

void PropHandler::DeactivatePad() {
    Show(Pad, false);
    Show(Pen, false);
}

void PropHandler::ActivateGun() { Show(Gun, true); }

void PropHandler::DeactivateGun() { Show(Gun, false); }
