#include "driving/mobileCarButton.h"

#include "platform/Log.h"

void mobileCarButton::Start() { NOT_BUILT(); }
