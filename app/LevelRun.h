#pragma once
// What one career or demolition level did, as the report (and the balance run
// built on it) tells it: the outcome and when, coins, damage, what came off
// the car, and what the level paid.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

class TVX_CarController;
class TVX_DetachablePart;

// The driven car's panels, torn-off ones included (they leave the car's
// children, so the damage component's list is read where there is one).
std::vector<TVX_DetachablePart*> CarPanels(TVX_CarController* car);

class LevelRun {
public:
    // A play scene was loaded: a new level starts counting.
    void SceneLoaded();
    // After each frame: notes the moment the level's outcome is decided.
    void AfterFrame();
    // The level is over and settled: won and its reward panel has paid, or lost.
    bool Done() const { return framesSettled_ >= 2; }
    // {outcome_seconds, fail_cause, coins_placed, coins_collected, damage,
    //  wheels_lost, panels_lost, gold_earned, gems_earned, reward_gold,
    //  reward_gems, checkpoints, checkpoints_passed}, or null outside a built
    // career or demolition course.
    nlohmann::json Report() const;

private:
    struct Snapshot {
        double gameSeconds = 0;
        float damage = 0;
        int wheels = 0, panels = 0, gold = 0, gems = 0, passed = 0, coins = 0;
        const char* failCause = nullptr;
    };
    Snapshot Take() const;
    // The car's damage, wheels and panels alone.
    void TakeCar(Snapshot& s) const;
    double playStartedAt_ = 0;
    int goldAtStart_ = 0, gemsAtStart_ = 0;
    std::optional<Snapshot> outcome_;
    // The car as it was in the last frame before the outcome: a win blows the
    // car up at the end obstacle, which is not damage taken on the course.
    Snapshot beforeOutcome_;
    int framesSettled_ = 0;
};
