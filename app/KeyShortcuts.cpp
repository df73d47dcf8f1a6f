#include "app/KeyShortcuts.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UI.h"

void KeyShortcuts::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::P)) return;
    // The pause panel leaves the pause button showing under it, so resume comes first.
    for (const char* name : {"Resume", "PauseGame"}) {
        if (Button* b = FindButton(name)) {
            b->Press();
            return;
        }
    }
}

void KeyShortcuts::Install() {
    if (FindObjectOfType<KeyShortcuts>(true)) return;
    GameObject* go = GameObject::Create("KeyShortcuts");
    DontDestroyOnLoad(go);
    go->AddComponent<KeyShortcuts>();
}
