#include "core/fpsDisplay1.h"

#include "platform/Log.h"

void fpsDisplay1::Update() { NOT_BUILT(); }

void fpsDisplay1::OnGUI() { NOT_BUILT(); }
