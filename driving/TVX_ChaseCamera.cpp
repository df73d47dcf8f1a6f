#include "driving/TVX_ChaseCamera.h"

#include "platform/Log.h"

void TVX_ChaseCamera::OnCarBlast() { NOT_BUILT(); }
