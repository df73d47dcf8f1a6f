#include "damage/BreakGlass.h"

#include "platform/Log.h"

void BreakGlass::Awake() { NOT_BUILT(); }
void BreakGlass::Start() { NOT_BUILT(); }
void BreakGlass::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
void BreakGlass::BreakIt() { NOT_BUILT(); }
void BreakGlass::InstantiateRandom_BrokenGlass() { NOT_BUILT(); }
