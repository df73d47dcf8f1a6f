// The arena opponents' manager and their timed chase.
#include <string>
#include <vector>

#include "ai/AiCarsManager.h"
#include "ai/TVX_AiCarController.h"
#include "platform/GameObject.h"
#include "platform/vehicle/VehicleAIController.h"
#include "tests/support/TestContext.h"

namespace {
// Notes the order the opponents are switched on in.
class SwitchedOn : public Behaviour {
public:
    // Points at the fixture's list and stays null until the car is fully built.
    std::vector<std::string>* order = nullptr;
    void OnEnable() override {
        // The list is assigned only after AddComponent returns, so an OnEnable that runs inside
        // that call finds null and must note nothing.
        if (order) order->push_back(gameObject()->name);
    }
};

// Builds a player, a decoy target and a manager with its opponents, then lets the tests step game
// time and read modes, targets and the chase counter. Make has to run before Driver or Chasing,
// since both go through the manager it creates.
class Opponents : public EngineTest {
protected:
    AiCarsManager* manager = nullptr;
    Transform* player = nullptr;
    std::vector<std::string> order;

    // `count` opponents (switched off, chasing something else) and the manager.
    void Make(int count, bool startAi = true) {
        player = ctx.Create("Player")->transform();
        Transform* other = ctx.Create("SomethingElse")->transform();
        manager = ctx.Create("AiCarsManager")->AddComponent<AiCarsManager>();
        manager->StartAi = startAi;
        for (int i = 0; i < count; ++i) {
            auto* car = ctx.Create("Ai" + std::to_string(i));
            auto* driver = car->AddComponent<VehicleAIController>();
            // Starts in the state a hand-over has to change: chasing the decoy. A later
            // FollowWaypoints mode or player target can then only come from the code under test.
            driver->mode = AIMode::ChaseTarget;
            driver->chaseTarget = other;
            auto* game = car->AddComponent<TVX_AiCarController>();
            game->controller = driver;
            car->AddComponent<SwitchedOn>()->order = &order;
            // Switched off last, so that the hand-over is what turns the car on and gets its name
            // noted.
            car->SetActive(false);
            manager->AiCars.push_back(game);
        }
        // Drops whatever was noted while the cars were being built; only activations after this
        // point count.
        order.clear();
    }
    VehicleAIController* Driver(int i) {
        return manager->AiCars[static_cast<size_t>(i)].get()->controller.get();
    }
    // Counts by mode alone, whatever the target is, so a test that cares about the target checks
    // it separately.
    int Chasing() {
        int n = 0;
        for (size_t i = 0; i < manager->AiCars.size(); ++i)
            if (Driver(static_cast<int>(i))->mode == AIMode::ChaseTarget) ++n;
        return n;
    }
};

TEST_F(Opponents, SetAiCarsHandsOverThePlayerInListOrderAndChasesAtOnceAndEveryThirtySeconds) {
    Make(3);
    manager->SetAiCars(player);
    EXPECT_EQ(order, (std::vector<std::string>{"Ai0", "Ai1", "Ai2"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Driver(i)->chaseTarget.get(), player) << i;
        EXPECT_TRUE(Driver(i)->gameObject()->activeSelf()) << i;
    }
    // The first chase starts at once; every other opponent follows the route.
    EXPECT_EQ(manager->chases, 1);
    EXPECT_EQ(Chasing(), 1);
    // Samples just before and after each 30 s mark. At 90.1 s three marks have passed, which with
    // the chase at the start makes 4.
    const struct {
        float at;  // seconds since SetAiCars
        int chases;
    } rows[] = {{29.9f, 1}, {30.1f, 2}, {59.9f, 2}, {60.1f, 3}, {90.1f, 4}};
    float t = 0;
    for (const auto& row : rows) {
        // The rows hold times since the hand-over, so each step is only the difference: from 29.9
        // to 30.1 the clock moves 0.2 s.
        ctx.Seconds(row.at - t);
        t = row.at;
        EXPECT_EQ(manager->chases, row.chases) << row.at << " s";
    }
}

TEST_F(Opponents, NoChaseWithStartAiOffOrNoOpponents) {
    const struct {
        int opponents;
        bool startAi;
    } rows[] = {{3, false}, {0, true}};
    for (const auto& row : rows) {
        TestContext fresh;
        Make(row.opponents, row.startAi);
        manager->SetAiCars(player);
        // Long enough for two 30 s marks to pass, so a rotation that was running would show in the
        // counter.
        fresh.Seconds(65);
        EXPECT_EQ(manager->chases, 0) << row.opponents << " opponents, StartAi " << row.startAi;
        for (int i = 0; i < row.opponents; ++i) {
            // Without a chase the hand-over still does its other work: the mode leaves the
            // ChaseTarget set by Make, and the player replaces the decoy.
            EXPECT_EQ(Driver(i)->mode, AIMode::FollowWaypoints);
            EXPECT_EQ(Driver(i)->chaseTarget.get(), player);
        }
    }
}

TEST_F(Opponents, ASecondHandOverRestartsTheRotationWithAChaseAtOnce) {
    Make(4);
    manager->SetAiCars(player);
    // Stops 10 s short of the first rotation's next chase, so a count that survived the second
    // call would fire soon after it.
    ctx.Seconds(20);
    Transform* next = ctx.Create("NextCar")->transform();
    manager->SetAiCars(next);
    EXPECT_EQ(manager->chases, 2) << "a chase at once";
    // Goes up once per SetAiCars call, apart from the number of chases.
    EXPECT_EQ(manager->playerCars, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Driver(i)->chaseTarget.get(), next);
    // The 30 s count starts again from the second call, not the first.
    ctx.Seconds(15);
    // This is 35 s after the first call but 15 s after the second. A leftover first count would
    // have fired at 30 s and made it 3.
    EXPECT_EQ(manager->chases, 2);
    // 15 + 15.2 = 30.2 s since the second call, just past its first mark.
    ctx.Seconds(15.2f);
    EXPECT_EQ(manager->chases, 3);
}

TEST_F(Opponents, ResetTargetRetargetsEveryOpponent) {
    Make(3);
    // Gives the opponents the player first, so the target read below must come from ResetTarget.
    manager->SetAiCars(player);
    Transform* other = ctx.Create("Other")->transform();
    manager->ResetTarget(other);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Driver(i)->chaseTarget.get(), other) << i;
}

// One opponent, so every pick is the same car.
TEST_F(Opponents, AChaseLastsFifteenSecondsFromTheLatestCall) {
    const struct {
        const char* what;
        float secondCallAt;  // < 0: none
        float endsAt;
    } rows[] = {
        {"one call", -1, 15}, {"called again at 10 s", 10, 25}, {"called again at 14.9 s", 14.9f, 29.9f}};
    for (const auto& row : rows) {
        TestContext fresh;
        // With StartAi off the manager begins no chase, which leaves the ChasePlayer calls below
        // as the only source of one.
        Make(1, false);
        manager->SetAiCars(player);
        auto* game = manager->AiCars[0].get();
        game->ChasePlayer();
        float t = 0;
        if (row.secondCallAt >= 0) {
            fresh.Seconds(row.secondCallAt);
            t = row.secondCallAt;
            game->ChasePlayer();
        }
        // Moves to 0.1 s before the expected end; the 0.2 s step below then crosses it. For the
        // last row that is 29.9 - 0.1 - 14.9 = 14.9 s.
        fresh.Seconds(row.endsAt - 0.1f - t);
        EXPECT_EQ(Driver(0)->mode, AIMode::ChaseTarget) << row.what;
        fresh.Seconds(0.2f);
        EXPECT_EQ(Driver(0)->mode, AIMode::FollowWaypoints) << row.what;
    }
}

// A new player car within a chase (after an explosion) picks the same opponent:
// its fresh chase runs the full 15 s, the earlier timer does not end it.
TEST_F(Opponents, ANewPlayerCarWithinAChaseGetsAFullChase) {
    Make(1);
    manager->SetAiCars(player);
    // The first chase has 5 s left here, so its timer would fall due well inside the second chase.
    ctx.Seconds(10);
    Transform* next = ctx.Create("NextCar")->transform();
    manager->SetAiCars(next);
    ctx.Seconds(14.8f);
    EXPECT_EQ(Driver(0)->mode, AIMode::ChaseTarget);
    EXPECT_EQ(Driver(0)->chaseTarget.get(), next);
    // Reaches 15.2 s after the second call: past the chase's end, yet far from the 30 s mark that
    // would start another.
    ctx.Seconds(0.4f);
    EXPECT_EQ(Driver(0)->mode, AIMode::FollowWaypoints);
}
}  // namespace
