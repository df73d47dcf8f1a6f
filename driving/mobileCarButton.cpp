/*
 * Runs once at start and switches the tag off when the stored player state for Index is 1.
 */
#include "driving/mobileCarButton.h"

#include "core/PrefsManager.h"
#include "platform/GameObject.h"

void mobileCarButton::Start() {
    if (PrefsManager::GetPlayerState(Index) == 1)
        if (auto* tag = AdTag.get()) tag->SetActive(false);
}
