// The car selection screen: button states, buying, video unlocks, lending a
// car for one drive, free currency and the play button.
#include <string>

#include "ads/Data.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "level/LevelManager.h"
#include "menu/CarInfo.h"
#include "menu/CarSelectionManager.h"
#include "menu/MainMenuManager.h"
#include "menu/WatchVideoToUnlockCar.h"
#include "menu/filled.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "tests/support/FaultyStore.h"
#include "tests/support/TestContext.h"

namespace {
// This reads the object's own switch and ignores its parents. The buttons sit under the panel, and
// the buying test never opens that panel, so a check through the hierarchy would call them all
// hidden.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeSelf(); }

// Five display cars: 0 free, 1 for 1500 coins, 2 for 999 gems, 3 for three
// videos, 4 with no way to get it.
class CarSelectionTest : public EngineTest {
protected:
    // The menu and the panel are built by hand with no scene load, so each Ref the screen uses has
    // to be filled in here.
    void SetUp() override {
        BuildScope scope;
        auto* menuGo = ctx.Create("menu");
        menu = menuGo->AddComponent<MainMenuManager>();
        panel = ctx.Create("panel");
        // The panel is switched off before the manager is added to it. Work the manager does on
        // opening therefore waits for Open, and a test can set prefs first.
        panel->SetActive(false);
        menu->carSelectionPanel = panel;
        menu->mainMenuBg = ctx.Create("bg");
        menu->loading = Hidden("loading");
        sel = panel->AddComponent<CarSelectionManager>();
        // Videos matters only where video is true. The last car has a price but no currency, which
        // makes it impossible to buy.
        struct Car {
            int price;
            bool gold, gems, video;
            int videos;
        } cars[] = {{0, true, false, false, 0},
                    {1500, true, false, false, 0},
                    {999, false, true, false, 0},
                    {0, false, false, true, 3},
                    {5000, false, false, false, 0}};
        for (int i = 0; i < 5; ++i) {
            auto* go = ctx.Create("car" + std::to_string(i));
            auto* info = go->AddComponent<CarInfo>();
            info->name = "Car " + std::to_string(i);
            info->price = cars[i].price;
            info->gold = cars[i].gold;
            info->gems = cars[i].gems;
            info->video = cars[i].video;
            // The specs differ from car to car, so text left over from another car is noticed: car
            // 3 has 30 and 23.
            info->specs = {10 * i, 20 + i};
            if (cars[i].video) go->AddComponent<WatchVideoToUnlockCar>()->countToUnlock = cars[i].videos;
            sel->selectedCarArray.push_back(go);
        }
        // Looping over the addresses of the members lets one statement fill them all. These
        // buttons start switched on, unlike the popups below.
        for (auto* r : {&sel->nextBtn, &sel->backBtn, &sel->playBtn, &sel->tryBtn, &sel->buyGoldButton,
                        &sel->buyGemsButton})
            *r = ctx.Create("button", panel->transform());
        sel->watchVideosCountBtn = ctx.Create("videos", panel->transform());
        ctx.Create("caption", sel->watchVideosCountBtn.get()->transform())->AddComponent<Text>();
        for (auto* r : {&sel->notEnoughGold, &sel->notEnoughGems, &sel->gemsCongrats, &sel->goldCongrats})
            *r = Hidden("popup");
        sel->successPanel = Hidden("success");
        ctx.Create("text", sel->successPanel.get()->transform())->AddComponent<Text>();
        for (auto* t : {&sel->buyGoldText, &sel->buyGemText, &sel->carName, &sel->goldText, &sel->gemText})
            *t = ctx.Create("text")->AddComponent<Text>();
        // Two bars and two texts, to match the two specs given to each car.
        for (int i = 0; i < 2; ++i) {
            sel->sp_bar.push_back(ctx.Create("bar"));
            sel->sp_text.push_back(ctx.Create("spec")->AddComponent<Text>());
        }
        for (auto* t : {&sel->careerText, &sel->demolitionText, &sel->hillClimbText})
            *t = ctx.Create("title");
    }
    // Popups and panels made this way start switched off, so one that is later found on was opened
    // by the code being tested.
    GameObject* Hidden(const char* name) {
        auto* go = ctx.Create(name);
        go->SetActive(false);
        return go;
    }
    // Activates the panel and then runs one frame, so that work done on the first frame is
    // finished before a test looks at the screen. Prefs that decide the first car must be set
    // before this call.
    void Open() {
        panel->SetActive(true);
        ctx.Frames(1);
    }
    // play, buy coins, buy gems, try, watch videos
    std::string Buttons() {
        // One digit per button in a fixed order, so a whole state compares as one string. "10000"
        // is a car that can be driven, and "01010" is one that can be bought for coins or tried.
        std::string s;
        for (auto* r : {&sel->playBtn, &sel->buyGoldButton, &sel->buyGemsButton, &sel->tryBtn,
                        &sel->watchVideosCountBtn})
            s += Active(*r) ? '1' : '0';
        return s;
    }
    // The caption is searched for with inactive objects included, so it can be read whether or not
    // the button is shown.
    std::string VideoCaption() {
        return sel->watchVideosCountBtn.get()->GetComponentInChildren<Text>(true)->text;
    }
    MainMenuManager* menu = nullptr;
    GameObject* panel = nullptr;
    CarSelectionManager* sel = nullptr;
};

// The decimal appears only when it is needed: 1500 gives "1.5K" but 5000 gives "5K". The currency
// totals on the same screen differ, as they show 10000 as "10.0K".
TEST(CarSelectionCaptions, PricesShowInThousandsFromOneThousand) {
    const struct {
        int price;
        const char* text;
    } rows[] = {{0, "0"},     {999, "999"},   {1000, "1K"},    {1500, "1.5K"},
                {5000, "5K"}, {7500, "7.5K"}, {250000, "250K"}};
    for (const auto& r : rows) EXPECT_EQ(CarSelectionManager::PriceCaption(r.price), r.text) << r.price;
}

TEST_F(CarSelectionTest, EachCarShowsTheButtonsOfItsState) {
    Open();
    const struct {
        int car;
        const char* buttons;  // play, coins, gems, try, videos
        const char* price;    // in the visible buy button, if any
    } rows[] = {
        {0, "10000", nullptr},
        {1, "01010", "1.5K"},
        {2, "00110", "999"},
        {3, "00001", nullptr},
        // No currency and no videos: the buttons stay as they were, play hidden.
        {4, "00001", nullptr},
    };
    // All rows use one opened screen, and their order matters. Car 4 expects "00001" only because
    // car 3 came before it; straight after car 2 it would show "00110".
    for (const auto& r : rows) {
        sel->ShowCar(r.car);
        EXPECT_EQ(Buttons(), r.buttons) << r.car;
        EXPECT_EQ(PrefsManager::SelectedPlayer(), r.car) << "browsing stores the selection";
        EXPECT_EQ(sel->carName.get()->text, "Car " + std::to_string(r.car));
        EXPECT_EQ(sel->sp_text[0].get()->text, std::to_string(10 * r.car));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Active(sel->selectedCarArray[i]), i == r.car);
        // The price is compared only for the car whose buy button shows it. The other rows hold a
        // null pointer there, which must not be compared with a string.
        if (r.car == 1) {
            EXPECT_EQ(sel->buyGoldText.get()->text, r.price);
        }
        if (r.car == 2) {
            EXPECT_EQ(sel->buyGemText.get()->text, r.price);
        }
    }
    sel->ShowCar(3);
    EXPECT_EQ(VideoCaption(), "Watch 3 Videos To Unlock");
    // Owning a car does not redraw the buttons by itself here: ShowCar is called again, and car 2
    // goes from "00110" to "10000".
    PrefsManager::SetPlayerState(2);
    sel->ShowCar(2);
    EXPECT_EQ(Buttons(), "10000");
}

TEST_F(CarSelectionTest, NextAndBackStopAtTheEndsOfTheList) {
    Open();
    EXPECT_EQ(sel->selectedCarIndex, 0);
    EXPECT_TRUE(Active(sel->nextBtn));
    EXPECT_FALSE(Active(sel->backBtn));
    // Four presses reach the last of the five cars and the other two must change nothing, so the
    // index neither wraps round nor runs past the list. The same holds on the way back.
    for (int i = 0; i < 6; ++i) sel->OnNextPressed();
    EXPECT_EQ(sel->selectedCarIndex, 4);
    EXPECT_FALSE(Active(sel->nextBtn));
    EXPECT_TRUE(Active(sel->backBtn));
    for (int i = 0; i < 6; ++i) sel->OnBackPressed();
    EXPECT_EQ(sel->selectedCarIndex, 0);
    EXPECT_TRUE(Active(sel->nextBtn));
    EXPECT_FALSE(Active(sel->backBtn));
}

TEST_F(CarSelectionTest, OpeningWithAnUnownedSelectionShowsAndStoresTheLastUnlockedCar) {
    // The selection stored next is car 1, which is not owned, so the screen has to fall back on
    // the car unlocked here.
    PrefsManager::SetPlayerState(2);  // also the last unlocked car
    PrefsManager::SetSelectedPlayer(1);
    PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
    Open();
    EXPECT_EQ(sel->selectedCarIndex, 2);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 2);
    EXPECT_EQ(PrefsManager::GetPlayerState(0), 1) << "car 0's flag is written";
    // Car 2 is shown although the last unlocked car reads 0 afterwards. The screen must therefore
    // take its fallback before it writes car 0's flag; in the other order it would open on car 0.
    EXPECT_EQ(PrefsManager::LastUnlockedCar(), 0) << "writing it makes car 0 the last unlocked";
    EXPECT_FALSE(Active(sel->careerText));
    EXPECT_TRUE(Active(sel->demolitionText));
}

// The price and the car reach the save together, whichever write a kill or a
// failing disk hits.
TEST_F(CarSelectionTest, APurchaseIsSavedWholeWhateverWriteFails) {
    // Both balances are seeded whichever car is bought, and each is enough for its car.
    auto seed = [] {
        PrefsManager::SetCurrentGold(2000);
        PrefsManager::SetCurrentGems(1000);
    };
    for (int car : {1, 2}) {
        SCOPED_TRACE("car " + std::to_string(car));
        const char* balance = car == 1 ? "CurrentGold" : "CurrentGems";
        // Car 1 costs 1500 of 2000 coins and leaves 500; car 2 costs 999 of 1000 gems and leaves
        // 1.
        const int before = car == 1 ? 2000 : 1000, after = car == 1 ? 500 : 1;
        auto buy = [&] {
            // BuyCar takes no argument and buys the car on show, so ShowCar has to come first.
            // ShowCar also stores the selection, so this step writes prefs before the purchase
            // does.
            sel->ShowCar(car);
            sel->BuyCar();
        };
        AtEveryWrite(seed, buy, [&](KeyValueStore& save, FaultyStore::Fault fault, int) {
            auto paid = save.Get(balance);
            auto owned = save.Get("player" + std::to_string(car));
            const int left = paid ? paid->i : 0;
            const bool has = owned && owned->i == 1;
            // A kill may leave the old balance without the car or the new balance with it, but
            // never one without the other. Under the other faults the purchase must be complete.
            if (fault == FaultyStore::Fault::Kill)
                EXPECT_TRUE((has && left == after) || (!has && left == before)) << left << ", owned " << has;
            else
                EXPECT_TRUE(has && left == after) << left << ", owned " << has;
        });
    }
}

TEST_F(CarSelectionTest, BuyingSpendsTheRightCurrencyOrRefusesWhenShort) {
    // Each car is tried one unit short or nearly so, then with enough. The first row holds 5000
    // gems and the third 5000 coins, so a purchase that took the wrong currency would go through
    // and fail the test.
    const struct {
        int car, gold, gems;
        bool bought;
        int goldAfter, gemsAfter;
    } rows[] = {
        {1, 1499, 5000, false, 1499, 5000},
        {1, 1500, 0, true, 0, 0},
        {2, 5000, 998, false, 5000, 998},
        {2, 0, 1000, true, 0, 1},
    };
    for (const auto& r : rows) {
        // Clearing the prefs takes away the car bought in an earlier row, which would otherwise
        // count as owned already.
        Prefs::DeleteAll();
        // Popups opened by an earlier refusal stay open, so they are closed by hand to make each
        // row's check its own.
        for (auto* p : {&sel->notEnoughGold, &sel->notEnoughGems}) p->get()->SetActive(false);
        PrefsManager::SetCurrentGold(r.gold);
        PrefsManager::SetCurrentGems(r.gems);
        sel->ShowCar(r.car);
        sel->BuyCar();
        EXPECT_EQ(PrefsManager::GetPlayerState(r.car), r.bought ? 1 : 0)
            << r.car << " " << r.gold << " " << r.gems;
        EXPECT_EQ(PrefsManager::CurrentGold(), r.goldAfter);
        EXPECT_EQ(PrefsManager::CurrentGems(), r.gemsAfter);
        EXPECT_EQ(Active(sel->notEnoughGold), !r.bought && r.car == 1);
        EXPECT_EQ(Active(sel->notEnoughGems), !r.bought && r.car == 2);
        EXPECT_EQ(Active(sel->playBtn), r.bought);
        if (r.bought) {
            EXPECT_EQ(PrefsManager::LastUnlockedCar(), r.car);
        }
    }
}

TEST_F(CarSelectionTest, VideosCountTowardsAVideoCarUntilItUnlocks) {
    Open();
    sel->ShowCar(3);
    // The caption counts what is left, not what was watched: after one video it asks for 2 more,
    // after two for 1. The car stays locked until the third.
    for (int watched = 1; watched <= 2; ++watched) {
        sel->WatchCountVideoToUnlock();
        // The reward callback takes no argument, so the code of the requested reward is checked
        // before the video is reported as watched.
        EXPECT_EQ(Data::AdType, 9);
        Data::RewardedAdWatched();
        EXPECT_EQ(PrefsManager::GetVideosCountToUnlockCharacter(3), watched);
        EXPECT_EQ(VideoCaption(), "Watch " + std::to_string(3 - watched) + " Videos To Unlock");
        EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);
    }
    sel->WatchCountVideoToUnlock();
    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 1);
    EXPECT_EQ(PrefsManager::LastUnlockedCar(), 3);
    EXPECT_EQ(Buttons(), "10000");

    // A counter that already passed its target (videos from an older save) still unlocks.
    PrefsManager::SetVideosCountToUnlockCharacter(3, 7);
    // The car was unlocked just above, so its key has to go before the unlock can be tested again.
    // The count of 7 is past the target of 3, so a check for exactly 3 would leave the car locked.
    Prefs::DeleteKey(PrefsManager::PlayerKey(3));
    sel->ShowCar(3);
    sel->CheckCharacterCountAfterVideo();
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 1);
}

TEST_F(CarSelectionTest, ATryVideoLendsTheCarWhileBrowsing) {
    Open();
    sel->ShowCar(1);
    sel->WatchVideoToTry();
    EXPECT_EQ(Data::AdType, 10);
    EXPECT_EQ(Buttons(), "01010") << "nothing is lent before the video pays";
    // Asking for the video only sets the reward code; the loan is made here, when the video is
    // reported as watched, and the buttons change at once.
    Data::RewardedAdWatched();
    EXPECT_EQ(Buttons(), "10000");
    // The loan is stored apart from ownership, so the car can be driven while its player state
    // stays 0.
    EXPECT_EQ(PrefsManager::GetTryCar(), 1);
    EXPECT_EQ(PrefsManager::GetTryCarNo(), 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 0) << "lent, not owned";
    // The loan belongs to car 1 alone, so car 2 still shows its own buy and try buttons.
    sel->ShowCar(2);
    EXPECT_EQ(Buttons(), "00110");
    sel->ShowCar(1);
    EXPECT_EQ(Buttons(), "10000") << "still lent after browsing away and back";
}

TEST_F(CarSelectionTest, LeavingOnALockedCarPutsBackTheLastCarThatMayBeDriven) {
    PrefsManager::SetPlayerState(2);
    PrefsManager::SetSelectedPlayer(2);
    Open();
    // Browsing stores the locked car as the selection, so leaving without a correction would send
    // the player off in car 1.
    sel->OnBackPressed();  // car 1: locked
    ASSERT_EQ(PrefsManager::SelectedPlayer(), 1);
    sel->BackToMainCanvas();
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 2);
    EXPECT_TRUE(Active(menu->mainMenuBg));
    EXPECT_FALSE(Active(menu->carSelectionPanel));
    for (const auto& car : sel->selectedCarArray) EXPECT_FALSE(Active(car));

    // The screen closed another way (a scene load) keeps to the same rule.
    panel->SetActive(true);
    sel->ShowCar(4);
    // The panel is switched off directly, without BackToMainCanvas, so the selection must also be
    // put back when the screen is merely disabled.
    panel->SetActive(false);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 2);
}

TEST_F(CarSelectionTest, FreeCurrencyVideosPayOnlyWhenWatched) {
    Open();
    // The rows share one set of prefs and the amounts add up: the 50 gems from the first row are
    // still there after the second pays 10000 coins.
    const struct {
        bool gems;
        int code, gold, gemsAfter;
    } rows[] = {{true, 4, 0, 50}, {false, 7, 10000, 50}};
    for (const auto& r : rows) {
        if (r.gems)
            sel->FreeGems();
        else
            sel->FreeGold();
        const Ref<GameObject>& congrats = r.gems ? sel->gemsCongrats : sel->goldCongrats;
        EXPECT_EQ(Data::AdType, r.code);
        // The request alone must not open the congratulations popup; it appears only once the
        // video has been watched.
        EXPECT_FALSE(Active(congrats));
        Data::RewardedAdWatched();
        EXPECT_EQ(PrefsManager::CurrentGold(), r.gold);
        EXPECT_EQ(PrefsManager::CurrentGems(), r.gemsAfter);
        EXPECT_TRUE(Active(congrats));
    }
    // The balances are already stored, but a frame is run before the totals on screen are read.
    ctx.Frames(1);
    EXPECT_EQ(sel->goldText.get()->text, "10.0K");
    EXPECT_EQ(sel->gemText.get()->text, "50");
}

TEST_F(CarSelectionTest, UnlockAllPromotionShowsItsPanelForThreeSeconds) {
    Open();
    // Car 3 normally offers only videos, so the "10000" below shows that the promotion refreshed
    // the buttons of the car on view.
    sel->ShowCar(3);
    sel->Success_AllCarPurchase();
    EXPECT_TRUE(Active(sel->successPanel));
    EXPECT_EQ(sel->successPanel.get()->GetComponentInChildren<Text>(true)->text,
              "You have successfully Unlocked Car.");
    EXPECT_EQ(Buttons(), "10000");
    // The two waits fall on either side of three seconds: still shown at 2.9, gone by 3.1.
    ctx.Seconds(2.9f);
    EXPECT_TRUE(Active(sel->successPanel));
    ctx.Seconds(0.2f);
    EXPECT_FALSE(Active(sel->successPanel));
}

TEST(CarSelectionPlay, ShowsTheLoadingScreenAndLoadsTheModesSceneAfterItsDelay) {
    const struct {
        const char* mode;
        const char* scene;
    } rows[] = {{"ArenaMode", "Arena"}, {"CareerMode", "Gameplay"}};
    for (const auto& r : rows) {
        // A fresh context for each mode, so the scene loaded by the first row is not there when
        // the second starts. The mode is stored before the menu loads.
        TestContext fresh;
        RegisterContent();
        PrefsManager::SetGameMode(r.mode);
        SceneManager::LoadSceneAsync("Menu");
        fresh.Frames(3);
        auto* m = MainMenuManager::instance.get();
        ASSERT_TRUE(m);
        m->carSelectionPanel.get()->SetActive(true);
        fresh.Frames(1);
        FindButton("LoadGameplay")->Press();
        EXPECT_TRUE(m->loading.get()->activeSelf());
        // Nothing may be pending 2.7 seconds after the press, and the load must have begun by
        // about 2.9, which places the delay between them. The extra frames let the asynchronous
        // load finish.
        fresh.Seconds(2.7f);
        EXPECT_FALSE(SceneManager::loadPending()) << r.mode;
        fresh.Seconds(0.2f);
        fresh.Frames(3);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), r.scene) << r.mode;
    }
}

// A car lent by a video is driven in the next play scene only: retrying or
// going on drives an owned car again.
TEST(CarLending, ALentCarIsDrivenForOneSceneOnly) {
    TestContext ctx;
    RegisterContent();
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    // Car 0 is owned from the start, so there is a car to go back to once the loan has ended.
    PrefsManager::SetPlayerState(0);
    SceneManager::LoadSceneAsync("Menu");
    ctx.Frames(3);
    auto* m = MainMenuManager::instance.get();
    ASSERT_TRUE(m);
    m->carSelectionPanel.get()->SetActive(true);
    ctx.Frames(1);
    // The manager is looked up only after its panel has been activated and has run a frame.
    auto* sel = CarSelectionManager::instance.get();
    ASSERT_TRUE(sel);
    sel->ShowCar(1);
    sel->WatchVideoToTry();
    Data::RewardedAdWatched();
    sel->LoadGameplay();
    // Three seconds is longer than the delay before the play scene loads, and the frames after it
    // complete the load.
    ctx.Seconds(3.0f);
    ctx.Frames(3);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Gameplay");
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 1) << "the lent car is driven";
    EXPECT_EQ(PrefsManager::GetTryCar(), 0) << "and the loan is used up";

    // Loading the play scene again stands for a retry. The first load used up the loan and car 1
    // was never bought, so the selection has to return to car 0.
    SceneManager::LoadSceneAsync("Gameplay");  // retry
    ctx.Frames(3);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 0) << "the next drive is in an owned car";
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 0);
}
}  // namespace

namespace {
TEST_F(EngineTest, SpecificationBarsFillAtSixtyPointsASecondAndEmptyWhenHidden) {
    auto* barGo = ctx.Create("bar");
    auto* fill = ctx.Create("fill", barGo->transform())->AddComponent<Image>();
    fill->fillAmount = 0;
    auto* bar = barGo->AddComponent<filled>();  // no image set: the first child's is taken
    // A frame of zero length lets the component start and find its image without moving the bar.
    ctx.Frames(1, 0);
    // The endpoint is in points and the fill is a fraction, with 100 points for a full bar, so 30
    // points end at 0.3.
    bar->SetEndpoint(30);
    ctx.Frames(2, 0.25f);  // 15 points a frame: 15, 30, then it stops
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
    ctx.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
    // The bar compares before it steps: 0 and 15 are both below 20, so it moves on to 30 and stops
    // there. Short frames overshoot less, as one step is 60 times the frame's length.
    bar->SetEndpoint(20);  // restarts at 0; 15 then 30: one frame past the endpoint
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    ctx.Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
    // Hiding the bar empties it, so a fill from the last car is not on view when it is shown
    // again.
    barGo->SetActive(false);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}
}  // namespace
