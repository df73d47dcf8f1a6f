#include "effects/canvasScreen.h"

#include "platform/Log.h"

void canvasScreen::Start() { NOT_BUILT(); }
void canvasScreen::Update() { NOT_BUILT(); }
