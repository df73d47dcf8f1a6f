#include "driving/TVX_PedalButton.h"

#include "platform/Log.h"

void TVX_PedalButton::OnPointerDown() { NOT_BUILT(); }
void TVX_PedalButton::OnPointerUp() { NOT_BUILT(); }
