#include "damage/GlassBreaker.h"

#include "platform/Log.h"

void GlassBreaker::FixedUpdate() { NOT_BUILT(); }
void GlassBreaker::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }
