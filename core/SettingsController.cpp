/*
 * Mirrors the stored sound and quality preferences in the panel's objects, and writes each change
 * to the preference and the running engine together.
 */
#include "core/SettingsController.h"

#include "core/PrefsManager.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

void SettingsController::OnEnable() {
    const float sound = PrefsManager::SoundPref();
    Show(soundOn, sound == 1);
    Show(soundOff, sound == 0);
    // lMark stands for all three marks: a panel without it leaves the quality alone.
    if (lMark.get()) SetGraphicQuality(PrefsManager::GameQuality());
    // Silences the output but not the stored preference, from which OnDisable decides whether to
    // bring the volume back.
    if (muteSound) AudioListener::volume = 0;
}

void SettingsController::OnDisable() {
    if (PrefsManager::SoundPref() == 1) AudioListener::volume = 1;
}

void SettingsController::SetGraphicQuality(int value) {
    if (value >= 0 && value <= 2) {
        Show(lMark, value == 0);
        Show(mMark, value == 1);
        Show(hMark, value == 2);
    }
    PrefsManager::SetGameQuality(value);
    QualitySettings::SetQualityLevel(value);
}

void SettingsController::SetSound() {
    if (PrefsManager::SoundPref() != 0) {
        PrefsManager::SetSoundPref(0);
        AudioListener::volume = 0;
        Show(soundOn, false);
        Show(soundOff, true);
    } else {
        PrefsManager::SetSoundPref(1);
        // Under muteSound the choice is only stored; the volume returns when the panel is
        // disabled.
        if (!muteSound) AudioListener::volume = 1;
        Show(soundOn, true);
        Show(soundOff, false);
    }
}
