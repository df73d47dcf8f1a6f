#include "damage/DamageData.h"

#include "platform/Log.h"

void DamageData::Initialize(const TVX_Damage& damageComponent) { NOT_BUILT(); }
void DamageData::Initialize(const Damage& damageComponent) { NOT_BUILT(); }
