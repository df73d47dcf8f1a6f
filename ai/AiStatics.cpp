/*
 * Clears the two shared instance references, so both read as empty.
 */
#include "ai/AiStatics.h"

#include "ai/BezierCurveCar.h"
#include "ai/PedestrianSpawner2.h"

void ResetAiStatics() {
    PedestrianSpawner2::instance.reset();
    BezierCurveCar::instance.reset();
}
