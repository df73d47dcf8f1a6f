#include "core/fpsDisplay.h"

#include "platform/Log.h"

void fpsDisplay::Awake() { NOT_BUILT(); }

void fpsDisplay::Update() { NOT_BUILT(); }

void fpsDisplay::OnGUI() { NOT_BUILT(); }
