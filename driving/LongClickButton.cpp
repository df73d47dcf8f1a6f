#include "driving/LongClickButton.h"

#include "platform/Log.h"

void LongClickButton::OnPointerDown() { NOT_BUILT(); }
void LongClickButton::OnPointerUp() { NOT_BUILT(); }
void LongClickButton::Update() { NOT_BUILT(); }
void LongClickButton::Reset() { NOT_BUILT(); }
