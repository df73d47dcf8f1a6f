// The garage: the ring of six cars, buying and video unlocks, the one
// ownership store, starting with a car, and the orbit camera.
#include <functional>
#include <string>
#include <vector>

#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "menu/GarageManager.h"
#include "menu/MainMenuManager.h"
#include "menu/garageOrbit.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "tests/support/TestContext.h"

namespace {
// A null pointer counts as not shown, so a widget that was never wired fails an expectation
// instead of crashing the test. Only the object's own flag is read: a button still counts as shown
// under a hidden garage panel, because activeSelf ignores the parents.
bool Shown(const GameObject* go) { return go && go->activeSelf(); }
bool Shown(const Ref<GameObject>& go) { return Shown(go.get()); }
template <class C>
bool Shown(const Ref<C>& c) {
    return c.get() && c.get()->gameObject()->activeSelf();
}

// A garage as the menu builds it: six display cars, its widgets, the
// celebration panel over a main canvas, and the menu it goes back to.
class GarageTest : public EngineTest {
public:
    GarageManager* garage = nullptr;
    MainMenuManager* menu = nullptr;

    void SetUp() override { Build(); }

    // SetUp calls this, and some tests call it again for another garage; garage and menu then
    // point at the new objects. The scope object lives until the function returns, so it ends only
    // after the last reference is wired. The manager sits on the very panel the menu holds as
    // garagePanel, which is the one a started car is expected to hide.
    void Build() {
        BuildScope scope;
        menu = ctx.Create("menu")->AddComponent<MainMenuManager>();
        menu->mainMenuBg = ctx.Create("main");
        menu->modeSelectionPanel = Hidden("modes");
        auto* panel = ctx.Create("garage");
        menu->garagePanel = panel;
        garage = panel->AddComponent<GarageManager>();
        for (int i = 0; i < 6; ++i) {
            garage->cars.push_back(ctx.Create("car" + std::to_string(i)));
            garage->carNames.push_back("Name " + std::to_string(i));
        }
        auto button = [&](const char* name) {
            return ctx.Create(name, panel->transform())->AddComponent<Button>();
        };
        garage->buyButton = button("buyCar");
        garage->startButton = button("startgame");
        garage->addButton = button("watchAdd");
        garage->paintButton = button("paintCar");
        for (auto* t : {&garage->_CarPrice, &garage->_CarName, &garage->_CarModel, &garage->addCountText})
            *t = ctx.Create("text", panel->transform())->AddComponent<Text>();
        for (auto* bar : {&garage->_Speed, &garage->_Accelaration, &garage->_Controls}) {
            auto* img = ctx.Create("bar", panel->transform())->AddComponent<Image>();
            img->type = Image::Type::Filled;
            img->fillAmount = 0;
            *bar = img;
        }
        garage->focusPoint = Hidden("focus");
        garage->MainCanvas = ctx.Create("canvas", panel->transform());
        garage->UnlockPanel = Hidden("unlocked");
        garage->particlesConfetti = Hidden("confetti");
        garage->notEnoughCoins = Hidden("notEnough");
        ctx.Create("message", garage->notEnoughCoins.get()->transform())->AddComponent<Text>();
    }
    GameObject* Hidden(const char* name) {
        auto* go = ctx.Create(name);
        go->SetActive(false);
        return go;
    }
    // The car shown, as the scene shows it: only its display car is active.
    int ShownCar() const {
        // With no car active the result is -1. With two active the expectation fails and the later
        // index is returned, so the test can go on.
        int shown = -1;
        for (size_t i = 0; i < garage->cars.size(); ++i)
            if (Shown(garage->cars[i].get())) {
                EXPECT_EQ(shown, -1) << "two cars shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }
    // False means that at least one of the four signs of a locked car is missing, not that the car
    // can be started. The ring test therefore checks the start button of an owned car as well.
    bool LockedButtons() const {
        return Shown(garage->buyButton) && Shown(garage->addButton) && !Shown(garage->startButton) &&
               !garage->startButton.get()->interactable;
    }
    // One video takes two calls: watchAdd files the request, seen as 13 in AdType, and
    // RewardedAdWatched pays it out. The payout uses the request up, so each round has to file its
    // own.
    void Watch(int videos) {
        for (int i = 0; i < videos; ++i) {
            garage->watchAdd();
            EXPECT_EQ(Data::AdType, 13);
            Data::RewardedAdWatched();
        }
    }
    // This only goes forwards and relies on the ring closing: from car 3 to car 1 it passes 4, 5
    // and 0. With a number outside the ring the loop would never end.
    void ShowCar(int car) {
        while (garage->index != car) garage->nextCar();
    }
};

TEST_F(GarageTest, ShowsAndPricesEachCarOfTheRing) {
    ctx.Frames(1);  // the garage starts on car 0
    struct Case {
        bool next;  // else back
        int car;
        std::string model, price, count;
        bool locked;
    };
    // The order matters, because each case moves one step from the car the previous one left: 0
    // back to 5, on to 0, then 1 to 4. Car 0 is owned, so its price and count stay empty and are
    // not compared; std::stoi would throw on the empty price.
    const Case cases[] = {
        {false, 5, "MODEL (2021)", "25000", "0/7", true},  // from 0 round to the last
        {true, 0, "MODEL (2013)", "", "", false},          // from the last round to 0
        {true, 1, "MODEL (2015)", "5000", "0/2", true},   {true, 2, "MODEL (2020)", "10000", "0/4", true},
        {true, 3, "MODEL (2017)", "15000", "0/5", true},  {true, 4, "MODEL (2023)", "20000", "0/6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        if (c.next)
            garage->nextCar();
        else
            garage->prevCar();
        EXPECT_EQ(ShownCar(), c.car);
        EXPECT_EQ(PrefsManager::GarageSelectedCar(), c.car);
        EXPECT_EQ(garage->_CarModel.get()->text, c.model);
        EXPECT_EQ(garage->_CarName.get()->text, "Name " + std::to_string(c.car));
        EXPECT_EQ(LockedButtons(), c.locked);
        if (c.locked) {
            EXPECT_EQ(garage->_CarPrice.get()->text, c.price);
            EXPECT_EQ(garage->addCountText.get()->text, c.count);
            EXPECT_EQ(garage->CurrentPrice, std::stoi(c.price));
        } else {
            EXPECT_TRUE(Shown(garage->startButton) && garage->startButton.get()->interactable);
            EXPECT_TRUE(Shown(garage->paintButton));
        }
    }
}

TEST_F(GarageTest, TheRatingBarsReachTheTablesValuesInHalfASecond) {
    ctx.Frames(1);
    garage->nextCar();  // car 1: 0.85, 0.83, 0.49
    // After 0.25 s the bar must still be short of its target, which rules out a jump. Another 0.3
    // s makes 0.55 s, just past the half second, and by then all three bars must have arrived.
    ctx.Seconds(0.25f);
    const float halfway = garage->_Speed.get()->fillAmount;
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.85f);
    ctx.Seconds(0.3f);
    EXPECT_FLOAT_EQ(garage->_Speed.get()->fillAmount, 0.85f);
    EXPECT_FLOAT_EQ(garage->_Accelaration.get()->fillAmount, 0.83f);
    EXPECT_FLOAT_EQ(garage->_Controls.get()->fillAmount, 0.49f);
}

// Unlocking and buying: what the save and the screen show afterwards.
TEST_F(GarageTest, UnlocksByVideosOrCoinsIntoTheOneOwnershipStore) {
    struct Case {
        const char* what;
        std::function<void(GarageTest&)> act;
        int car;            // the car expected owned afterwards, -1 none
        int gold;           // coins left
        const char* count;  // the advert counter shown, null when the car is owned
        bool celebrated;
    };
    // The cases sit on the edges. Video counts carry over between cars: three on car 3 and one on
    // car 1 make 4, above car 1's target of 2, so the unlock has to test for reaching the target
    // and not for equalling it. 4999 coins are one short of the price, and 30000 less 25000 leaves
    // 5000. A car earned by videos is celebrated; a bought one is not.
    const Case cases[] = {
        {"one advert of two",
         [](GarageTest& t) {
             t.ShowCar(1);
             t.Watch(1);
         },
         -1, 0, "1/2", false},
        {"two adverts of two",
         [](GarageTest& t) {
             t.ShowCar(1);
             t.Watch(2);
         },
         1, 0, nullptr, true},
        {"adverts counted on another car reach a smaller target",
         [](GarageTest& t) {
             t.ShowCar(3);
             t.Watch(3);  // 3/5 on car 3
             t.garage->prevCar();
             t.garage->prevCar();
             t.Watch(1);  // car 1 needs 2: passed, not missed
         },
         1, 0, nullptr, true},
        {"4999 coins",
         [](GarageTest& t) {
             PrefsManager::SetCurrentGold(4999);
             t.ShowCar(1);
             t.garage->buyCar();
         },
         -1, 4999, "0/2", false},
        {"5000 coins",
         [](GarageTest& t) {
             PrefsManager::SetCurrentGold(5000);
             t.ShowCar(1);
             t.garage->buyCar();
         },
         1, 0, nullptr, false},
        {"25000 coins for the last car",
         [](GarageTest& t) {
             PrefsManager::SetCurrentGold(30000);
             t.ShowCar(5);
             t.garage->buyCar();
         },
         5, 5000, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context and a new garage keep coins, video counts and owned cars from leaking into
        // the next case; car 1, for example, is unlocked in three of them.
        TestContext fresh;
        Build();
        ctx.Frames(1);
        c.act(*this);
        // Car 0 is left out because the garage owns it from the start. For the others both reads
        // have to agree, and no car but the expected one may change.
        for (int car = 1; car < 6; ++car) {
            const int owned = car == c.car ? 1 : 0;
            EXPECT_EQ(PrefsManager::GetPlayerState(car), owned) << car;
            EXPECT_EQ(PrefsManager::GarageCarState(car), owned) << car;
        }
        if (c.car >= 0) {
            EXPECT_EQ(PrefsManager::LastUnlockedCar(), c.car);
            EXPECT_TRUE(Shown(garage->startButton));
            EXPECT_EQ(garage->startCount, 0);
        } else {
            EXPECT_TRUE(LockedButtons());
            EXPECT_EQ(garage->addCountText.get()->text, c.count);
        }
        EXPECT_EQ(PrefsManager::CurrentGold(), c.gold);
        EXPECT_EQ(Shown(garage->UnlockPanel), c.celebrated);
        EXPECT_EQ(Shown(garage->particlesConfetti), c.celebrated);
        EXPECT_EQ(Shown(garage->MainCanvas), !c.celebrated);
        // Only the refused purchase leaves 4999 coins, so that amount stands for it; a further
        // case that falls short with another sum needs this condition widened.
        EXPECT_EQ(Shown(garage->notEnoughCoins), c.gold == 4999);
    }
}

TEST_F(GarageTest, TheCelebrationClosesBackToTheGarage) {
    ctx.Frames(1);
    ShowCar(1);
    Watch(2);
    garage->CloseUnlockPanel();
    EXPECT_FALSE(Shown(garage->UnlockPanel));
    EXPECT_FALSE(Shown(garage->particlesConfetti));
    EXPECT_TRUE(Shown(garage->MainCanvas));
    // An owned car asks for no video: a late reward unlocks nothing else.
    garage->nextCar();
    // Stepping to car 2 and back leaves the owned car 1 on show when the late reward comes. No
    // watchAdd precedes that reward, so car 2, the locked car just visited, has to stay locked.
    garage->prevCar();
    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::GetPlayerState(2), 0);
    EXPECT_EQ(Data::AdType, 0)
        << "the video that paid used its request up: the late reward reaches no screen";
}

TEST_F(GarageTest, AnOldSavesGarageCarIsOwnedAndDrivenWhenStarted) {
    // With only this key set, the garage treats car 3 as owned although GetPlayerState still gives
    // 0. Starting the car brings the two into line by writing the player state.
    ctx.store().Set("Car3", StoreValue::Int(1));
    ctx.Frames(1);
    ShowCar(3);
    EXPECT_FALSE(LockedButtons());
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 0) << "nothing is written by looking";
    garage->startgame();
    EXPECT_EQ(PrefsManager::LastUsedCar(), 3);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 3) << "the car chosen is the car driven";
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 1);
    EXPECT_FALSE(Shown(menu->garagePanel.get()));
    EXPECT_TRUE(Shown(menu->mainMenuBg.get()));
    EXPECT_TRUE(Shown(menu->modeSelectionPanel.get())) << "the mode selection opens";
}

TEST_F(GarageTest, ALockedCarDoesNotStartAndALastUsedCarOutsideTheRingShowsCarZero) {
    // 9 lies outside the indexes 0 to 5, so the garage falls back to car 0 and logs the value. The
    // stored 9 remains: neither the fallback nor the refused start of car 1 overwrites it.
    ctx.store().Set("LastUsedCar", StoreValue::Int(9));
    Build();  // a second visit, after the save changed
    ctx.Frames(1);
    EXPECT_EQ(garage->index, 0);
    EXPECT_EQ(ctx.log().Count("LastUsedCar 9"), 1);
    EXPECT_EQ(PrefsManager::GarageCarState(0), 1) << "car 0 is the garage's from the start";
    garage->nextCar();
    garage->startgame();
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 0);
    EXPECT_EQ(ctx.store().Get("LastUsedCar")->i, 9) << "a locked car is not started";
}

// The orbit camera round a target, in the garage's defaults.
class OrbitTest : public EngineTest {
protected:
    garageOrbit* orbit = nullptr;
    GameObject* pivot = nullptr;
    void SetUp() override { Make(); }
    void Make() {
        BuildScope scope;
        pivot = ctx.Create("focus");
        orbit = ctx.Create("camera", pivot->transform())->AddComponent<garageOrbit>();
        orbit->target = pivot->transform();
        // 8 is the orbit's radius, which the storage test later reads back from the camera's local
        // position; that works because the camera is a child of the pivot it circles.
        orbit->distance = 8;
        orbit->speed = 5;
        orbit->defaultAngle = Vector3(10, 30, 0);
    }
    float Pitch() const {
        // Euler angles are read in the range 0 to 360, so a pitch of -10 comes back as 350, and
        // 350 - 360 restores it for comparison with the limits.
        float p = orbit->transform()->localEulerAngles().x;
        return p > 180 ? p - 360 : p;
    }
    // One frame with the mouse held and moved by the axes given.
    void MouseDrag(float ax, float ay, int frames) {
        // The axes are set again before every frame and zeroed at the end, so no movement is left
        // over for the frames a test runs afterwards.
        Input::SetMouseButton(0, true);
        for (int i = 0; i < frames; ++i) {
            Input::SetAxis("Mouse X", ax);
            Input::SetAxis("Mouse Y", ay);
            ctx.Frames(1);
        }
        Input::SetMouseButton(0, false);
        Input::SetAxis("Mouse X", 0);
        Input::SetAxis("Mouse Y", 0);
    }
    void TouchDrag(Vector2 delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            Touch t;
            t.phase = TouchPhase::Moved;
            t.deltaPosition = delta;
            Input::SetTouches({t});
            ctx.Frames(1);
        }
        Input::SetTouches({});
    }
};

TEST_F(OrbitTest, PitchStaysWithinItsLimitsUnderAnyDrag) {
    ctx.Frames(1);
    for (float ay : {-400.0f, 400.0f, -40.0f, 3.0f, 1e4f, -1e4f}) {
        MouseDrag(0, ay, 30);
        ctx.Seconds(3);  // and after the camera has caught up
        EXPECT_GE(Pitch(), -20.01f) << ay;
        EXPECT_LE(Pitch(), 80.01f) << ay;
    }
}

TEST_F(OrbitTest, TheMouseDragsAlwaysATouchOnlyAfterCanMove) {
    // Each drag spins the camera a little; it has come to rest ten seconds later.
    auto yaw = [&] { return orbit->transform()->localEulerAngles().y; };
    // DeltaAngle takes the shortest way round, so a turn from 359 to 4 counts as 5 and not as 355.
    auto turned = [&](float from) { return std::abs(Mathf::DeltaAngle(from, yaw())); };
    ctx.Seconds(10);
    float before = yaw();
    MouseDrag(0.5f, 0, 5);
    ctx.Seconds(10);
    EXPECT_GT(turned(before), 5) << "the mouse turns the camera without canMove";

    Application::touchOnly = true;
    struct Step {
        const char* what;
        int allow;   // 1 canMove first, -1 cantMove, 0 neither
        bool touch;  // else the mouse
        bool turns;
    };
    // The steps share one camera and must keep their order: what canMove allows lasts until
    // cantMove takes it back, so the touch that is expected to do nothing has to come before the
    // third step.
    const Step steps[] = {{"a touch before canMove", 0, true, false},
                          {"a phone has no mouse", 0, false, false},
                          {"a touch after canMove", 1, true, true},
                          {"a touch after cantMove", -1, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.allow > 0) orbit->canMove();
        if (s.allow < 0) orbit->cantMove();
        before = yaw();
        if (s.touch)
            TouchDrag({10, 0}, 5);
        else
            MouseDrag(0.5f, 0, 5);
        ctx.Seconds(10);
        if (s.turns)
            EXPECT_GT(turned(before), 5);
        else
            EXPECT_LT(turned(before), 0.01f);
    }
}

TEST_F(OrbitTest, AnglesAndDistanceAreStoredAndRestored) {
    ctx.Seconds(10);
    EXPECT_FLOAT_EQ(PrefsManager::GarageDistance(), 6.5f) << "a fresh save";
    EXPECT_NEAR(Pitch(), 10, 0.5f) << "the default angle on a fresh save";
    MouseDrag(0.5f, -20, 5);
    ctx.Seconds(10);
    const float pitch = Pitch(), yaw = orbit->transform()->localEulerAngles().y;
    EXPECT_GT(pitch, 20);
    orbit->gameObject()->SetActive(false);  // leaving the garage saves
    // XAIX holds the pitch and YAIX the yaw. -99 is the fallback for a missing key and lies below
    // the lowest pitch, so a pitch that was never saved cannot pass.
    EXPECT_NEAR(PrefsManager::GarageXAIX(-99), pitch, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(PrefsManager::GarageYAIX(-99), yaw), 0, 0.5f);
    EXPECT_FLOAT_EQ(ctx.store().Get("DISTANCE")->f, 6.5f);

    // 3 differs from both the fresh 6.5 and the radius 8, so finding it again after a save shows
    // that it was read from the store. Pitch and yaw come back from the keys written when the
    // first camera was switched off.
    ctx.store().Set("DISTANCE", StoreValue::Float(3));
    Make();  // a new garage visit starts where the last one left
    ctx.Seconds(10);
    EXPECT_NEAR(Pitch(), pitch, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(orbit->transform()->localEulerAngles().y, yaw), 0, 0.5f);
    orbit->saveCameraAngle();
    EXPECT_FLOAT_EQ(ctx.store().Get("DISTANCE")->f, 3) << "stored and restored, never the radius";
    EXPECT_NEAR(orbit->transform()->localPosition().magnitude(), 8, 0.05f);

    orbit->saveEn = false;
    // The store is emptied first, so a key found afterwards can only come from the save that
    // follows.
    ctx.store().DeleteAll();
    orbit->saveCameraAngle();
    EXPECT_FALSE(ctx.store().Get("XAIX").has_value());
    EXPECT_TRUE(ctx.store().Get("DISTANCE").has_value()) << "the distance is stored either way";
}

TEST_F(OrbitTest, ATouchIsValidOnlyWhereTheGuiCameraSeesNothingWithin100Units) {
    auto* camGo = ctx.Create("GuiCamera");
    orbit->nGuiCam = camGo->AddComponent<Camera>();
    auto* wall = ctx.Create("Wall");
    wall->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    struct Case {
        float wallZ;
        bool valid;
    };
    // The wall is 2 units deep, so its front faces are at 19, 98 and 149: two within the 100 units
    // and one beyond. The touch is at the middle of the screen, so its ray runs straight ahead
    // from the camera and along the axis the wall is moved on.
    for (const Case& c : {Case{20, false}, Case{99, false}, Case{150, true}}) {
        SCOPED_TRACE(c.wallZ);
        ctx.log().Clear();
        wall->transform()->SetPosition(Vector3(0, 0, c.wallZ));
        ctx.Frames(1);
        Touch t;
        t.position = Vector2(Screen::width / 2.0f, Screen::height / 2.0f);
        EXPECT_EQ(orbit->isValidTouch(t), c.valid);
        EXPECT_EQ(ctx.log().Contains("lands on Wall"), !c.valid);
    }
}

TEST(GarageOrbit, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn is added or taken off before the clamp: -370 becomes -10 and 370 becomes 10. -730
    // becomes -370 and stays there, since the wide limits let it through; a second turn would give
    // -10.
    for (const Case& c : {Case{-370, -20, 80, -10}, Case{370, -20, 80, 10}, Case{-30, -20, 80, -20},
                          Case{100, -20, 80, 80}, Case{45, -20, 80, 45}, Case{-730, -400, 400, -370}})
        EXPECT_FLOAT_EQ(garageOrbit::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}
}  // namespace
