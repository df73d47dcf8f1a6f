#include "ai/MovementAnim.h"

#include "platform/GameObject.h"

// A fixed step each frame, however long the frame: twice the frame rate spins twice as fast.
void MovementAnim::Update() { transform()->Rotate(rotationSpeed, Space::Self); }
