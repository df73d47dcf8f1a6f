#include "level/Coin.h"

#include "platform/Log.h"

void Coin::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
