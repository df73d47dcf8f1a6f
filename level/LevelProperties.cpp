/*
 * Applies a level's sky, fog, light and shadow settings when it starts, then deals with its intro.
 * Both routes lead to SkipIntro on the LevelManager: at once when there is no intro or it is
 * suppressed, otherwise after the intro clip has run its length.
 */
#include "level/LevelProperties.h"

#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/RenderSettings.h"

void LevelProperties::Start() {
    if (skybox) RenderSettings::skybox = skybox;
    const bool lowMemory = GameManager::instance.get() && GameManager::instance.get()->LowMemoryDevice;
    if (!fog || lowMemory) {
        RenderSettings::fog = false;
        RenderSettings::fogStartDistance = fogstart;
        RenderSettings::fogEndDistance = fogEnd;
    }
    if (auto* city = City.get()) city->SetActive(true);
    LevelManager* lm = LevelManager::instance.get();
    if (auto* light = DirectionalLight.get())
        light->SetActive(true);
    else if (lm)
        if (auto* generic = lm->GenericLight.get()) generic->SetActive(true);

    // The flag is static, so it outlives this level and stays set until something such as
    // ResetLevelStatics clears it.
    if (PrefsManager::GetGameMode() == PrefsManager::OpenWorld && PrefsManager::fromOpenWorld() == 1)
        UiManager::dontShowIntro = true;
    if (!levelIntro.get() || UiManager::dontShowIntro) {
        if (lm) lm->SkipIntro();
    } else {
        levelIntro.get()->SetActive(true);
        if (auto* ui = UiManager::instance.get())
            if (auto* skip = ui->skipIntroBtn.get()) skip->SetActive(true);
        if (lm) lm->currentIntro = levelIntro;
        StartCoroutine(IntroRoutine());
    }
    ShadowSettings::shadows =
        EnableShadows && PrefsManager::GameQuality() > 0 ? ShadowQuality::All : ShadowQuality::Disable;
}

Routine LevelProperties::IntroRoutine() {
    // Without an animation or a clip the length stays 0, and the intro ends after a wait of zero
    // seconds.
    float length = 0;
    if (auto* intro = levelIntro.get())
        if (auto* anim = intro->GetComponent<Animation>())
            if (anim->clip) length = anim->clip->length;
    co_await wait_seconds(length);
    if (auto* lm = LevelManager::instance.get()) lm->SkipIntro();
}
