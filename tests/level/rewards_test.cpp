// Level-end rewards: the level panel pays once on opening and once more per
// watched video, the mission panel, the coin pop-up, world coins and the
// counting text; and a career level driven to its end pays what the road
// of a level promises.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ads/Data.h"
#include "content/Content.h"
#include "content/levels/CourseLayout.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "level/AutoDriver.h"
#include "level/Coin.h"
#include "level/CoinPickup.h"
#include "level/GamePlayManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/MoneyCounterAuto.h"
#include "level/OWMissionComplete.h"
#include "level/Rewardpanel.h"
#include "level/UiManager.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/FaultyStore.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// An empty reference counts as not shown. The test is on the object's own switch, so a child of a
// hidden panel can still count as active.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeSelf(); }
std::string TextOf(const Ref<Text>& t) { return t.get() ? t.get()->text : "<none>"; }

Text* AddText(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
}
// The caller picks the starting state, usually the opposite of what a test expects later, so that
// a check passes only when the panel really switched the object.
GameObject* AddObject(const char* name, Transform* parent, bool active) {
    auto* go = GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
}

// Coins and gems are compared as one value, so a payment that gets one right and the other wrong
// still fails, and the message shows both.
struct Balance {
    int gold, gems;
    bool operator==(const Balance&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Balance; without it a failure prints raw bytes.
void PrintTo(const Balance& b, std::ostream* os) { *os << b.gold << " coins, " << b.gems << " gems"; }
// Reads the saved balances rather than a panel's texts. The two differ on purpose while a reward
// is paid but not yet counted in.
Balance Now() { return {PrefsManager::CurrentGold(), PrefsManager::CurrentGems()}; }
}  // namespace

// The two reward panels as the scene wires them, both hidden until shown.
class RewardPanels : public EngineTest {
protected:
    // The level table and the UiManager exist before any panel is built. The starting balances are
    // not zero, so that the old balance (1.0K), the reward (5.0K) and the sum (6.0K) give three
    // different texts.
    void SetUp() override {
        ctx.Create("GameManager")->AddComponent<GameManager>()->CreateLevelsData();
        ui = ctx.Create("UI")->AddComponent<UiManager>();
        PrefsManager::SetCurrentGold(1000);
        PrefsManager::SetCurrentGems(20);
        PrefsManager::SetCurrentLevel(0);  // pays 5000 coins and 5 gems
    }

    template <class Panel>
    Panel* Build(const char* name) {
        auto* go = ctx.Create(name);
        // Opening the panel is what pays, so the object is switched off before the component is
        // added and stays off until every field is wired. On an active object the opening could
        // run against unset texts.
        go->SetActive(false);
        auto* p = go->AddComponent<Panel>();
        Transform* t = go->transform();
        p->currentGold = AddText("currentGold", t);
        p->currentGem = AddText("currentGem", t);
        p->goldRewardText = AddText("goldReward", t);
        p->gemRewardText = AddText("gemReward", t);
        // Both backgrounds and the claim buttons start visible, the other buttons and the
        // particles hidden. A finished claim turns all of these round except the particles'
        // parent, which is how the tests see its progress.
        p->goldBg = AddObject("goldBg", t, true);
        p->gemsBg = AddObject("gemsBg", t, true);
        p->claimBtns = AddObject("claimBtns", t, true);
        p->allButtons = AddObject("allButtons", t, false);
        p->uiParticles = AddObject("uiParticles", t, false);
        // The state for a level started from the menu. Coming from the open world has to swap
        // these two.
        p->NextButton = AddObject("Next", t, true);
        p->BacktoOpenWorldButton = AddObject("BackToOW", t, false);
        return p;
    }
    LevelCompleteScript* OpenLevelPanel() {
        auto* p = Build<LevelCompleteScript>("completePanel");
        // Activation opens the wired panel and triggers the payment; the frame after it lets
        // first-frame work finish before a test reads the texts.
        p->gameObject()->SetActive(true);
        ctx.Frames(1);
        return p;
    }

    UiManager* ui = nullptr;
};

TEST_F(RewardPanels, OpeningTheLevelPanelPaysOnceWhateverThePlayerDoes) {
    // The id names the row in a failure. The actions capture nothing, which is what lets the
    // lambdas convert to a plain function pointer.
    const struct {
        const char* id;
        void (*act)(LevelCompleteScript&);
    } rows[] = {
        {"no button", [](LevelCompleteScript&) {}},
        {"claim", [](LevelCompleteScript& p) { p.Claim(); }},
        {"doubled claim, video not watched", [](LevelCompleteScript& p) { p.Claim3X(); }},
        {"panel shown again",
         [](LevelCompleteScript& p) {
             // Runs the opening a second time on the same panel, whose reward is already paid.
             p.gameObject()->SetActive(false);
             p.gameObject()->SetActive(true);
         }},
        {"a reward of code 5 never asked for",
         [](LevelCompleteScript&) {
             // Sets the stored code directly, without Claim3X. The code alone must not count as a
             // request, or a reward meant for something else would pay here.
             Data::AdType = 5;
             Data::RewardedAdWatched();
         }},
    };
    for (const auto& row : rows) {
        // The row before left 6000 coins and 25 gems behind, so the balances go back to the start
        // before the next panel opens and pays.
        PrefsManager::SetCurrentGold(1000);
        PrefsManager::SetCurrentGems(20);
        LevelCompleteScript* panel = OpenLevelPanel();
        // 1000 + 5000 coins and 20 + 5 gems, checked before the row's action runs, so the opening
        // alone must have paid.
        EXPECT_EQ(Now(), (Balance{6000, 25})) << row.id << ": paid at once";
        EXPECT_EQ(TextOf(panel->goldRewardText), "5.0K") << row.id;
        EXPECT_EQ(TextOf(panel->gemRewardText), "5") << row.id;
        // The balances are those before the reward, until a claim refreshes them.
        EXPECT_EQ(TextOf(panel->currentGold), "1.0K") << row.id;
        EXPECT_EQ(TextOf(panel->currentGem), "20") << row.id;
        row.act(*panel);
        // Longer than the count-in of a claim, so a payment made late by a timer would show in the
        // balance below.
        ctx.Seconds(3);
        EXPECT_EQ(Now(), (Balance{6000, 25})) << row.id << ": paid exactly once";
        // Removed at once, so that no timer or pending request of this panel is left when the next
        // row builds its own.
        Object::DestroyImmediate(panel->gameObject());
    }
}

// A win's unlock and reward reach the save together, whichever write a kill
// or a failing disk hits; the panel then shows the reward paid once.
TEST_F(RewardPanels, AWinIsSavedWholeWhateverWriteFails) {
    // Writes every value the check reads, so each run starts from the same save: one level
    // unlocked, 1000 coins, 20 gems.
    auto seed = [] {
        PrefsManager::SetGameMode(PrefsManager::CareerMode);
        PrefsManager::SetCurrentLevel(0);  // pays 5000 coins and 5 gems
        PrefsManager::SetCareerUnlockedLevel(1);
        PrefsManager::SetCurrentGold(1000);
        PrefsManager::SetCurrentGems(20);
    };
    // Shared by the two lambdas: the win fills it and the check reads, destroys and clears it.
    LevelCompleteScript* panel = nullptr;
    auto win = [&] {
        panel = Build<LevelCompleteScript>("completePanel");
        ui->completePanel = panel->gameObject();
        // The UiManager outlives a single run, so the mark of a win already paid is cleared; left
        // set, it could keep a later run from paying.
        ui->rewardPaidAtWin = false;
        ui->LevelComplete();
        ctx.Seconds(4.5f);  // through the pop-up to the panel
    };
    ctx.Frames(1);  // the UI's own start-up writes are behind it: every run writes alike
    // The check receives the save as the run left it, together with the fault that was injected,
    // and judges the stored values rather than those in memory.
    AtEveryWrite(seed, win, [&](KeyValueStore& save, FaultyStore::Fault fault, int) {
        // A key missing from the save gives the fallback. For coins and gems that is 0, which fits
        // neither accepted state, so a lost balance fails the check.
        auto read = [&](const char* key, int otherwise) {
            auto v = save.Get(key);
            return v ? v->i : otherwise;
        };
        const int unlocked = read("CareerUnlockedLevel", 1), gold = read("CurrentGold", 0),
                  gems = read("CurrentGems", 0);
        // The win moves three values together: levels 1 to 2, coins 1000 to 6000, gems 20 to 25. A
        // mixture, such as 2 levels with 1000 coins, makes both flags false.
        const bool won = unlocked == 2 && gold == 6000 && gems == 25;
        const bool before = unlocked == 1 && gold == 1000 && gems == 20;
        // A kill may land before or after the win is saved, so either whole state will do. With a
        // failing write the game plays on and must still have the win saved at the end.
        if (fault == FaultyStore::Fault::Kill)
            EXPECT_TRUE(won || before) << unlocked << " levels, " << gold << " coins, " << gems << " gems";
        else
            EXPECT_TRUE(won) << unlocked << " levels, " << gold << " coins, " << gems << " gems";
        if (fault == FaultyStore::Fault::Kill) return;  // the game that was killed played in a child
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_EQ(TextOf(panel->goldRewardText), "5.0K");
        EXPECT_EQ(TextOf(panel->currentGold), "1.0K") << "the balance before the reward, until a claim";
        // Clearing the pointer after destroying the panel makes a later run that builds none stop
        // at the assertion above instead of using a dead object.
        Object::DestroyImmediate(panel->gameObject());
        panel = nullptr;
    });
}

TEST_F(RewardPanels, TheClaimShowsTheNewBalancesAfterASecondOfRealTimeEvenPaused) {
    LevelCompleteScript* panel = OpenLevelPanel();
    // With the time scale at 0 a wait in game time would not end, so the balances can appear below
    // only if the claim waits in real time.
    ctx.SetTimeScale(0);
    panel->Claim();
    // These changes come within the call: the buttons go, which leaves nothing to press twice, and
    // the reward texts drop to 0 while the balances still show the old values.
    EXPECT_FALSE(Active(panel->claimBtns));
    EXPECT_TRUE(Active(panel->uiParticles));
    EXPECT_EQ(TextOf(panel->goldRewardText), "0");
    EXPECT_EQ(TextOf(panel->gemRewardText), "0");
    // The two waits bracket the one-second delay: nothing has moved at 0.9 s, everything has at
    // 1.1 s.
    ctx.Seconds(0.9f);
    EXPECT_FALSE(Active(panel->allButtons));
    EXPECT_EQ(TextOf(panel->currentGold), "1.0K");
    ctx.Seconds(0.2f);
    EXPECT_EQ(TextOf(panel->currentGold), "6.0K");
    EXPECT_EQ(TextOf(panel->currentGem), "25");
    EXPECT_FALSE(Active(panel->goldBg));
    EXPECT_FALSE(Active(panel->gemsBg));
    EXPECT_TRUE(Active(panel->allButtons));
    // Still the balance from the opening: the claim moves the display and pays nothing itself.
    EXPECT_EQ(Now(), (Balance{6000, 25}));
}

TEST_F(RewardPanels, TheDoubledClaimPaysOncePerRequestWhenTheVideoPays) {
    LevelCompleteScript* panel = OpenLevelPanel();
    // Despite the 3X in its name this claim adds the reward one more time, to twice in all. The
    // call only files the request under code 5; the money waits for the video.
    panel->Claim3X();
    EXPECT_EQ(Data::AdType, 5);
    ctx.Seconds(2);
    EXPECT_EQ(Now(), (Balance{6000, 25})) << "nothing more before the video pays";

    // Plays the part of the finished video. The balance is checked with no frame in between, so
    // the payment must happen inside this call: 6000 + 5000 coins, 25 + 5 gems.
    Data::RewardedAdWatched();
    EXPECT_EQ(Now(), (Balance{11000, 30}));
    EXPECT_FALSE(Active(panel->claimBtns));
    // The text shows the doubled reward, 2 x 5000, although half of it was paid when the panel
    // opened.
    EXPECT_EQ(TextOf(panel->goldRewardText), "10.0K");
    EXPECT_EQ(TextOf(panel->gemRewardText), "10");
    // The doubled count-in has three stages, each checked shortly after it is due: reward texts to
    // 0 by 1.05 s, new balances by 1.55 s, the buttons by 2.05 s.
    ctx.Seconds(1.05f);
    EXPECT_TRUE(Active(panel->uiParticles));
    EXPECT_EQ(TextOf(panel->goldRewardText), "0");
    EXPECT_EQ(TextOf(panel->currentGold), "1.0K");
    ctx.Seconds(0.5f);
    EXPECT_EQ(TextOf(panel->currentGold), "11.0K");
    EXPECT_EQ(TextOf(panel->currentGem), "30");
    EXPECT_FALSE(Active(panel->allButtons));
    ctx.Seconds(0.5f);
    EXPECT_TRUE(Active(panel->allButtons));
    EXPECT_FALSE(Active(panel->goldBg));

    // The code stays stored; a second reward without a new request pays nothing.
    Data::RewardedAdWatched();
    ctx.Seconds(3);
    EXPECT_EQ(Now(), (Balance{11000, 30}));
}

TEST_F(RewardPanels, LeavingThePanelDuringTheDoubledCountInKeepsTheReward) {
    LevelCompleteScript* panel = OpenLevelPanel();
    panel->Claim3X();
    Data::RewardedAdWatched();
    // Hiding the panel straight after the reward cuts its count-in short. The money survives
    // because it was credited in the callback and not at the end of the animation.
    panel->gameObject()->SetActive(false);  // "next" pressed at once
    ctx.Seconds(3);
    EXPECT_EQ(Now(), (Balance{11000, 30}));
}

TEST_F(RewardPanels, FromTheOpenWorldThePanelOffersTheWayBackInsteadOfNext) {
    // Stored before the panel is built, because the choice between the two buttons is already made
    // when the panel has opened.
    PrefsManager::SetFromOpenWorld(1);
    LevelCompleteScript* panel = OpenLevelPanel();
    EXPECT_FALSE(Active(panel->NextButton));
    EXPECT_TRUE(Active(panel->BacktoOpenWorldButton));
}

TEST_F(RewardPanels, BalancesUseTheCompactFormats) {
    // Below 1000 the number is printed whole, from 1000 with one decimal and K. Coins go on to M,
    // where 1260000 is 1.26 and rounds to 1.3M; gems stay in K, so 2500000 reads 2500.0K.
    const struct {
        int gold, gems;
        const char *goldText, *gemText;
    } rows[] = {
        {999, 0, "999", "0"},
        {1000, 999, "1.0K", "999"},
        {1260000, 2500000, "1.3M", "2500.0K"},
    };
    for (const auto& row : rows) {
        PrefsManager::SetCurrentGold(row.gold);
        PrefsManager::SetCurrentGems(row.gems);
        // Opening pays the level's reward here too, but the balance texts show the amounts from
        // before it, so the row's own numbers appear.
        LevelCompleteScript* panel = OpenLevelPanel();
        EXPECT_EQ(TextOf(panel->currentGold), row.goldText) << row.gold;
        EXPECT_EQ(TextOf(panel->currentGem), row.gemText) << row.gems;
        Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(RewardPanels, TheMissionPanelPaysItsAmountsOnceAndCountsThemInByItself) {
    auto* panel = Build<OWMissionComplete>("OwMissionCompPanel");
    ui->OwMissionCompPanel = panel;
    // The amounts come with the call and are credited before it returns: 1000 + 350 coins and 20 +
    // 320 gems.
    ui->OpenWorldMissionComplete(350, 320);
    EXPECT_EQ(Now(), (Balance{1350, 340}));
    EXPECT_EQ(TextOf(panel->goldRewardText), "350");
    EXPECT_EQ(TextOf(panel->gemRewardText), "320");
    EXPECT_FALSE(Active(panel->claimBtns)) << "no video reward reaches this panel, so none is offered";
    EXPECT_FALSE(Active(panel->allButtons));
    // Its own claim runs in real time: 1.1 s, 1 s, 0.75 s.
    ctx.SetTimeScale(0);
    // The checks straddle the stages: 1.0 s is before the first at 1.1 s, 1.2 s after it, 2.2 s is
    // past the second at 2.1 s, and 3.0 s past the last at 2.85 s.
    ctx.Seconds(1.0f);
    EXPECT_FALSE(Active(panel->uiParticles));
    ctx.Seconds(0.2f);
    EXPECT_TRUE(Active(panel->uiParticles));
    EXPECT_EQ(TextOf(panel->goldRewardText), "0");
    EXPECT_EQ(TextOf(panel->currentGold), "1.0K");
    ctx.Seconds(1.0f);
    // The balance of 1350 is 1.35 thousand, shown with one decimal as 1.4K.
    EXPECT_EQ(TextOf(panel->currentGold), "1.4K");
    EXPECT_FALSE(Active(panel->allButtons));
    ctx.Seconds(0.8f);
    EXPECT_TRUE(Active(panel->allButtons));
    EXPECT_FALSE(Active(panel->goldBg));

    // A doubled reward delivered to it pays the same amounts once.
    ctx.SetTimeScale(1);
    // Called twice to imitate a reward delivered in duplicate; one of the two counts. 1350 + 350
    // gives 1700 coins, 340 + 320 gives 660 gems, and the text shows 2 x 350.
    panel->ClaimVideoWatched();
    panel->ClaimVideoWatched();
    EXPECT_EQ(Now(), (Balance{1700, 660}));
    EXPECT_EQ(TextOf(panel->goldRewardText), "700");
    // Shown again without new amounts: nothing more.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    ctx.Seconds(3);
    EXPECT_EQ(Now(), (Balance{1700, 660}));
}

// ---------------------------------------------------------------- coin pop-up

class CoinPopUp : public RewardPanels {
protected:
    // The base set-up comes first, since it creates the UiManager used here and the 1000 coins the
    // sums start from. The pop-up is wired while inactive and is shown by SetValues.
    void SetUp() override {
        RewardPanels::SetUp();
        auto* go = ctx.Create("RewardCoin");
        go->SetActive(false);
        popUp = go->AddComponent<Rewardpanel>();
        popUp->GainPointsText = AddText("GainPoints", go->transform());
        ui->CoinsText = AddText("Coins", ui->transform());
        ui->RewardCoin = popUp;
    }
    Rewardpanel* popUp = nullptr;
};

TEST_F(CoinPopUp, ShowsTheAmountCreditsItAfterTwoSecondsAndHidesFourLater) {
    popUp->SetValues(50);
    EXPECT_EQ(TextOf(popUp->GainPointsText), "+50");
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    // The credit is due at 2 s and the hiding at 6 s. The checks fall at 1.9 and 2.1 s, then at
    // 5.9 and 6.1 s.
    ctx.Seconds(1.9f);
    EXPECT_EQ(PrefsManager::CurrentGold(), 1000);
    ctx.Seconds(0.2f);
    EXPECT_EQ(PrefsManager::CurrentGold(), 1050);
    // The counter on the HUD is refreshed with the credit and uses two decimals, unlike the reward
    // panels.
    EXPECT_EQ(TextOf(ui->CoinsText), "1.05K");
    ctx.Seconds(3.8f);
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    ctx.Seconds(0.2f);
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
    EXPECT_EQ(PrefsManager::CurrentGold(), 1050);
}

// Showing it again, or hiding it, within 2 s must not lose the earlier amount.
TEST_F(CoinPopUp, EveryAmountShownIsPaidExactlyOnce) {
    // Amounts are shown at 0, 1 and 1.5 s. The first two are equal on purpose: telling payments
    // apart by their amount would lose one of them.
    popUp->SetValues(50);
    ctx.Seconds(1);
    popUp->SetValues(50);
    ctx.Seconds(0.5f);
    popUp->SetValues(70);
    // The text shows the latest amount and not the sum of what is still owed.
    EXPECT_EQ(TextOf(popUp->GainPointsText), "+70");
    ctx.Seconds(0.5f);
    // Half a second after the 70 appeared, so its credit is still pending when the object goes
    // inactive. The total must still be 1000 + 50 + 50 + 70.
    popUp->gameObject()->SetActive(false);  // the scene hides it
    ctx.Seconds(8);
    EXPECT_EQ(PrefsManager::CurrentGold(), 1170);
    // The pop-up works again after being hidden and brings no old amount with it: 1170 + 30.
    popUp->SetValues(30);
    ctx.Seconds(8);
    EXPECT_EQ(PrefsManager::CurrentGold(), 1200);
}

// ---------------------------------------------------------------- world coins

TEST_F(RewardPanels, ACoinIsCollectedOnceByThePlayersCarOnly) {
    auto* burstGo = ctx.Create("CoinAnim");
    auto* burst = burstGo->AddComponent<CoinPickup>();
    auto* blastGo = ctx.Create("BlastCoins");
    auto* animator = blastGo->AddComponent<Animator>();
    // The burst is seen by the animator changing to the state "coin", so both states are added
    // before a coin is touched.
    animator->AddState("idle");
    animator->AddState("coin");
    burst->BlastCoins = animator;
    ui->CoinAnim = burst;
    ui->CoinsText = AddText("Coins", ui->transform());

    auto* coinGo = ctx.Create("Coin");
    // A place away from the origin, so that the burst must really be moved to the coin to pass the
    // position check at the end.
    coinGo->transform()->SetPosition(Vector3(3, 1, 40));
    auto* coin = coinGo->AddComponent<Coin>();
    auto* other = ctx.Create("Debris");
    other->layer = 17;
    auto* car = ctx.Create("Car");
    car->layer = 8;
    auto* otherBox = other->AddComponent<BoxCollider>();
    auto* carBox = car->AddComponent<BoxCollider>();

    // The trigger method is called directly, without a physics step. Layer 17 leaves the coin
    // alone; layer 8, the car's, collects it.
    coin->OnTriggerEnter(*otherBox);
    EXPECT_TRUE(coinGo->activeSelf());
    EXPECT_EQ(PrefsManager::CurrentGold(), 1000);

    // The first contact hides the coin and pays 100. The second reaches a coin already collected,
    // as happens when a car has several colliders, and must add nothing.
    coin->OnTriggerEnter(*carBox);
    coin->OnTriggerEnter(*carBox);  // a second contact in the same step
    EXPECT_FALSE(coinGo->activeSelf());
    EXPECT_EQ(PrefsManager::CurrentGold(), 1100);
    EXPECT_EQ(TextOf(ui->CoinsText), "1.10K");
    EXPECT_TRUE(animator->IsInState("coin"));
    EXPECT_EQ(blastGo->transform()->position(), Vector3(3, 1, 40));
}

// ---------------------------------------------------------------- counting text

TEST_F(RewardPanels, TheCountingTextCountsUpInEqualStepsWithTheRestAtTheEnd) {
    // The step is the whole-number quotient: 95 / 30 gives 3, thirty steps reach 90, and the last
    // 5 are added at the end.
    const struct {
        int value, iterations;
        const char* afterFirstStep;
    } rows[] = {
        {95, 30, "3"},  // 3 a step, 5 left over
        {1500, 30, "50"},
        {40, 0, "40"},  // no steps: shown at once, no division by zero
        {7, 1, "7"},
    };
    for (const auto& row : rows) {
        auto* go = ctx.Create("Counter");
        auto* text = go->AddComponent<Text>();
        auto* counter = go->AddComponent<MoneyCounterAuto>();
        counter->numOfIteration = row.iterations;
        // A slowed clock left over from play; UpdateScore has to put it back to 1 before it
        // returns.
        ctx.SetTimeScale(0.3f);
        counter->UpdateScore(row.value);
        EXPECT_EQ(Time::timeScale, 1.0f) << row.value;
        EXPECT_EQ(text->text, "0") << row.value;
        // Long enough for the first step and too short for the second. The row without steps
        // already shows its full value by now.
        ctx.Seconds(0.21f);
        EXPECT_EQ(text->text, row.afterFirstStep) << row.value;
        // Allows 0.05 s for each step and a little slack, so 30 steps get 1.6 s and a row with no
        // steps 0.1 s.
        ctx.Seconds(0.05f * static_cast<float>(row.iterations) + 0.1f);
        EXPECT_EQ(text->text, std::to_string(row.value)) << row.value;
        EXPECT_EQ(counter->tempMoney, row.value) << row.value;
        Object::DestroyImmediate(go);
    }
}

// ---------------------------------------------------------------- a career level played through

class CareerRoad : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        // A static setting shared by the whole process, so it is set here instead of relying on
        // what an earlier test chose.
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    }
};

// The menu stores the mode and level; the autodriver wins it; the reward
// panel pays the level's reward, and every coin picked up on the way paid 100.
TEST_F(CareerRoad, ALevelWonPaysItsRewardAndEveryCoinPickedUp) {
    // The course file is read separately from the scene, which gives an independent count of the
    // coins the built level must contain.
    content::CourseLayout layout;
    std::string error;
    ASSERT_TRUE(content::LoadCourseLayout(content::CourseFile("Career/Level1"), layout, error)) << error;
    ASSERT_FALSE(layout.coins.empty()) << "the first course lays coins along its route";

    // Mode, level, car and balances are stored before the scene is loaded, because loading is what
    // builds the level from them.
    PrefsManager::SetCurrentGold(250);
    PrefsManager::SetCurrentGems(3);
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    PrefsManager::SetCurrentLevel(0);
    PrefsManager::SetSelectedPlayer(0);
    SceneManager::LoadSceneAsync("Gameplay");
    // The load is asynchronous; the manager and its level are looked up once these frames have
    // run.
    ctx.Frames(2);
    auto* lm = LevelManager::instance.get();
    ASSERT_NE(lm, nullptr);
    GameObject* level = lm->Level.get();
    ASSERT_NE(level, nullptr);
    // Kept as references, not raw pointers, because the objects may be destroyed during the drive.
    // Inactive coins are included, so the count can match the layout.
    std::vector<Ref<GameObject>> coins;
    for (auto* c : level->GetComponentsInChildren<Coin>(true)) coins.push_back(c->gameObject());
    ASSERT_EQ(coins.size(), layout.coins.size());
    auto* driver = level->GetComponent<AutoDriver>();
    ASSERT_NE(driver, nullptr);
    // The level carries the driver switched off; enabling it hands over the wheel.
    driver->enabled = true;

    UiManager* ui = UiManager::instance.get();
    ASSERT_NE(ui, nullptr);
    auto* panel = ui->completePanel.get();
    ASSERT_NE(panel, nullptr);
    // Runs in half-second slices until the panel shows. The limit of 240 s makes a drive that gets
    // stuck fail at the assertions below instead of looping for ever.
    for (float t = 0; t < 240 && !panel->activeInHierarchy(); t += 0.5f) ctx.Seconds(0.5f);
    ASSERT_TRUE(ui->isLevelComplete);
    ASSERT_TRUE(panel->activeInHierarchy());
    ctx.Seconds(2);

    int picked = 0;
    // A collected coin is one that still exists and is switched off; a destroyed one is not
    // counted.
    for (auto& c : coins) picked += c.get() && !c.get()->activeSelf() ? 1 : 0;
    EXPECT_GT(picked, 0) << "the route runs through coins";
    const LevelData& reward = GameManager::instance.get()->levelsData[0];
    // With 7 coins collected, for example, the balance is 250 + 5000 + 700 = 5950. The reward is
    // read from the level table, so a changed amount there does not break this sum.
    EXPECT_EQ(PrefsManager::CurrentGold(), 250 + reward.goldReward + 100 * picked);
    EXPECT_EQ(PrefsManager::CurrentGems(), 3 + reward.gemReward);
    ASSERT_NE(LevelCompleteScript::instance.get(), nullptr);
    EXPECT_EQ(TextOf(LevelCompleteScript::instance.get()->goldRewardText), "5.0K");
}

// The same road through the game binary: the report carries the HUD's texts.
TEST(CareerRoadReport, TheReportShowsTheHudTexts) {
    // A data directory of its own keeps the run away from other saves, so the reported gold and
    // gems are what this drive earned.
    DataDir data;
    auto r = RunProcess({GameBinary(), "--headless", "--mode", "CareerMode", "--level", "0", "--car", "0",
                         "--autodrive", "--seconds", "60", "--report", "-", "--data-dir", data.path()});
    // Checked before parsing, so a failed run reports its error output instead of a JSON
    // exception.
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    ASSERT_EQ(report["outcome"], "complete");
    const int gold = report["gold"].get<int>();
    // Level 1 pays 5000 and 5; each coin picked up on the way 100.
    EXPECT_EQ(report["gems"], 5);
    EXPECT_GE(gold, 5100) << "the route runs through coins";
    // The reward and the coins are both multiples of 100, so a remainder would mean that something
    // else paid.
    EXPECT_EQ(gold % 100, 0);
    // The counter shows the balance of the drive; the panel paid the reward over it.
    EXPECT_EQ(report["hud_coins"], CurrencyManager::GetSuffix(gold - 5000));
    // Asserted first because get<std::string>() throws on a value of another type, which would
    // hide the reason.
    ASSERT_TRUE(report["hud_health"].is_string());
    const std::string health = report["hud_health"].get<std::string>();
    EXPECT_FALSE(health.empty());
    EXPECT_EQ(health.back(), '%') << health;
}
