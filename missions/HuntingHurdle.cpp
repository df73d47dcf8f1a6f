#include "missions/HuntingHurdle.h"

#include "platform/Log.h"

void HuntingHurdle::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }

void HuntingHurdle::GiveDamage(Collision& collision) { NOT_BUILT(); }
