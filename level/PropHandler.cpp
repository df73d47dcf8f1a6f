#include "level/PropHandler.h"

#include "platform/GameObject.h"

namespace {
void Show(const Ref<GameObject>& go, bool active) {
    if (auto* g = go.get()) g->SetActive(active);
}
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
