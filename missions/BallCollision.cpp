#include "missions/BallCollision.h"

#include "platform/Log.h"

void BallCollision::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }
