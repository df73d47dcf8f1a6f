#include "core/SoundManager.h"

#include "platform/Log.h"

void SoundManager::Awake() { NOT_BUILT(); }

void SoundManager::PlayAudio(AudioClip* clip) { NOT_BUILT(); }

void SoundManager::PauseAudio() { NOT_BUILT(); }

void SoundManager::PlayOneShotSounds(AudioClip* clip) { NOT_BUILT(); }

void SoundManager::CoinPick() { NOT_BUILT(); }
