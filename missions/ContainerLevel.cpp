/*
 * Carries a container level from the player's first entry to a win or an exit. The first entry
 * shows the content and the cut-scene camera and takes the controls. DeactiveCutScene gives them
 * back, starts the countdown and begins measuring the path, after which Update feeds the progress
 * bar. UnlockCar ends the run as won, while OnBoundaryExit closes it unwon.
 * IsContainerLevelPlaying and ConterMissionStatus, shared through LevelManager, decide which
 * ending still counts.
 */
#include "missions/ContainerLevel.h"

#include <cstddef>

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/MissionReminder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kReentryGuard = 3;
constexpr float kOnSegment = 0.1f;

Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }
}  // namespace

void ContainerLevel::TakeControls() {
    if (auto* lm = LevelManager::instance.get()) lm->CarControls(false);
    // With the controls gone nothing writes the pedals: a held gas would
    // drive the car on, off the deck or into the prize.
    if (auto* car = ActivePlayerCar())
        if (auto* vc = car->controller.get())
            vc->gasInput = vc->brakeInput = vc->steerInput = vc->boostInput = 0;
}

void ContainerLevel::Update() {
    if (!startCalculatePath) return;
    if (auto* car = ActivePlayerCar()) Player = car->transform();
    Transform* player = Player.get();
    if (!player) return;
    remainingDistance = CalculateRemainingDistance(Flat(player->position()));
    // A path with no length is all done: a full bar.
    fillAmount = totalPathLength > 0 ? Mathf::Clamp01(1 - remainingDistance / totalPathLength) : 1.0f;
    if (auto* ui = UiManager.get()) ui->CCUpdateDistance(fillAmount);
}

void ContainerLevel::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->layer != Layers::PlayerCar) return;
    auto* lm = LevelManager::instance.get();
    // Only the first entry plays the cut-scene; later ones go straight to the countdown, once
    // ignoreTrigger has been cleared.
    if (!cutScenePlayed) {
        ignoreTrigger = true;
        cutScenePlayed = true;
        LevelContentStatus(true);
        if (auto* cam = CutSceneCamera.get()) cam->SetActive(true);
        TakeControls();
        Debug::Log("cutsceneplayed");
    } else {
        if (ignoreTrigger) return;
        if (auto* ui = UiManager::instance.get()) ui->StartContainerChallenge(ChallengeTime);
        Debug::Log("cutsceneNOtplayed");
        LevelContentStatus(true);
    }
    if (lm) lm->IsContainerLevelPlaying = true;
}

void ContainerLevel::LevelContentStatus(bool status) {
    if (auto* ui = UiManager::instance.get())
        if (auto* reminder = ui->Missionreminder.get()) reminder->StopReminder(true);
    if (auto* content = LevelContent.get()) content->SetActive(status);
}

void ContainerLevel::DeactiveCutScene(float delay) { StartCoroutine(EndCutSceneRoutine(delay)); }

Routine ContainerLevel::EndCutSceneRoutine(float delay) {
    co_await wait_seconds(delay);
    if (auto* cam = CutSceneCamera.get()) cam->SetActive(false);
    if (auto* lm = LevelManager::instance.get()) lm->CarControls(true);
    if (auto* ui = UiManager::instance.get()) ui->StartContainerChallenge(ChallengeTime);
    // Measured only now, so the bar stays still during the cut-scene.
    StartCalculatePath();
    // For three more seconds the car may touch the trigger again without starting a second
    // countdown.
    co_await wait_seconds(kReentryGuard);
    ignoreTrigger = false;
}

void ContainerLevel::OnBoundaryExit() {
    auto* lm = LevelManager::instance.get();
    const bool won = lm && lm->ConterMissionStatus;
    auto* content = LevelContent.get();
    // Leaving counts only for an opened level that is still unwon and showing; hiding the content
    // in DisableLevel makes a repeated exit do nothing.
    if (won || !cutScenePlayed || !content || !content->activeSelf()) return;
    DisableLevel();
}

void ContainerLevel::DisableLevel() {
    Debug::Log("Boundry Exit");
    if (auto* content = LevelContent.get()) content->SetActive(false);
    if (auto* ui = UiManager::instance.get()) ui->ContainerChallenegeFinish();
}

void ContainerLevel::UnlockCar() {
    auto* lm = LevelManager::instance.get();
    // The prize is won on the run: not before the level starts, nor once time is up.
    if (!lm || !lm->IsContainerLevelPlaying) return;
    if (auto* ui = UiManager::instance.get()) {
        // The countdown ends with the win, so its end cannot undo it behind the reward panels.
        ui->ContainerChallengeWon();
        ui->RewardCar(RewardedCarIndex);
    }
    // Won: the reward panels take over; the next drive starts from the reloaded scene.
    TakeControls();
    // Sets ConterMissionStatus, which keeps a later boundary exit from closing the won level.
    if (auto* manager = lm->ContainerLevelmanager.get()) manager->LevelComplete();
    // Cleared last, so a second call stops at the check at the top.
    lm->IsContainerLevelPlaying = false;
}

void ContainerLevel::StartCalculatePath() {
    totalPathLength = CalculateTotalPathLength();
    // The member hides the class name, hence the leading colons.
    UiManager = ::UiManager::instance;
    startCalculatePath = true;
}

float ContainerLevel::CalculateTotalPathLength() {
    float total = 0;
    for (size_t i = 0; i + 1 < controlPoints.size(); ++i) {
        auto* a = controlPoints[i].get();
        auto* b = controlPoints[i + 1].get();
        if (a && b) total += Vector3::Distance(Flat(a->position()), Flat(b->position()));
    }
    return total;
}

// Starts from the nearest control point and adds up the path from there. With points at 0, 10, 20
// and 30 in a line, a car at 12 is nearest to 10 and lies on the stretch to 20, so 8 + 10 = 18
// remain and the bar shows 1 - 18/30 = 0.4. On no such stretch, as at 8, the whole length from the
// nearest point counts: 20.
float ContainerLevel::CalculateRemainingDistance(Vector3 currentPosition) {
    std::vector<Vector3> p;
    p.reserve(controlPoints.size());
    for (auto& r : controlPoints)
        if (auto* t = r.get()) p.push_back(Flat(t->position()));
    if (p.empty()) return 0;
    size_t n = 0;
    for (size_t i = 1; i < p.size(); ++i)
        if (Vector3::Distance(currentPosition, p[i]) < Vector3::Distance(currentPosition, p[n])) n = i;
    // Nearest to the last point already counts as arrived, as does a path of one point.
    if (n + 1 == p.size()) return 0;
    auto lengthFrom = [&p](size_t j) {
        float rest = 0;
        for (size_t k = j; k + 1 < p.size(); ++k) rest += Vector3::Distance(p[k], p[k + 1]);
        return rest;
    };
    float sum = 0;
    for (size_t i = n; i + 1 < p.size(); ++i) {
        if (IsPointBetweenSegments(currentPosition, p[i], p[i + 1]))
            return sum + Vector3::Distance(currentPosition, p[i + 1]) + lengthFrom(i + 1);
        sum += Vector3::Distance(p[i], p[i + 1]);
    }
    return sum;
}

// On a segment the two distances add up to its length; the 0.1 slack lets a car halfway along a
// 10-unit segment stray about 0.7 to the side.
bool ContainerLevel::IsPointBetweenSegments(Vector3 point, Vector3 segmentStart, Vector3 segmentEnd) {
    return Vector3::Distance(point, segmentStart) + Vector3::Distance(point, segmentEnd) <=
           Vector3::Distance(segmentStart, segmentEnd) + kOnSegment;
}
