/*
 * Compares the store's current save problem with the strip on each update and switches the strip
 * to match.
 */
#include "core/SaveNotice.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

namespace {
const StaticReset kStatics([] {
    SaveNotice::shown = false;
    SaveNotice::dismissed = false;
});
}  // namespace

std::string SaveNotice::MessageFor(const std::string& problem) {
    return "Progress cannot be saved: " + problem;
}

void SaveNotice::Update() {
    GameObject* strip = panel.get();
    if (!strip) return;
    const std::string problem = Prefs::saveProblem();
    const bool show = !dismissed && !problem.empty();
    if (show) {
        shown = true;
        if (auto* text = message.get()) text->text = MessageFor(problem);
    }
    // Switches only on a change, not on every frame.
    if (strip->activeSelf() != show) strip->SetActive(show);
}

// The flag is static, so closing one strip keeps the other notices hidden too, even if the problem
// changes.
void SaveNotice::Dismiss() {
    dismissed = true;
    if (auto* strip = panel.get()) strip->SetActive(false);
}
