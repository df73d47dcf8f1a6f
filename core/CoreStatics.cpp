/*
 * Empties the shared SoundManager reference, the one static reset here.
 */
#include "core/CoreStatics.h"

#include "core/SoundManager.h"

void ResetCoreStatics() { SoundManager::instance.reset(); }
