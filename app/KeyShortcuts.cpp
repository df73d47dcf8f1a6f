#include "app/KeyShortcuts.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"

namespace {
bool PressReachable(const char* name) {
    Button* b = Ui::ReachableButton(name);
    return b && b->Press();
}
}  // namespace

void KeyShortcuts::Update() {
    Ui::UpdateFocus();
    // Most frames no key of these is pressed: the UI is not looked over then.
    bool any = false;
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                      KeyCode::Return, KeyCode::Escape, KeyCode::P})
        any = any || Input::GetKeyDown(k);
    if (!any) return;
    // While a panel is up the arrows and Return work it; in play (no panel) they drive.
    if (Ui::Focused()) {
        const struct {
            KeyCode key;
            Vector2 direction;
        } moves[] = {{KeyCode::UpArrow, {0, -1}},
                     {KeyCode::DownArrow, {0, 1}},
                     {KeyCode::LeftArrow, {-1, 0}},
                     {KeyCode::RightArrow, {1, 0}}};
        for (const auto& m : moves)
            if (Input::GetKeyDown(m.key)) Ui::MoveFocus(m.direction);
        if (Input::GetKeyDown(KeyCode::Return)) {
            Ui::Submit();
            return;
        }
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (Ui::Back() == Ui::BackResult::NoPanel) PressReachable("PauseGame");
        return;
    }
    if (Input::GetKeyDown(KeyCode::P)) {
        // Pause and resume only: P closes no other panel.
        if (!PressReachable("Resume") && !Ui::TopPanel()) PressReachable("PauseGame");
    }
}

void KeyShortcuts::Install() {
    if (FindObjectOfType<KeyShortcuts>(true)) return;
    GameObject* go = GameObject::Create("KeyShortcuts");
    DontDestroyOnLoad(go);
    go->AddComponent<KeyShortcuts>();
}
