#include "damage/TVXP_Prop.h"

#include "platform/Log.h"

void TVXP_Prop::OnEnable() { NOT_BUILT(); }
