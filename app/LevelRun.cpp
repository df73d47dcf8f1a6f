/*
 * Measures one played course by comparing saved figures with live ones. SceneLoaded records the
 * starting time and money, then AfterFrame copies the car's state each frame until the UI manager
 * reports a win or loss. At that point a snapshot is frozen, and later frames only count towards
 * the level being settled. Report reads the frozen snapshot for what happened on the course and
 * the live purse for what it paid. Without a course, AfterFrame does nothing and Report returns
 * null.
 */
#include "app/LevelRun.h"

#include <nlohmann/json.hpp>

#include "content/levels/CourseLayout.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/AutoDriver.h"
#include "level/Coin.h"
#include "level/FallCollisionFail.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "level/WaterTrigger.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

std::vector<TVX_DetachablePart*> CarPanels(TVX_CarController* car) {
    std::vector<TVX_DetachablePart*> panels;
    if (!car) return panels;
    auto* damage = car->GetComponent<TVX_Damage>();
    if (damage && !damage->parts.empty()) {
        for (auto& ref : damage->parts)
            if (auto* p = ref.get()) panels.push_back(p);
    } else {
        panels = car->gameObject()->GetComponentsInChildren<TVX_DetachablePart>(true);
    }
    return panels;
}

namespace {
// The course the level manager built, when it plays one.
GameObject* Course() {
    LevelManager* lm = LevelManager::instance.get();
    // An empty file name means the level isn't played from a course layout, so callers treat it as
    // no course at all.
    if (!lm || content::CourseFileName(lm->LevelPath).empty()) return nullptr;
    return lm->Level.get();
}

// Why the level was lost: what stopped the car.
const char* FailCause(GameObject* course) {
    // The order decides between causes that hold together: a car that fell and also exploded is
    // reported as "fall".
    for (auto* fall : course->GetComponentsInChildren<FallCollisionFail>(true))
        if (fall->_once) return "fall";
    for (auto* water : course->GetComponentsInChildren<WaterTrigger>(true))
        if (water->_once) return "water";
    auto* health = ActivePlayerCarHealth();
    if (health && health->exploded) return "exploded";
    return "other";
}
}  // namespace

void LevelRun::SceneLoaded() {
    playStartedAt_ = Time::timeAsDouble;
    goldAtStart_ = PrefsManager::CurrentGold();
    gemsAtStart_ = PrefsManager::CurrentGems();
    outcome_.reset();
    beforeOutcome_ = Snapshot{};
    framesSettled_ = 0;
}

// Resets the car fields first, because AfterFrame passes the same snapshot every frame and the
// panel count is added up. With no car they stay 0.
void LevelRun::TakeCar(Snapshot& s) const {
    s.damage = 0;
    s.wheels = s.panels = 0;
    if (auto* health = ActivePlayerCarHealth()) {
        s.damage = health->totalDamage;
        s.wheels = health->brokenWheelCount;
    }
    for (TVX_DetachablePart* p : CarPanels(ActivePlayerCar())) s.panels += p->broken ? 1 : 0;
}

LevelRun::Snapshot LevelRun::Take() const {
    Snapshot s;
    s.gameSeconds = Time::timeAsDouble - playStartedAt_;
    TakeCar(s);
    s.gold = PrefsManager::CurrentGold();
    s.gems = PrefsManager::CurrentGems();
    if (GameObject* course = Course()) {
        if (auto* driver = course->GetComponent<AutoDriver>()) s.passed = driver->passed;
        auto* ui = UiManager::instance.get();
        if (ui && ui->isLevelFailed && !ui->isLevelComplete) s.failCause = FailCause(course);
        // A collected coin is an inactive one, so the search has to include inactive objects.
        for (Coin* c : course->GetComponentsInChildren<Coin>(true))
            s.coins += c->gameObject()->activeSelf() ? 0 : 1;
    }
    return s;
}

void LevelRun::AfterFrame() {
    auto* ui = UiManager::instance.get();
    if (!ui || !Course()) return;
    if (!outcome_ && (ui->isLevelComplete || ui->isLevelFailed)) {
        // Time, money, coins and cause come from this frame, but the car's figures come from the
        // frame before.
        outcome_ = Take();
        outcome_->damage = beforeOutcome_.damage;
        outcome_->wheels = beforeOutcome_.wheels;
        outcome_->panels = beforeOutcome_.panels;
    }
    if (!outcome_) {
        TakeCar(beforeOutcome_);
        return;
    }
    // Won: settled once the reward panel is up (it pays as it opens); lost: at once.
    GameObject* panel = ui->completePanel.get();
    // A loss counts from the very frame it is noticed, so Done turns true one frame later. A win
    // with no panel, or a hidden one, doesn't count yet.
    const bool settled = ui->isLevelComplete ? panel && panel->activeInHierarchy() : ui->isLevelFailed;
    if (settled) ++framesSettled_;
}

nlohmann::json LevelRun::Report() const {
    using nlohmann::json;
    GameObject* course = Course();
    if (!course) return nullptr;
    const Snapshot now = Take();
    // Before an outcome the live figures stand in, so a run cut short still gets a report.
    const Snapshot& at = outcome_ ? *outcome_ : now;
    json r;
    r["outcome_seconds"] = outcome_ ? json(outcome_->gameSeconds) : json(nullptr);
    r["fail_cause"] = outcome_ && outcome_->failCause ? json(outcome_->failCause) : json(nullptr);
    r["coins_placed"] = course->GetComponentsInChildren<Coin>(true).size();
    r["coins_collected"] = at.coins;
    r["damage"] = at.damage;
    r["wheels_lost"] = at.wheels;
    r["panels_lost"] = at.panels;
    r["gold_earned"] = now.gold - goldAtStart_;
    r["gems_earned"] = now.gems - gemsAtStart_;
    // Starting with 100 gold, holding 130 at the outcome and 180 now gives gold_earned 80 and
    // reward_gold 50.
    r["reward_gold"] = outcome_ ? now.gold - outcome_->gold : 0;
    r["reward_gems"] = outcome_ ? now.gems - outcome_->gems : 0;
    auto* driver = course->GetComponent<AutoDriver>();
    r["checkpoints"] = driver ? driver->checkpoints.size() : 0;
    r["checkpoints_passed"] = at.passed;
    return r;
}
