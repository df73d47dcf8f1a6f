#include "ai/TVX_AiCarController.h"

#include "platform/Log.h"

void TVX_AiCarController::ChasePlayer() { NOT_BUILT(); }

Routine TVX_AiCarController::resetAitype() {
    NOT_BUILT();
    co_return;
}
