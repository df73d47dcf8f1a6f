/*
 * Copies two slider values into the terrain every frame, while the labels change only when DoText
 * is called. Each reference is checked on its own, so a missing slider or label skips just its
 * part.
 */
#include "core/DebuggingScript.h"

#include "core/Utils.h"
#include "platform/GameObject.h"
#include "platform/Terrain.h"
#include "platform/UI.h"

void DebuggingScript::Update() {
    auto* t = terrain.get();
    if (!t) return;
    if (auto* s = pixelErrorSliderValue.get()) t->heightmapPixelError = s->value();
    if (auto* s = BaseMapDistSliderValue.get()) t->basemapDistance = s->value();
}

void DebuggingScript::DoText() {
    if (auto* s = pixelErrorSliderValue.get())
        if (auto* text = PixelError.get()) text->text = Utils::FloatToText(s->value());
    if (auto* s = BaseMapDistSliderValue.get())
        if (auto* text = BaseMapDist.get()) text->text = Utils::FloatToText(s->value());
}

void DebuggingScript::ManageObj(GameObject* obj) {
    // Reads the object's own switch, not its parents', so it flips even under an inactive parent.
    if (obj) obj->SetActive(!obj->activeSelf());
}
