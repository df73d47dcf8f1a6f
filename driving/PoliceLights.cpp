#include "driving/PoliceLights.h"

#include "platform/GameObject.h"

namespace {
void Switch(const Ref<GameObject>& light, bool on) {
    if (auto* g = light.get()) g->SetActive(on);
}
}  // namespace

void PoliceLights::OnEnable() {
    Switch(light1, false);
    Switch(light2, false);
    if (IsGameplay) sirenOn();
}

// The lights keep whatever state the last step left them in.
void PoliceLights::OnDisable() {
    if (routine) StopCoroutine(routine);
    routine = {};
}

void PoliceLights::sirenOn() {
    if (routine) StopCoroutine(routine);
    routine = StartCoroutine(Blink());
}

void PoliceLights::sirenOff() {
    if (routine) StopCoroutine(routine);
    routine = {};
    Switch(light1, false);
    Switch(light2, false);
}

void PoliceLights::checkSiren() {}

bool PoliceLights::OnMessage(std::string_view name) {
    if (name == "sirenOn") return sirenOn(), true;
    if (name == "sirenOff") return sirenOff(), true;
    if (name == "checkSiren") return checkSiren(), true;
    return false;
}

// One 0.6 s cycle: light1 flashes once, light2 twice; light2's second flash
// runs into the next cycle's first step.
Routine PoliceLights::Blink() {
    for (;;) {
        co_await wait_seconds(wait);
        Switch(light1, false);
        Switch(light2, false);
        co_await wait_seconds(wait);
        Switch(light1, false);
        co_await wait_seconds(wait);
        Switch(light1, true);
        co_await wait_seconds(wait);
        Switch(light1, false);
        Switch(light2, true);
        co_await wait_seconds(wait);
        Switch(light2, false);
        co_await wait_seconds(wait);
        Switch(light2, true);
    }
}
