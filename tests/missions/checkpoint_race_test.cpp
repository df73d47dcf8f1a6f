// Checkpoint races in the open world: one gate shown at a time, only the
// player's car counts, the finish brakes the car and pays once a second later,
// the progress advances and wraps, and each gate's distance read-out.
#include <string>

#include "core/CurrencyManager.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/LevelManager.h"
#include "level/OWMissionComplete.h"
#include "level/UiManager.h"
#include "missions/CheckPointLevel.h"
#include "missions/CheckPointTrigger.h"
#include "missions/MissionTriggerPanel.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/OpenWorld.h"

namespace {
// Plays checkpoint races in the simulated open world and checks what the player would see and be
// paid. Start stores the race number, enters the world, takes car 0 and starts the race through
// its UI handler, in that order. Pass then moves the car into a gate and runs frames, so gates
// react through the simulation and not through direct calls. ShownGate, Body and Paying read the
// outcome back from the gates, the car and the completion panel.
class Races : public OpenWorld {
protected:
    // In car 0, race `number` started from its offer.
    CheckPointLevel* Start(int number) {
        // Stored before Enter, so the number is already in the prefs when the world is set up.
        PrefsManager::SetCPMissionUnlock_(number);
        Enter();
        // ASSERT_* needs a function that returns void, so a failed Drive is handed up as nullptr
        // for the test body to assert on.
        if (!Drive(0)) return nullptr;
        Ui().OnclickStartCheckPointMission();
        return Race(number);
    }
    static CheckPointTrigger* Gate(CheckPointLevel* race, int i) {
        return race->Triggers[static_cast<size_t>(i)].get();
    }
    // Drives the car into the gate's volume.
    void Pass(CheckPointTrigger* gate) {
        Transform* g = gate->transform();
        // Half a unit behind the gate's centre, slightly raised, and turned to the gate's yaw. A
        // gate at (10, 0, 20) with forward (0, 0, 1) puts the car at (10, 0.2, 19.5).
        Place(Car()->transform(), g->position() - g->forward() * 0.5f + Vector3(0, 0.2f, 0),
              g->eulerAngles().y);
        ctx.Frames(2);
    }
    // Gives the index only when exactly one gate shows. Otherwise it gives -1 - count, so no gate
    // is -1 and two gates are -3, and a failed check tells how many were showing.
    static int ShownGate(CheckPointLevel* race) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < race->Triggers.size(); ++i)
            if (Shown(race->Triggers[i].get()->gameObject())) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -1 - count;
    }
    static Rigidbody* Body() { return Car()->controller.get()->rigid.get(); }
    // The visible completion panel is taken as the sign that the race has paid.
    static bool Paying() { return Shown(Ui().OwMissionCompPanel.get()->gameObject()); }
};

struct GateRow {
    const char* id;
    int gates;  // the race cut to its first gates
};

class GateRows : public Races, public ::testing::WithParamInterface<GateRow> {};

TEST_P(GateRows, ShowOneAtATimeAndTheLastPaysOnceASecondLater) {
    const GateRow& row = GetParam();
    // Known balances let the checks below tell the exact reward from the starting amount.
    PrefsManager::SetCurrentGold(1000);
    PrefsManager::SetCurrentGems(1);
    PrefsManager::SetCPMissionUnlock_(0);
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    CheckPointLevel* race = Race(0);
    // Cut before the start, so the race begins with the shortened list. Race 0 must have at least
    // as many gates as the row asks for, since resize would otherwise append empty entries.
    race->Triggers.resize(static_cast<size_t>(row.gates));
    Ui().OnclickStartCheckPointMission();
    ASSERT_TRUE(Shown(race->gameObject()));
    for (int i = 0; i < row.gates; ++i) {
        EXPECT_EQ(ShownGate(race), i) << "only the next gate shows";
        EXPECT_FALSE(Shown(race->Confetti.get()));
        Pass(Gate(race, i));
        EXPECT_FALSE(Shown(Gate(race, i)->gameObject())) << "a passed gate goes";
    }
    // Over the line: braked hard, confetti, the progress and its report.
    EXPECT_EQ(ShownGate(race), -1) << "no gate left";
    EXPECT_EQ(Body()->drag, 500);
    EXPECT_TRUE(Shown(race->Confetti.get()));
    // Race 0 is reported as level 1; the report counts from one while the stored progress counts
    // from zero.
    EXPECT_EQ(Reported("CheckPointMode_Complete_Level_1"), 1);
    EXPECT_EQ(PrefsManager::CPMissionUnlock_(), 1);
    // The waits bracket the one-second delay: nothing is paid at 0.9 s, and everything has been
    // paid by 1.05 s.
    ctx.Seconds(0.9f);
    EXPECT_EQ(Body()->drag, 500) << "held through the driving controls' own drag";
    EXPECT_LT(Body()->velocity().magnitude(), 0.5f);
    EXPECT_FALSE(Paying());
    EXPECT_EQ(PrefsManager::CurrentGold(), 1000);
    ctx.Seconds(0.15f);
    EXPECT_TRUE(Paying());
    EXPECT_EQ(PrefsManager::CurrentGold(), 1000 + race->RewardCoins);
    EXPECT_EQ(PrefsManager::CurrentGems(), 1 + race->RewardGems);
    EXPECT_FALSE(Shown(race->Confetti.get()));
    EXPECT_FALSE(Car()->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(race->gameObject()));
    // Once: a late report of the last gate, and time, pay nothing more.
    race->TriggerCheck(row.gates - 1);
    // Longer than the payout delay, so a second reward set off by the late report would have
    // arrived by now.
    ctx.Seconds(3);
    EXPECT_EQ(PrefsManager::CurrentGold(), 1000 + race->RewardCoins);
    EXPECT_EQ(Reported("CheckPointMode_Complete_Level_1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Races, GateRows, ::testing::Values(GateRow{"OneGate", 1}, GateRow{"ThreeGates", 3}),
                         [](const ::testing::TestParamInfo<GateRow>& info) {
                             return std::string(info.param.id);
                         });

TEST_F(Races, OnlyThePlayersCarCountsAtAGate) {
    CheckPointLevel* race = Start(0);
    ASSERT_NE(race, nullptr);
    CheckPointTrigger* gate = Gate(race, 0);
    const Vector3 at = gate->transform()->position();
    Place(Walker()->transform(), at, 0);
    // A box pushed through as traffic or a loose prop would be.
    GameObject* box = ctx.Create("Crate");
    box->transform()->SetPosition(at + Vector3(0, 1, 0));
    box->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    box->AddComponent<Rigidbody>()->mass = 20;
    // Five times the frames that Pass runs, so a gate that wrongly accepted the walker or the
    // crate would have had time to go.
    ctx.Frames(10);
    EXPECT_TRUE(Shown(gate->gameObject()));
    EXPECT_EQ(ShownGate(race), 0);
    // The same gate still answers to the car, which shows that it was working while it ignored the
    // others.
    Pass(gate);
    EXPECT_EQ(ShownGate(race), 1);
}

struct ReadoutRow {
    const char* id;
    float distance;  // metres in front of the gate
    const char* text;
    bool animates;
    // Read only when animates is true; the other rows leave both at 0.
    float height, scale;
};

class ReadoutRows : public Races, public ::testing::WithParamInterface<ReadoutRow> {};

TEST_P(ReadoutRows, CountAtAnyDistanceButTurnAndScaleOnlyInRange) {
    const ReadoutRow& row = GetParam();
    CheckPointLevel* race = Start(0);
    ASSERT_NE(race, nullptr);
    CheckPointTrigger* gate = Gate(race, 0);
    // The rows are chosen around a range of 60, so another value in the scene would make them
    // meaningless.
    ASSERT_EQ(gate->POrtalActiveRange, 60);
    // A stand-in for the car, held exactly where the row says, facing north.
    GameObject* seen = ctx.Create("Watcher");
    seen->transform()->SetPosition(gate->transform()->position() + Vector3(row.distance, 0, 0));
    // Swapped in before the next frame, so that frame measures from the watcher and not from the
    // car.
    gate->Player = seen->transform();
    RectTransform* readout = gate->CanvasTransform.get();
    const float height = readout->anchoredPosition.y;
    const Quaternion turned = readout->transform()->rotation();
    EXPECT_EQ(gate->CurrentScale, 0) << "it grows from nothing when it first animates";
    // Exactly one frame: the scale grows a step per frame, and the check further down expects a
    // single step.
    ctx.Frames(1);
    // The distance is cut to whole units, not rounded, so 60.5 reads "60" although it is out of
    // range.
    EXPECT_EQ(gate->DistanceText.get()->text, row.text);
    if (!row.animates) {
        EXPECT_EQ(readout->anchoredPosition.y, height);
        EXPECT_EQ(readout->transform()->rotation(), turned);
        EXPECT_EQ(gate->CurrentScale, 0);
        return;
    }
    // The expected height and scale are linear in the distance. Height runs from 0.15 at the gate
    // to 3.9374 at 60, and scale from 0.2 to 0.6; at 37.9 the scale is 0.2 + 0.4 * 37.9 / 60 =
    // 0.45267.
    EXPECT_NEAR(readout->anchoredPosition.y, row.height, 1e-4f);
    EXPECT_NEAR(gate->targetScale, row.scale, 1e-5f);
    // From 0, one frame covers 10 * deltaTime of the way to the target.
    EXPECT_NEAR(gate->CurrentScale, row.scale * 10 * Time::deltaTime, 1e-5f);
    EXPECT_GT(readout->transform()->forward().z, 0.99f) << "turned the way the watcher faces";
}

INSTANTIATE_TEST_SUITE_P(Distances, ReadoutRows,
                         ::testing::Values(ReadoutRow{"FarAway", 200, "200", false, 0, 0},
                                           ReadoutRow{"JustOutside", 60.5f, "60", false, 0, 0},
                                           ReadoutRow{"AtTheEdge", 60, "60", true, 3.9374f, 0.6f},
                                           ReadoutRow{"Truncated", 37.9f, "37", true, 2.5424f, 0.45267f},
                                           ReadoutRow{"AtTheGate", 0, "0", true, 0.15f, 0.2f}),
                         [](const ::testing::TestParamInfo<ReadoutRow>& info) {
                             return std::string(info.param.id);
                         });

// After the last race the progress starts again at race 0, and the offer shows its reward.
TEST_F(Races, TheProgressAdvancesAndWrapsAndTheOfferFollows) {
    for (int number : {0, 1, 2}) {
        CheckPointLevel* race = Start(number);
        ASSERT_NE(race, nullptr);
        for (auto& gate : race->Triggers) Pass(gate.get());
        ctx.Seconds(1.2f);
        ASSERT_TRUE(Paying()) << "race " << number;
        // Race 2 is the last, so its successor is (2 + 1) % 3 = 0.
        const int next = (number + 1) % 3;
        EXPECT_EQ(PrefsManager::CPMissionUnlock_(), next);
        ctx.Seconds(3);
        ASSERT_TRUE(FindButton("EndMissionBackToOW")->Press());
        ctx.Seconds(5.5f);
        EXPECT_TRUE(Car()->gameObject()->activeSelf());
        // Opening the offer again fills in its texts, which must now describe the next race.
        Panel().ActivatePanel(MissionType::CheckPoint);
        EXPECT_EQ(Panel().CheckPointRewardCoins.get()->text,
                  CurrencyManager::GetSuffix(Race(next)->RewardCoins));
        EXPECT_EQ(Panel().CheckPointRewardGems.get()->text,
                  CurrencyManager::GetSuffix(Race(next)->RewardGems));
    }
    // The loop ends on the offer for race 0. Literal texts also catch an error in GetSuffix, which
    // the comparisons above use on their expected side.
    EXPECT_EQ(Panel().CheckPointRewardCoins.get()->text, "500");
    EXPECT_EQ(Panel().CheckPointRewardGems.get()->text, "10");
}
}  // namespace
