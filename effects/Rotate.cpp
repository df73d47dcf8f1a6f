/*
 * Turns by the frame's share of rotateZSpeed: 2 degrees for 0.02 seconds at the default 100.
 */
#include "effects/Rotate.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void Rotate::Update() { transform()->Rotate(Vector3(0, 0, rotateZSpeed * Time::deltaTime)); }
