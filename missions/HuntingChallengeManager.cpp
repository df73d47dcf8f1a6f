/*
 * Sets the target count and time of a hunt from its level, starts the prop spawner and keeps the
 * score shown by UiManager. Targets that are hit call AddScore and hurdles call DeductScore.
 * AddScore also lowers the spawner's live count, which lets its next pass place another target.
 */
#include "missions/HuntingChallengeManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "level/UiManager.h"
#include "missions/HuntingPropsSpawner.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SafeIndex.h"

namespace {
constexpr int kTargetsOverLevel = 6;
constexpr float kBaseSeconds = 90;
constexpr float kSecondsPerLevel = 2;
constexpr float kHuntRadius = 100;
constexpr int kAreaPick = 15;
}  // namespace

void HuntingChallengeManager::GenerateHuntingLevel(int Level) {
    ObjectsToCollect = Level + kTargetsOverLevel;
    CollectedObjects = 0;
    if (auto* spawner = PropSpawner.get()) {
        // The radius goes in before the start, because the spawning routine uses it for placing
        // and withdrawing objects.
        spawner->searchRadius = kHuntRadius;
        spawner->StartSpawning();
    } else {
        Debug::LogWarning("HuntingChallengeManager: no props spawner; nothing will appear to hunt");
    }
    auto* ui = UiManager::instance.get();
    if (!ui) return;
    // Level 1 gives 90 seconds and 7 targets; level 5 gives 2 * 5 - 2 + 90 = 98 seconds and 11
    // targets.
    ui->StartHuntingChallenge(kSecondsPerLevel * static_cast<float>(Level) - kSecondsPerLevel + kBaseSeconds);
    ui->UpdateHuntingScore(0, ObjectsToCollect);
}

void HuntingChallengeManager::AddScore() {
    ++CollectedObjects;
    // The target stops counting against the spawner's cap the moment it is hit.
    if (auto* spawner = PropSpawner.get())
        spawner->activeHuntingObjectsCount = std::max(0, spawner->activeHuntingObjectsCount - 1);
    if (auto* ui = UiManager::instance.get()) ui->UpdateHuntingScore(CollectedObjects, ObjectsToCollect);
}

void HuntingChallengeManager::DeductScore() {
    // The score never drops below zero, and the spawner's count is untouched because no target has
    // gone.
    if (CollectedObjects <= 0) return;
    --CollectedObjects;
    if (auto* ui = UiManager::instance.get()) ui->UpdateHuntingScore(CollectedObjects, ObjectsToCollect);
}

void HuntingChallengeManager::ActivateArea(int AreaIndex) {
    HuntingArea* area = At(HuntingAreas, AreaIndex, "HuntingChallengeManager.HuntingAreas");
    // A bad index leaves the previous pick in place.
    if (!area) return;
    activeHuntingObj = SelectRandomObjects(area->AreaObjects, kAreaPick);
}

std::vector<Ref<GameObject>> HuntingChallengeManager::SelectRandomObjects(
    const std::vector<Ref<GameObject>>& list, int amount) {
    // Each object gets a random key; the lowest keys win.
    std::vector<std::pair<float, size_t>> keyed;
    keyed.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) keyed.emplace_back(Random::value(), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A short list is returned whole, only shuffled: 10 objects with an amount of 15 give 10. A
    // negative amount gives none. Sorting indexes leaves the caller's list unchanged, and no entry
    // is picked twice.
    const size_t take = std::min(keyed.size(), static_cast<size_t>(std::max(0, amount)));
    std::vector<Ref<GameObject>> picked;
    picked.reserve(take);
    for (size_t i = 0; i < take; ++i) picked.push_back(list[keyed[i].second]);
    return picked;
}
