#include "level/CoinPickup.h"

#include "platform/Log.h"

void CoinPickup::StartAnim(Transform* Obj) { NOT_BUILT(); }
