#include "camera/Lookat.h"

#include "platform/Log.h"

void Lookat::Update() { NOT_BUILT(); }
