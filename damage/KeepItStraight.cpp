/*
 * Sets the layer once at start, then reapplies pos on each update.
 */
#include "damage/KeepItStraight.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"

void KeepItStraight::Start() { gameObject()->layer = Layers::KeptStraight; }

void KeepItStraight::Update() { transform()->SetEulerAngles(pos); }
