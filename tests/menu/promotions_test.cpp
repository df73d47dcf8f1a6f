// The three video promotions: videos counted across launches towards a
// target, one award at it, the pop-up rhythms, and each pop-up on its screen
// and from the rewards panel in the real menu.
#include <functional>
#include <string>
#include <vector>

#include "ads/Data.h"
#include "content/Content.h"
#include "core/PrefsManager.h"
#include "menu/CarSelectionManager.h"
#include "menu/LevelLockingCheck.h"
#include "menu/MainMenuManager.h"
#include "menu/MobileReward.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {
// The award must cover cars 1 to 20. Car 21 lies past the end and serves to show that the award
// stops there.
constexpr int kCatalogue = 21;

// One promotion as a test sees it, whichever controller it is.
struct Promo {
    // Plain pointers to objects built in the current TestContext, so the tests create their
    // context first and build the Promo after it.
    Behaviour* controller = nullptr;
    GameObject* popup = nullptr;
    GameObject* allUnlocked = nullptr;
    GameObject* videoBadge = nullptr;
    Button* big = nullptr;
    GameObject* close = nullptr;
    Text* remaining = nullptr;
    Text* status = nullptr;
    // Each closure calls the concrete controller type, which lets the shared tests work with a
    // plain Behaviour pointer.
    std::function<void()> watch, claim, open;
};

// A controller with its pop-up's widgets, target 5, disabled until its screen enables it.
template <class T, class PopupOf, class Open>
Promo Build(PopupOf popupOf, Open open) {
    Promo p;
    T* c = nullptr;
    {
        BuildScope scope;
        auto* holder = GameObject::Create("promotion");
        c = holder->AddComponent<T>();
        // Disabled while it is built, so that a test can store counters first and its own first
        // enabling counts as number 1 of the rhythm.
        c->enabled = false;
        c->totalVidsToWatch = 5;
        p.popup = GameObject::Create("popup", holder->transform());
        // The lambda's type depends on T inside this function template, which is why the
        // AddComponent calls on its result need the template keyword.
        auto widget = [&](const char* name) { return GameObject::Create(name, p.popup->transform()); };
        c->remainingVids = p.remaining = widget("remaining")->template AddComponent<Text>();
        c->watchedVidsStatusTxt = p.status = widget("status")->template AddComponent<Text>();
        c->RewardedVidBtn = p.videoBadge = widget("badge");
        c->BigRewardedVidBtn = p.big = widget("big")->template AddComponent<Button>();
        c->CloseBtn = p.close = widget("close");
        c->AllUnlockedInst = p.allUnlocked = widget("allUnlocked");
        p.allUnlocked->SetActive(false);
        // The pop-up field has a different name in each controller. popupOf returns a reference to
        // it, so this assignment writes the controller's own field; a returned copy would leave
        // the controller without its pop-up.
        popupOf(*c) = p.popup;
        // Hidden to begin with, so a pop-up found active later was shown by the controller or by
        // the test itself.
        p.popup->SetActive(false);
    }
    p.controller = c;
    // Captured by value, because the closures are used after this function and its local pointer
    // are gone.
    Ref<T> ref = c;
    p.watch = [ref] { ref.get()->WatchRewardedVideo(); };
    p.claim = [ref] { ref.get()->OnClaimPressed(); };
    p.open = [ref, open] { open(*ref.get()); };
    return p;
}

// One row for the tests that all three promotions share: what the controller must show and store,
// and how to build it, check its award and undo that award.
struct Kind {
    const char* name;
    // The value Data::AdType must hold once this promotion has asked for its video.
    int code;
    const char* caption;
    const char* usedKey;
    const char* counterKey;
    std::vector<bool> rhythm;  // shown by itself on enablings 1 to 4
    // Creates scene objects, so it is called inside a live TestContext, once per test and kind.
    std::function<Promo()> build;
    std::function<bool()> rewarded;
    std::function<void()> takeRewardBack;  // so that a second award would show
};

// Car 0 is not looked at. Cars 1 to 20 must have state 1, the last unlocked car must be 20, and
// car 21 must still read 0, which catches a loop that runs one car too far.
bool AllCarsOwned() {
    for (int car = 1; car < kCatalogue; ++car)
        if (PrefsManager::GetPlayerState(car) != 1) return false;
    return PrefsManager::LastUnlockedCar() == kCatalogue - 1 && PrefsManager::GetPlayerState(kCatalogue) == 0;
}

// The rows hold functions and constants, so making the list touches neither scene nor preferences;
// that happens when a test calls a row's functions.
std::vector<Kind> Kinds() {
    return {
        {"cars",
         15,
         " Videos \n to Unlock All Cars",
         "PromoUsed",
         "totalpromoVidsWatched",
         {false, true, false, true},
         [] {
             Promo p = Build<UnlockAllCarsController>(
                 [](UnlockAllCarsController& c) -> Ref<GameObject>& { return c.UnlockAllBusesPromoCanvas; },
                 [](UnlockAllCarsController& c) { c.OpenCarsPromo(); });
             // Set after Build, since Promo does not expose the concrete type, and before any
             // video is paid, since the award needs the size of the catalogue.
             UnlockAllCarsController::instance.get()->totalVehicle = kCatalogue;
             return p;
         },
         AllCarsOwned,
         [] { Prefs::DeleteKey(PrefsManager::PlayerKey(7)); }},
        {"levels",
         16,
         " Videos \n to Unlock All Levels",
         "LevelsPromoUsed",
         "totalpromoVidsWatchedLevels",
         {true, false, true, false},
         [] {
             return Build<UnlockAllLevelsController>(
                 [](UnlockAllLevelsController& c) -> Ref<GameObject>& {
                     return c.UnlockAllLevelsPromoCanvas;
                 },
                 [](UnlockAllLevelsController& c) { c.OpenLevelsPromo(); });
         },
         [] {
             // The award has to raise both modes, career to 30 and demolition to 5; taking back
             // the career count alone is enough to make this false again.
             return PrefsManager::CareerUnlockedLevel() == 30 && PrefsManager::DemolitionUnlockLevel() == 5;
         },
         [] { PrefsManager::SetCareerUnlockedLevel(3); }},
        {"remove ads",
         17,
         " Videos \n to Remove All Ads",
         "RemoveAdPromoUsed",
         "totalpromoVidsWatchedRemoveAd",
         {false, true, true, true},
         [] {
             return Build<RemoveAllAdsController>(
                 [](RemoveAllAdsController& c) -> Ref<GameObject>& { return c.RemoveAllAdsPromoCanvas; },
                 [](RemoveAllAdsController& c) { c.OpenRemoveAdsPromo(); });
         },
         [] { return PrefsManager::RemoveAds() == 1; },
         [] { PrefsManager::SetRemoveAds(0); }},
    };
}

// A video the pop-up asked for, paid.
void Video(const Kind& k, Promo& p) {
    // The request comes first because it sets Data::AdType, and the payment that follows goes to
    // the promotion with that code.
    p.watch();
    EXPECT_EQ(Data::AdType, k.code);
    Data::RewardedAdWatched();
}
}  // namespace

// With a target of 5 and 2 videos stored, the third and fourth video count without an award, the
// fifth awards, and a sixth must leave everything as it is.
TEST(PromotionTest, VideosCountTowardsTheTargetAndItsVideoAwardsOnce) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        // A new context for each kind, so that counters and awards of the previous one do not
        // carry over.
        TestContext ctx;
        Promo p = k.build();
        // Stored before the enabling, because the captions are filled in at that moment: 5 - 2
        // gives "Watch 3" and the status reads "2/5".
        Prefs::SetInt(k.counterKey, 2);  // two watched in an earlier run
        p.controller->enabled = true;
        EXPECT_EQ(p.remaining->text, std::string("Watch 3") + k.caption);
        EXPECT_EQ(p.status->text, "2/5");

        for (int watched : {3, 4}) {
            Video(k, p);
            EXPECT_EQ(Prefs::GetInt(k.counterKey), watched);
            EXPECT_EQ(p.status->text, std::to_string(watched) + "/5");
        }
        // At 4 of 5 the promotion must be neither marked as used nor paid.
        EXPECT_EQ(Prefs::GetInt(k.usedKey), 0);
        EXPECT_FALSE(k.rewarded());

        Video(k, p);  // the fifth
        EXPECT_EQ(Prefs::GetInt(k.usedKey), 1);
        EXPECT_TRUE(k.rewarded());
        // The award closes the ways to ask for another video, and hides the close button as well,
        // before the award message appears.
        EXPECT_FALSE(p.videoBadge->activeSelf());
        EXPECT_FALSE(p.big->interactable);
        EXPECT_FALSE(p.close->activeSelf());
        // Two steps of 0.1 s lie on either side of the 0.15 s delay: still hidden after the first,
        // shown after the second.
        ctx.Seconds(0.1f);
        EXPECT_FALSE(p.allUnlocked->activeSelf()) << "0.15 s after the award";
        ctx.Seconds(0.1f);
        EXPECT_TRUE(p.allUnlocked->activeSelf());

        // Later videos change nothing: no count, no second award.
        k.takeRewardBack();
        // The request still sets the ad code after the award, so the payment does reach the used
        // promotion; the counter has to stay at 5 all the same.
        Video(k, p);
        EXPECT_EQ(Prefs::GetInt(k.counterKey), 5);
        EXPECT_FALSE(k.rewarded());

        // Shown by hand, because the first enabling does not show the pop-up for all three kinds,
        // and the claim's closing it would otherwise prove nothing.
        p.popup->SetActive(true);
        p.claim();
        EXPECT_FALSE(p.popup->activeSelf());
    }
}

// With 7 stored against a target of 5, the remaining count stops at 0 instead of going to -2.
// Enabling alone awards nothing; the next video makes 8 and does. The award therefore has to test
// for reaching or passing the target, not for equality.
TEST(PromotionTest, ACounterPastALoweredTargetAwardsAtTheNextVideo) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        TestContext ctx;
        Promo p = k.build();
        Prefs::SetInt(k.counterKey, 7);
        p.controller->enabled = true;
        EXPECT_EQ(p.remaining->text, std::string("Watch 0") + k.caption);
        EXPECT_EQ(p.status->text, "7/5");
        EXPECT_EQ(Prefs::GetInt(k.usedKey), 0);
        Video(k, p);
        EXPECT_EQ(Prefs::GetInt(k.usedKey), 1);
        EXPECT_EQ(Prefs::GetInt(k.counterKey), 8);
        EXPECT_TRUE(k.rewarded());
    }
}

TEST(PromotionTest, EachPopsUpInItsRhythmAndAUsedOneOnlyWhenOpened) {
    // Notes whether the enabling showed the pop-up, then hides it and disables the controller.
    // Without both steps the next round would see the old pop-up or would not be a new enabling.
    auto enablings = [](Promo& p, int n, std::vector<bool>& shown) {
        for (int i = 0; i < n; ++i) {
            p.controller->enabled = true;
            shown.push_back(p.popup->activeSelf());
            p.popup->SetActive(false);
            p.controller->enabled = false;
        }
    };
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        TestContext ctx;
        Promo p = k.build();
        std::vector<bool> shown;
        enablings(p, 2, shown);
        // Opened from the rewards panel: shown, and the rhythm goes on as if it had not been.
        p.open();
        EXPECT_TRUE(p.popup->activeSelf());
        p.popup->SetActive(false);
        // These two must give entries 3 and 4 of the rhythm. Had open() counted as an enabling,
        // they would give 4 and a further one.
        enablings(p, 2, shown);
        EXPECT_EQ(shown, k.rhythm);
        EXPECT_FALSE(p.allUnlocked->activeSelf());

        // Used in an earlier run: never by itself, its captions still refreshed.
        Prefs::SetInt(k.usedKey, 1);
        Prefs::SetInt(k.counterKey, 3);
        shown.clear();
        enablings(p, 4, shown);
        EXPECT_EQ(shown, std::vector<bool>(4, false));
        // The used mark stops the pop-up from showing itself but not the refresh of its texts, so
        // the stored 3 appears here.
        EXPECT_EQ(p.status->text, "3/5");
        // Opened anyway, it shows its award and asks for no video.
        p.open();
        EXPECT_TRUE(p.popup->activeSelf());
        EXPECT_TRUE(p.allUnlocked->activeSelf());
        EXPECT_FALSE(p.videoBadge->activeSelf());
        EXPECT_FALSE(p.big->interactable);
    }
}

TEST(PromotionTest, TheLevelsAwardOpensEveryLevelAndNeverLowersAHigherCount) {
    struct Case {
        int career, demolition;
        int careerAfter, demolitionAfter;
    };
    // From 10 and 2 both counts rise to 30 and 5. A career count of 31 and a demolition count of 9
    // are above the award's values and must stay.
    const Case cases[] = {{10, 2, 30, 5}, {31, 5, 31, 5}, {1, 9, 30, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.career);
        TestContext ctx;
        Promo p = Build<UnlockAllLevelsController>(
            [](UnlockAllLevelsController& l) -> Ref<GameObject>& { return l.UnlockAllLevelsPromoCanvas; },
            [](UnlockAllLevelsController& l) { l.OpenLevelsPromo(); });
        PrefsManager::SetCareerUnlockedLevel(c.career);
        PrefsManager::SetDemolitionUnlockLevel(c.demolition);
        // One video short of the target, so the single payment below is the fifth.
        PrefsManager::SetLevelsPromoVideos(4);
        // Set directly in place of a request. The controller is never enabled in this test, so the
        // award must also work while it is disabled.
        Data::AdType = 16;
        Data::RewardedAdWatched();
        EXPECT_EQ(PrefsManager::LevelsPromoUsed(), 1);
        EXPECT_EQ(PrefsManager::CareerUnlockedLevel(), c.careerAfter);
        EXPECT_EQ(PrefsManager::DemolitionUnlockLevel(), c.demolitionAfter);
    }
}

// The real menu: each pop-up is one object, shown over the screen it serves
// and opened from the rewards panel; awards reach the screen on show.
class PromotionMenuTest : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        PrefsManager::SetPrivacyPolicy(1);
        PrefsManager::SetTotalDistance_(10000);
        PrefsManager::SetDemolitionModeUnlocked(1);  // free driving open
        SceneManager::LoadSceneAsync("Menu");
        // The scene loads asynchronously; the frames have to pass before the menu's instance can
        // be read.
        ctx.Frames(3);
        menu = MainMenuManager::instance.get();
        ASSERT_TRUE(menu);
    }
    // A missing button is reported by name and the test goes on, hence the second check of b
    // before it is used.
    bool Press(const char* name) {
        Button* b = FindButton(name);
        EXPECT_TRUE(b) << name;
        return b && b->Press();
    }
    // Pays n videos through the pop-up's own button, then waits past the award's 0.15 s delay so
    // that a claim can follow.
    void Videos(int n) {
        for (int i = 0; i < n; ++i) {
            Press("WatchRewardedVideo");
            Data::RewardedAdWatched();
        }
        ctx.Seconds(0.2f);
    }
    // Looks at the parents too, so a pop-up switched on under a hidden screen does not count. A
    // null reference counts as not active.
    static bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeInHierarchy(); }
    MainMenuManager* menu = nullptr;
};

TEST_F(PromotionMenuTest, EachPopUpServesItsScreenAndOpensFromTheRewardsPanelAsTheSameObject) {
    auto* cars = UnlockAllCarsController::instance.get();
    auto* levels = UnlockAllLevelsController::instance.get();
    auto* ads = RemoveAllAdsController::instance.get();
    ASSERT_TRUE(cars && levels && ads);
    // Passing true includes inactive objects, so a second copy hidden under another screen would
    // be found.
    EXPECT_EQ(FindObjectsOfType<UnlockAllCarsController>(true).size(), 1u);

    // The main screen: not on its first showing, on the next.
    EXPECT_FALSE(Active(ads->RemoveAllAdsPromoCanvas));
    Press("ShowShop");
    // The controller follows its screen: leaving and returning makes the second enabling, the
    // first one on which this promotion shows itself.
    EXPECT_FALSE(ads->enabled) << "the main screen is hidden";
    Press("BackFromShop");
    EXPECT_TRUE(Active(ads->RemoveAllAdsPromoCanvas));
    Press("OnPromoClosePressed");

    // From the rewards panel, the cars' pop-up: the one the car selection shows.
    Press("ToggleThis");
    Press("ShowVehiclePanel2");
    Press("OpenCarsPromo");
    EXPECT_TRUE(Active(cars->UnlockAllBusesPromoCanvas));
    EXPECT_FALSE(cars->enabled) << "opening it is not an enabling";
    Press("OnPromoClosePressed");
    // The first Back returns from the page to the overview, the second closes the panel.
    Press("Back");
    Press("Back");
    EXPECT_FALSE(FindObjectOfType<MobileReward>(true)->gameObject()->activeSelf());

    // The car selection (over the main screen, which stays): its second opening shows it; its videos pay
    // there.
    Press("FreeMode");
    // First enabling of the cars' controller. Had the opening from the rewards panel counted, the
    // pop-up would already show here, as its rhythm begins with hidden, shown.
    EXPECT_FALSE(Active(cars->UnlockAllBusesPromoCanvas));
    Press("BackToMainCanvas");
    Press("FreeMode");
    ASSERT_TRUE(Active(cars->UnlockAllBusesPromoCanvas));
    // The target comes from the menu's own controller, so the test holds when that setting
    // changes.
    Videos(cars->totalVidsToWatch);
    EXPECT_TRUE(AllCarsOwned());
    Press("OnClaimPressed");
    EXPECT_FALSE(Active(cars->UnlockAllBusesPromoCanvas));
    auto* selection = CarSelectionManager::instance.get();
    EXPECT_TRUE(Active(selection->successPanel));
    EXPECT_TRUE(Active(selection->playBtn));
    Press("BackToMainCanvas");

    // The level list: its first opening shows it; the claim opens the list's buttons at once.
    Press("ShowModeSelection");
    ctx.Seconds(1);
    Press("SelectMode0");
    ASSERT_TRUE(Active(levels->UnlockAllLevelsPromoCanvas));
    // Checked before the award, so that finding the button after the claim shows that the claim
    // refreshed the list.
    EXPECT_FALSE(FindButton("SelectLevel30"));
    Videos(levels->totalVidsToWatch);
    Press("OnClaimPressed");
    EXPECT_TRUE(FindButton("SelectLevel30")) << "open without leaving the list";
    EXPECT_EQ(PrefsManager::CareerUnlockedLevel(), 30);
}
