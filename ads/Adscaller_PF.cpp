#include "ads/Adscaller_PF.h"

#include "platform/Log.h"

void Adscaller_PF::OnEnable() { NOT_BUILT(); }
