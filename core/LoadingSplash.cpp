/*
 * Restores normal time when shown, then writes the bar's fill as text each frame; sceneload starts
 * the load of the configured scene.
 */
#include "core/LoadingSplash.h"

#include <string>

#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

void LoadingSplash::OnEnable() { Time::timeScale = 1; }

void LoadingSplash::Update() {
    auto* bar = fillbar.get();
    auto* text = loadingText.get();
    // The cast drops the fraction, so a fill of 0.678 shows as 67%.
    if (bar && text) text->text = std::to_string(static_cast<int>(bar->fillAmount * 100.0f)) + "%";
}

void LoadingSplash::sceneload() { SceneManager::LoadSceneAsync(index); }
