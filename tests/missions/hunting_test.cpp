// The hunting challenge in the real open world: how much and how long each
// level asks, the pool, how targets and hurdles appear round the car and go
// again, a target's burst and score, a hurdle's shove, and the preset areas.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/HuntingHurdle.h"
#include "missions/HuntingProp.h"
#include "missions/HuntingPropsSpawner.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/OpenWorld.h"

namespace {
// On the hunting ground west of the ring.
const Vector3 kGround(-215, 0, -40);

// Fixture for hunts in the open world, on top of OpenWorld's helpers. Start runs the same handler
// as the offer's button, and the tests then watch three things side by side: the manager's score,
// the spawner's pool with its counters, and the objects really shown. Keeping the counters equal
// to the shown objects is the rule many of the tests come back to.
class Hunts : public OpenWorld {
protected:
    // In car 0 on the hunting ground, the hunt of `level` started from its offer.
    void Start(int level = 1, bool inCar = true) {
        // Stored before the hunt starts, since the level decides how many targets it asks for:
        // level 3 asks for 9.
        PrefsManager::SetHuntingMissionUnlock(level);
        Enter();
        if (inCar) {
            ASSERT_NE(Drive(0), nullptr);
            Place(Car()->transform(), kGround);
        }
        Ui().OnClickStartHuntingChallenge();
    }
    static HuntingChallengeManager& Hunt() { return *LM().huntingChallengeManager.get(); }
    static HuntingPropsSpawner& Spawner() { return *Hunt().PropSpawner.get(); }
    // Splits the shown part of the pool by component: an object with a HuntingProp is a target,
    // one without is a hurdle. Empty references are skipped.
    static std::vector<GameObject*> ShownObjects(bool targets) {
        std::vector<GameObject*> out;
        for (auto& r : Spawner().pool())
            if (GameObject* go = r.get();
                go && go->activeSelf() && (go->GetComponent<HuntingProp>() != nullptr) == targets)
                out.push_back(go);
        return out;
    }
    // Climbs from the collider to its parents, because a pooled object may carry colliders on its
    // children. The ground checks use this to leave spawned objects out.
    static bool InPool(const Collider* c) {
        for (auto& r : Spawner().pool())
            for (Transform* t = c->transform(); t; t = t->parent())
                if (t->gameObject() == r.get()) return true;
        return false;
    }
    static Rigidbody* Body() { return Car()->controller.get()->rigid.get(); }
    // Drives the car into `target` from a few metres short of it, until it
    // scores or 0.6 s have gone.
    void RamInto(GameObject* target) {
        const Vector3 at = target->transform()->position();
        // Keeps the side the car is already on and moves it to 5.5 m from the target.
        const Vector3 from = at + (Car()->transform()->position() - at).normalized() * 5.5f;
        const Vector3 to = at - from;
        // Yaw is measured from +Z toward +X, hence x before z. With the car east of the target,
        // `to` is (-5.5, 0, 0) and the heading is -90 degrees, west.
        Place(Car()->transform(), from, Mathf::Atan2(to.x, to.z) * Mathf::Rad2Deg);
        Car()->controller.get()->SetSpeed(15);
        const int score = Hunt().CollectedObjects;
        // 36 frames are 0.6 s at 60 frames a second. Against a target that no longer scores, the
        // loop runs to its end.
        for (int i = 0; i < 36 && Hunt().CollectedObjects == score; ++i) ctx.Frames(1);
    }
    // Seconds until `go` is hidden, frame by frame (a later spawn may show it again elsewhere).
    float SecondsUntilHidden(GameObject* go, float limit) {
        // Precise to a frame. If the object stays shown, the result is about `limit`, so a caller
        // has to compare it or check the object itself.
        const float from = Time::time;
        while (go->activeSelf() && Time::time - from < limit) ctx.Frames(1);
        return Time::time - from;
    }
};

// Per level, the targets are level + 6 and the seconds 88 + 2 * level: level 3 gives 9 targets in
// 94 s.
struct LevelRow {
    int level;
    int targets;
    float seconds;
    // Whole seconds rounded down: one frame into 90 s, a little over 89.9 s are left and the label
    // reads 01:29.
    const char* firstReading;  // the countdown one frame in
};

class LevelRows : public Hunts, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(LevelRows, AskTheirTargetsInTheirTimeAndPayTheNextLevel) {
    const LevelRow& row = GetParam();
    // Emptied so that the totals at the end are the reward alone.
    PrefsManager::SetCurrentGold(0);
    PrefsManager::SetCurrentGems(0);
    Start(row.level);
    EXPECT_EQ(Hunt().ObjectsToCollect, row.targets);
    EXPECT_EQ(Hunt().CollectedObjects, 0);
    // The label counts 100 for each target, so level 1 shows 0/700 while ObjectsToCollect is 7.
    EXPECT_EQ(Ui().HuntingPropCountText.get()->text, "0/" + std::to_string(row.targets * 100) + " PTC");
    ctx.Frames(1);
    EXPECT_EQ(Ui().Huntingtimer.get()->text, row.firstReading);
    // The time runs out at its second, the fail panel two seconds after.
    const float started = Time::time;
    ASSERT_TRUE([&] {
        // Stops on the first frame that shows the panel, which keeps the measured time exact. The
        // limit of 110 s leaves room for the longest row, 98 s plus the 2 s wait.
        for (int i = 0; i < 60 * 110 && !Shown(Ui().MissionFailPanel.get()); ++i) ctx.Frames(1);
        return Shown(Ui().MissionFailPanel.get());
    }());
    EXPECT_NEAR(Time::time - started, row.seconds + 2, 0.05f);

    // Every target hit: the next level's reward, and the level after next asked next time.
    Ui().OnclickRetryHuntingMission();
    // Scores without driving, exactly as many times as the level asks, so the last call completes
    // the hunt.
    for (int i = 0; i < row.targets; ++i) Hunt().AddScore();
    // Checked with no frame in between: the unlock is stored as soon as the last target counts.
    EXPECT_EQ(PrefsManager::HuntingMissionUnlock(), row.level + 1);
    ctx.Seconds(2.1f);
    const int next = row.level + 1;
    // The reward goes by the newly unlocked level. After level 1, next is 2, which pays 250 gold
    // and 220 gems.
    EXPECT_EQ(PrefsManager::CurrentGold(), 100 * next + 50);
    EXPECT_EQ(PrefsManager::CurrentGems(), 100 * next + 20);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRows,
                         ::testing::Values(LevelRow{1, 7, 90, "01:29"}, LevelRow{3, 9, 94, "01:33"},
                                           LevelRow{5, 11, 98, "01:37"}),
                         [](const ::testing::TestParamInfo<LevelRow>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// Compares the pool by identity and order before and after a restart, so a rebuilt or reshuffled
// pool fails even at the right size.
TEST_F(Hunts, ThePoolIsMadeOnceAndEveryLaterHuntReusesIt) {
    Start();
    std::vector<GameObject*> first;
    for (auto& r : Spawner().pool()) first.push_back(r.get());
    ASSERT_EQ(first.size(), 40u);
    const auto targets = std::count_if(first.begin(), first.end(),
                                       [](GameObject* go) { return go->name.starts_with("HuntingTarget"); });
    const auto hurdles = std::count_if(first.begin(), first.end(),
                                       [](GameObject* go) { return go->name.starts_with("HuntingHurdle"); });
    EXPECT_EQ(targets, 20);
    EXPECT_EQ(hurdles, 20);
    // The first hunt is stopped before the offer is accepted again, so the second start is a fresh
    // one.
    Spawner().StopSpawner();
    Ui().OnClickStartHuntingChallenge();
    ASSERT_EQ(Spawner().pool().size(), 40u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Spawner().pool()[i].get(), first[i]);
}

// One second a period: never more than one new target and one new hurdle, and
// never more than ten and four on the ground; with room to spare (objects
// allowed 5 m apart) the caps are what holds them.
struct CapRow {
    const char* id;
    float spacing;
    bool full;  // reaches ten and four
};

class CapRows : public Hunts, public ::testing::WithParamInterface<CapRow> {};

TEST_P(CapRows, AtMostOneOfEachAppearsEverySecondUpToTenAndFour) {
    Start();
    Spawner().minimumDistanceBetweenObjects = GetParam().spacing;
    int targets = 0, hurdles = 0, mostTargets = 0, mostHurdles = 0;
    // Sampled between the periods.
    ctx.Seconds(0.5f);
    for (int second = 0; second < 40; ++second) {
        const int t = static_cast<int>(ShownObjects(true).size());
        const int h = static_cast<int>(ShownObjects(false).size());
        // Compares with the sample a second earlier. Objects that went away make the difference
        // negative, which passes; the limit is on new ones.
        EXPECT_LE(t - targets, 1) << "at " << second;
        EXPECT_LE(h - hurdles, 1) << "at " << second;
        // The spawner keeps its own counters. Matching them against the objects counted in the
        // pool catches a place that was freed twice or not at all.
        EXPECT_EQ(t, Spawner().activeHuntingObjectsCount);
        EXPECT_EQ(h, Spawner().activeHurdles());
        targets = t;
        hurdles = h;
        mostTargets = std::max(mostTargets, t);
        mostHurdles = std::max(mostHurdles, h);
        // Whole seconds keep the samples half a second away from the spawn periods.
        ctx.Seconds(1);
    }
    EXPECT_LE(mostTargets, 10);
    EXPECT_LE(mostHurdles, 4);
    // At 50 m apart there may be too few free spots to reach the caps, so that row checks the
    // upper limits alone.
    if (GetParam().full) {
        EXPECT_EQ(mostTargets, 10);
        EXPECT_EQ(mostHurdles, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Spacing, CapRows,
                         ::testing::Values(CapRow{"FiftyMetres", 50, false}, CapRow{"FiveMetres", 5, true}),
                         [](const ::testing::TestParamInfo<CapRow>& info) {
                             return std::string(info.param.id);
                         });

// By the ring road and the block of buildings: every spot is open grass (the
// ground layer, not a road), with nothing within a metre and no other object
// within 50 m.
TEST_F(Hunts, SpotsAreOnClearGroundAndFiftyMetresApart) {
    Start();
    Place(Car()->transform(), Vector3(-150, 0, -100));
    // Objects already checked against the ground. Pooled objects come back, so the set counts
    // distinct ones.
    std::set<GameObject*> seen;
    for (int second = 0; second < 40; ++second) {
        ctx.Seconds(1);
        std::vector<GameObject*> all = ShownObjects(true);
        for (GameObject* h : ShownObjects(false)) all.push_back(h);
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_GE(Vector3::Distance(all[i]->transform()->position(), all[j]->transform()->position()),
                          50);
            // Placed after the distance loop on purpose: spacing is checked each second for all
            // shown objects, the ground beneath an object at its first sighting.
            if (!seen.insert(all[i]).second) continue;
            const Vector3 at = all[i]->transform()->position();
            // The ray starts 500 m up and passes over the spawned objects, since the object itself
            // stands on the spot. Whatever it meets next must be on the ground layer; a road or a
            // roof fails.
            const Collider* under = nullptr;
            for (const RaycastHit& hit : Physics::RaycastAll(at + Vector3(0, 500, 0), Vector3::down()))
                if (!InPool(hit.collider)) {
                    under = hit.collider;
                    break;
                }
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(under->gameObject()->layer, Layers::Ground) << ToString(at);
            // Uses the spawner's own obstacle mask with a 1 m radius. The object's own colliders
            // lie in that sphere, so pooled ones are allowed.
            for (Collider* c : Physics::OverlapSphere(at, 1, Spawner().obstacleLayer))
                EXPECT_TRUE(InPool(c)) << c->gameObject()->name << " by " << ToString(at);
        }
    }
    // Guards against passing with hardly anything spawned and so hardly anything checked.
    EXPECT_GE(seen.size(), 6u);
}

TEST_F(Hunts, DrivenFarAwayTheObjectsGoAndFreeTheirPlaces) {
    Start();
    ctx.Seconds(12);
    const std::vector<GameObject*> before = ShownObjects(true);
    // Enough targets must be out first, or their going would prove little.
    ASSERT_GE(before.size(), 3u);
    // 250 m on, along the hunting ground.
    Place(Car()->transform(), kGround + Vector3(0, 0, 250));
    ctx.Seconds(1);
    for (GameObject* go : before) EXPECT_FALSE(go->activeSelf());
    // One and not zero: in the second since the move, a new target and a new hurdle may have
    // appeared round the car.
    EXPECT_LE(Spawner().activeHuntingObjectsCount, 1);
    EXPECT_LE(Spawner().activeHurdles(), 1);
    EXPECT_EQ(Spawner().activeHuntingObjectsCount, static_cast<int>(ShownObjects(true).size()));
}

TEST_F(Hunts, ATargetHitBurstsScoresOnceAndFreesItsPlaceAtOnce) {
    Start();
    ctx.Seconds(5);
    std::vector<GameObject*> targets = ShownObjects(true);
    ASSERT_FALSE(targets.empty());
    GameObject* target = targets.front();
    auto* prop = target->GetComponent<HuntingProp>();
    // Taken before the hit, as the limit for the count afterwards.
    const int slots = Spawner().activeHuntingObjectsCount;
    RamInto(target);
    EXPECT_EQ(Hunt().CollectedObjects, 1);
    EXPECT_EQ(Ui().HuntingPropCountText.get()->text, "100/700 PTC");
    EXPECT_TRUE(prop->isHit());
    EXPECT_TRUE(target->activeSelf()) << "it stays to burst";
    // With its collider off, the bursting target cannot be struck a second time.
    EXPECT_FALSE(target->GetComponent<BoxCollider>()->enabled);
    // At most the old count rather than one less, because another target may have appeared during
    // the run-up.
    EXPECT_LE(Spawner().activeHuntingObjectsCount, slots) << "its place is free at once";
    for (auto& part : prop->PropParts) {
        // The burst gives the parts bodies of their own; they are taken away again when the target
        // is hidden.
        auto* rb = part.get()->GetComponent<Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->mass, 2);
    }
    EXPECT_TRUE(prop->BlastPartical.get()->isPlaying());
    // Driven through it again while it bursts: no second point.
    const float hitAt = Time::time;
    RamInto(target);
    EXPECT_EQ(Hunt().CollectedObjects, 1);
    ctx.Seconds(0.3f - (Time::time - hitAt));
    // Gone 3.5 s after the hit, without giving its place back twice.
    EXPECT_NEAR(SecondsUntilHidden(target, 5) + 0.3f, 3.5f, 0.3f);
    EXPECT_EQ(Spawner().activeHuntingObjectsCount, static_cast<int>(ShownObjects(true).size()));
}

// Withdrawn while it bursts: it freed its place when hit, and frees none again.
TEST_F(Hunts, ATargetWithdrawnWhileItBurstsCountsOffOnce) {
    // Two ways of giving a place back meet here: the hit, and the withdrawal for distance.
    Start();
    ctx.Seconds(5);
    GameObject* target = ShownObjects(true).front();
    RamInto(target);
    Place(Car()->transform(), kGround + Vector3(0, 0, 250));
    // Well short of the 3.5 s a burst lasts, so the target is hidden because the car is far away
    // and not because its burst ended.
    ctx.Seconds(1.2f);
    EXPECT_FALSE(target->activeSelf());
    // A place given back twice would leave the counter one below the number of shown targets.
    EXPECT_EQ(Spawner().activeHuntingObjectsCount, static_cast<int>(ShownObjects(true).size()));
    EXPECT_GE(Spawner().activeHuntingObjectsCount, 0);
}

TEST_F(Hunts, AHiddenTargetIsWholeAgain) {
    Start();
    ctx.Seconds(5);
    GameObject* target = ShownObjects(true).front();
    auto* prop = target->GetComponent<HuntingProp>();
    std::vector<Vector3> local;
    // Local poses are noted before the hit, for comparison once the parts have flown and been put
    // back.
    for (auto& part : prop->PropParts) local.push_back(part.get()->transform()->localPosition());
    RamInto(target);
    // The burst is still running after a second, so the parts are seen out of place.
    ctx.Seconds(1);
    bool moved = false;
    for (size_t i = 0; i < local.size(); ++i)
        moved |= Vector3::Distance(prop->PropParts[i].get()->transform()->localPosition(), local[i]) > 0.05f;
    EXPECT_TRUE(moved) << "the parts flew";
    // Used just for the waiting; the assertion after it checks that the target really went.
    SecondsUntilHidden(target, 4);
    ASSERT_FALSE(target->activeSelf());
    for (size_t i = 0; i < local.size(); ++i) {
        GameObject* part = prop->PropParts[i].get();
        // The target returns to the pool whole: parts back within a millimetre and without bodies,
        // collider on, hit mark cleared. Otherwise its next appearance would be broken or could
        // not score.
        EXPECT_EQ(part->GetComponent<Rigidbody>(), nullptr);
        EXPECT_LT(Vector3::Distance(part->transform()->localPosition(), local[i]), 0.001f);
    }
    EXPECT_TRUE(target->GetComponent<BoxCollider>()->enabled);
    EXPECT_FALSE(prop->isHit());
}

// The score goes down by one but stops at zero: 3 becomes 2, 0 stays 0.
struct KnockRow {
    const char* id;
    int scoreBefore;
    int scoreAfter;
};

class KnockRows : public Hunts, public ::testing::WithParamInterface<KnockRow> {};

TEST_P(KnockRows, AHurdleShovesTheCarAwayAndCostsAPoint) {
    const KnockRow& row = GetParam();
    Start();
    ctx.Seconds(5);
    std::vector<GameObject*> hurdles = ShownObjects(false);
    ASSERT_FALSE(hurdles.empty());
    GameObject* hurdle = hurdles.front();
    // Three points stay below the seven that level 1 asks for, so the hunt is still running when
    // the knock comes.
    for (int i = 0; i < row.scoreBefore; ++i) Hunt().AddScore();
    // 5 m from the hurdle, in direction (0.6, 0, 0.8), so the shove has a clear slanting direction
    // to measure along.
    Place(Car()->transform(), hurdle->transform()->position() + Vector3(3, 0, 4));
    ctx.Frames(1);
    const Vector3 v0 = Body()->velocity();
    // Body and cabin touch in the same step: one knock.
    auto* hull = Car()->GetComponent<BoxCollider>();
    auto* cabin = Car()->transform()->Find("Cabin")->gameObject()->GetComponent<BoxCollider>();
    auto* block = hurdle->GetComponent<BoxCollider>();
    // Reports the contacts by hand, one for each of the car's colliders, with no frame between
    // them. Counted separately, they would cost two points and double the push.
    for (BoxCollider* part : {hull, cabin})
        Physics::InjectCollision(*block, *part, Vector3::zero(), hurdle->transform()->position(),
                                 Vector3::up(), Vector3::zero());
    EXPECT_EQ(Hunt().CollectedObjects, row.scoreAfter);
    // The push shows in the body's velocity after a step.
    ctx.Frames(1);
    const Vector3 away = (Car()->transform()->position() - hurdle->transform()->position()).normalized();
    const Vector3 dv = Body()->velocity() - v0;
    // The shove is an impulse of 1000, so the gain in speed is 1000 / mass: 1 for a mass of 1000.
    // Measured along the line from hurdle to car, it also proves the direction.
    EXPECT_NEAR(Vector3::Dot(dv, away), 1000 / Body()->mass, 0.1f) << ToString(dv);
}

INSTANTIATE_TEST_SUITE_P(Knocks, KnockRows,
                         ::testing::Values(KnockRow{"WithPoints", 3, 2}, KnockRow{"AtNothing", 0, 0}),
                         [](const ::testing::TestParamInfo<KnockRow>& info) {
                             return std::string(info.param.id);
                         });

TEST_F(Hunts, OnFootNothingAppearsUntilTheCarIsDriven) {
    Start(1, false);
    ctx.Seconds(5);
    EXPECT_TRUE(ShownObjects(true).empty());
    EXPECT_TRUE(ShownObjects(false).empty());
    // Hunting on foot is an ordinary state, so waiting for a car must not fill the log with
    // warnings.
    EXPECT_FALSE(ctx.log().ContainsAt(LogLevel::Warning, "Hunting"));
    // The hunt is not started again: the one already running begins to place objects once there is
    // a car.
    ASSERT_NE(Drive(0), nullptr);
    ctx.Seconds(3);
    EXPECT_FALSE(ShownObjects(true).empty());
}

TEST_F(Hunts, PartsWithoutAPoseRecordAreLeftWhereTheyFellWithALine) {
    Start();
    ctx.Seconds(5);
    GameObject* target = ShownObjects(true).front();
    auto* prop = target->GetComponent<HuntingProp>();
    // A copy whose records fall one short of its parts.
    GameObject* copy =
        Instantiate(target, target->transform()->position() + Vector3(0, 0, 60), Quaternion::identity());
    auto* short_ = copy->GetComponent<HuntingProp>();
    ASSERT_EQ(short_->PropParts.size(), prop->PropParts.size());
    // The list is filled again from the copy's own children, so the burst works on the copy's
    // parts and leaves the original alone.
    short_->PropParts.clear();
    for (auto* child : copy->transform()->children())
        if (child->gameObject()->name == "Part" || child->gameObject()->name == "Bullseye")
            short_->PropParts.push_back(child->gameObject());
    // One record too few: the last part has no pose to go back to, the others do.
    short_->PropPartsdata.resize(short_->PropParts.size() - 1);
    ctx.Frames(2);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "pose records"));
    short_->Blast();
    ctx.Seconds(1);
    // Where the last part lies after a second of flight. Hiding the copy must leave it exactly
    // there, yet still clean up the parts that have records.
    const Vector3 fell = short_->PropParts.back().get()->transform()->localPosition();
    copy->SetActive(false);
    EXPECT_EQ(short_->PropParts.back().get()->transform()->localPosition(), fell);
    EXPECT_EQ(short_->PropParts.front().get()->GetComponent<Rigidbody>(), nullptr);
}

// The number picked is the smaller of the area's objects and 15; an empty area gives an empty
// pick.
struct AreaRow {
    int objects;
    size_t picked;
};

class AreaRows : public Hunts, public ::testing::WithParamInterface<AreaRow> {};

TEST_P(AreaRows, APresetAreaPicksUpToFifteenOfItsOwn) {
    Enter();
    HuntingArea area;
    area.Area = ctx.Create("Area");
    for (int i = 0; i < GetParam().objects; ++i)
        area.AreaObjects.push_back(ctx.Create("Spot" + std::to_string(i)));
    // Replaces the level's own areas, so index 0 is the one built here.
    Hunt().HuntingAreas = {area};
    Hunt().ActivateArea(0);
    const auto& picked = Hunt().activeObjects();
    ASSERT_EQ(picked.size(), GetParam().picked);
    // A set drops repeats, so equal sizes at the end mean that no object was picked twice.
    std::set<GameObject*> distinct;
    for (auto& r : picked) {
        EXPECT_NE(std::find(area.AreaObjects.begin(), area.AreaObjects.end(), r), area.AreaObjects.end());
        distinct.insert(r.get());
    }
    EXPECT_EQ(distinct.size(), picked.size());
}

INSTANTIATE_TEST_SUITE_P(Areas, AreaRows,
                         ::testing::Values(AreaRow{20, 15}, AreaRow{15, 15}, AreaRow{4, 4}, AreaRow{0, 0}),
                         [](const ::testing::TestParamInfo<AreaRow>& info) {
                             return std::to_string(info.param.objects) + "Objects";
                         });

TEST_F(Hunts, PresetAreasComeInRandomOrderAndABadAreaIsALine) {
    Enter();
    HuntingArea area;
    // Exactly 15, the most an area gives, so both draws hold the same objects and can differ in
    // order alone.
    for (int i = 0; i < 15; ++i) area.AreaObjects.push_back(ctx.Create("Spot" + std::to_string(i)));
    Hunt().HuntingAreas = {area};
    Hunt().ActivateArea(0);
    // Copied by value, so the next draw cannot change what is compared.
    const std::vector<Ref<GameObject>> once = Hunt().activeObjects();
    Hunt().ActivateArea(0);
    const std::vector<Ref<GameObject>> twice = Hunt().activeObjects();
    EXPECT_NE(once, twice) << "two draws in the same order";
    EXPECT_NE(once, area.AreaObjects) << "not shuffled";
    // There is one area, so index 3 is past the end: it is logged as an error and the last draw
    // stays in force.
    Hunt().ActivateArea(3);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "HuntingChallengeManager.HuntingAreas"));
    EXPECT_EQ(Hunt().activeObjects(), twice) << "a bad area changes nothing";
}
}  // namespace
