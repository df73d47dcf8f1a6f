/*
 * Marks its object to outlive scene loads as soon as it wakes.
 */
#include "core/DontDestroyThisOnLoad.h"

#include "platform/Scene.h"

void DontDestroyThisOnLoad::Awake() { DontDestroyOnLoad(gameObject()); }
