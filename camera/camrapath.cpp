#include "camera/camrapath.h"

#include "platform/Log.h"

void camrapath::Start() { NOT_BUILT(); }
void camrapath::OnPathStep() { NOT_BUILT(); }
