/*
 * Shows an element the first time it is enabled and hides it afterwards, using a flag stored
 * through PrefsManager. The separate typing routine runs only while that flag is 0 and
 * isTextAnimation is set.
 */
#include "core/FirstTimeGame.h"

#include <string>

#include "core/PrefsManager.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

void FirstTimeGame::OnEnable() {
    if (PrefsManager::FirstTimeGame() == 0) {
        PrefsManager::SetFirstTimeGame(1);
        ShowElement(true);
    } else {
        ShowElement(false);
    }
}

// Switches the image, the first child and ChildObject together; whichever is absent is skipped.
void FirstTimeGame::ShowElement(bool on) {
    if (auto* img = GetComponent<Image>()) img->enabled = on;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(on);
    if (auto* c = ChildObject.get()) c->SetActive(on);
}

void FirstTimeGame::StartText() { StartCoroutine(TypeText()); }

Routine FirstTimeGame::TypeText() {
    auto* text = objectiveText.get();
    if (!text || !isTextAnimation || PrefsManager::FirstTimeGame() != 0) co_return;
    // The full text is copied before the label is cleared, since the label is also where it gets
    // rebuilt.
    const std::string full = text->text;
    text->text.clear();
    co_await wait_real_seconds(1);
    for (char c : full) {
        if (PrefsManager::FirstTimeGame() != 0 || !isTextAnimation) co_return;
        // Fetched again after every wait because the label may be destroyed in between.
        auto* t = objectiveText.get();
        if (!t) co_return;
        t->text += c;
        if (auto* src = GetComponent<AudioSource>(); src && ticksound) src->PlayOneShot(ticksound);
        co_await wait_real_seconds(0.05f);
    }
}
