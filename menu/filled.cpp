#include "menu/filled.h"

#include "platform/Log.h"

void filled::Start() { NOT_BUILT(); }

void filled::Update() { NOT_BUILT(); }

void filled::OnDisable() { NOT_BUILT(); }

void filled::SetEndpoint(int endpoint) { NOT_BUILT(); }
