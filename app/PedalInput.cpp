/*
 * Turns driving values into holds on named on-screen pedal objects. A Pedal gives a name, the name
 * is searched for in the active scene and then the persistent one, and the component found is held
 * at the value. Nothing is cached, so each press searches the scenes afresh.
 */
#include "app/PedalInput.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/SteeringWheel.h"

const char* PedalName(Pedal p) {
    switch (p) {
        case Pedal::Gas:
            return "Gas";
        case Pedal::Brake:
            return "Brake";
        case Pedal::Left:
            return "Left";
        case Pedal::Right:
            return "Right";
        case Pedal::Handbrake:
            return "Handbrake";
        case Pedal::Nos:
            return "Nos";
    }
    return "";
}

// The order is that of the Pedal enum, so a value's index casts to its Pedal. Steer -0.4 gives
// Left 0.4 and Right 0; steer 0 gives 0 for both.
std::array<float, kPedalCount> DriveInput::PedalValues() const {
    return {gas, brake, steer < 0 ? -steer : 0.0f, steer > 0 ? steer : 0.0f, handbrake, boost};
}

namespace {
// The first active component T on an object accepted by `match`, active
// scene first; with `hiddenToo`, the first one at all.
template <class T, class Match>
T* FindActive(Match&& match, bool hiddenToo = false) {
    Engine& e = Engine::Get();
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            T* found = nullptr;
            root->VisitDepthFirst(hiddenToo, [&](const GameObject& g) {
                // An object about to be destroyed is passed over even with `hiddenToo`; the
                // visitor returns false once something is found.
                if (match(g) && !g.destroyPending())
                    if (auto* c = g.GetComponent<T>(); c && (hiddenToo || c->isActiveAndEnabled())) found = c;
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}
}  // namespace

PedalButton* FindPedal(std::string_view name) {
    return FindActive<PedalButton>([&](const GameObject& g) { return g.name == name; });
}

bool PedalBuilt(std::string_view name) {
    return FindActive<PedalButton>([&](const GameObject& g) { return g.name == name; }, true) != nullptr;
}

SteeringWheel* FindSteeringWheel() {
    return FindActive<SteeringWheel>([](const GameObject&) { return true; });
}

bool PressPedal(Pedal p, float value) {
    PedalButton* pedal = FindPedal(PedalName(p));
    if (!pedal) return false;
    pedal->Hold(value);
    return true;
}
