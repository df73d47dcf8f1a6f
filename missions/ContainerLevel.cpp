#include "missions/ContainerLevel.h"

#include "platform/Log.h"

void ContainerLevel::Update() { NOT_BUILT(); }

void ContainerLevel::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void ContainerLevel::LevelContentStatus(bool status) { NOT_BUILT(); }

void ContainerLevel::DeactiveCutScene(float delay) { NOT_BUILT(); }

void ContainerLevel::OnBoundaryExit() { NOT_BUILT(); }

void ContainerLevel::DisableLevel() { NOT_BUILT(); }

void ContainerLevel::UnlockCar() { NOT_BUILT(); }

void ContainerLevel::StartCalculatePath() { NOT_BUILT(); }

float ContainerLevel::CalculateTotalPathLength() {
    NOT_BUILT();
    return 0;
}

float ContainerLevel::CalculateRemainingDistance(Vector3 currentPosition) {
    NOT_BUILT();
    return 0;
}

bool ContainerLevel::IsPointBetweenSegments(Vector3 point, Vector3 segmentStart, Vector3 segmentEnd) {
    NOT_BUILT();
    return false;
}

Routine ContainerLevel::EndCutSceneRoutine(float delay) {
    NOT_BUILT();
    co_return;
}
