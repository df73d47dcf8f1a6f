// The adverts in the real scenes: the banner over the menu and away from the
// car selection and the driving controls, the rectangle on the pause panel,
// and a repair paid by a video while the game stands still.
#include <string>

#include "content/Content.h"
#include "damage/CarDamageController.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "missions/DoorTrigger.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "tests/ads/AdsTest.h"

namespace {

class SceneAdvertsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        RegisterContent();
        AdSimulation::Primary().fillRate = 1;
    }
    // The scene's banner or rectangle view ("Banner", "MREC"), as the network has it.
    static AdViewState View(const std::string& format) {
        for (auto& v : PrimaryAdNetwork::Views())
            if (v.formatName == format) return v;
        return {};
    }
    static AdViewState Banner() { return View("Banner"); }
    static AdViewState Rectangle() { return View("MREC"); }
    void Press(const char* name) {
        Button* b = FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        b->Press();
    }
};

TEST_F(SceneAdvertsTest, TheMenusBannerMakesWayForTheCarSelection) {
    SceneManager::LoadSceneAsync("Menu");
    ctx.Seconds(1);
    EXPECT_TRUE(Banner().onScreen);
    Press("ShowModeSelection");
    ctx.Seconds(2);
    EXPECT_TRUE(Banner().onScreen) << "the mode and level lists leave room for it";
    Press("SelectMode2");
    ctx.Seconds(0.5f);
    ASSERT_NE(FindButton("LoadGameplay"), nullptr) << "the car selection is up";
    EXPECT_FALSE(Banner().visible);
    Press("BackToMainCanvas");
    ctx.Frames(2);
    EXPECT_TRUE(Banner().onScreen);
}

TEST_F(SceneAdvertsTest, PlayingTheBannerStaysOffTheControlsAndTheRectangleComesWithThePause) {
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    SceneManager::LoadSceneAsync("Gameplay");
    ctx.Seconds(1);
    AdsManager::Insatance.get()->ShowBanner();  // as the menu left it
    ctx.Frames(1);
    EXPECT_TRUE(Banner().onScreen) << "the intro has room for it";
    Press("SkipIntro");
    ctx.Seconds(1);
    ASSERT_NE(GameObject::Find("CarControls"), nullptr) << "the driving controls are up";
    EXPECT_FALSE(Banner().visible);
    Press("PauseGame");
    ctx.Seconds(0.5f);
    EXPECT_TRUE(Rectangle().onScreen) << "0.4 s after the pause panel opened, paused as the game is";
    Press("Resume");
    ctx.Frames(1);
    EXPECT_FALSE(Banner().visible) << "the driving controls are still up";
    EXPECT_FALSE(Rectangle().visible);
}

// The repair is offered once the car is badly damaged; its video stands the
// game still, and pays the repair once when it ends.
TEST_F(SceneAdvertsTest, ARepairIsPaidByAVideoWhileTheGameStandsStill) {
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    SceneManager::LoadSceneAsync("Gameplay");
    ctx.Seconds(5);
    auto* car = GamePlayManager::Instance.get()->activePlayerVehicle.get();
    ASSERT_NE(car, nullptr);
    auto* health = car->CarDamageControllerSC.get();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(FindButton("RepairVehicle"), nullptr) << "not before the car is badly damaged";
    health->DamageCar(120);
    Events::Clear();
    Press("RepairVehicle");
    EXPECT_EQ(OnScreenFormat(), "primary Rewarded");
    const double game = Time::timeAsDouble;
    ctx.Seconds(3);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble, game);
    EXPECT_EQ(health->totalDamage, 120) << "nothing before the video's end";
    RunOutTheAdvert();
    EXPECT_EQ(health->totalDamage, 0);
    EXPECT_EQ(UiManager::instance.get()->CarHealth.get()->text, "100%");
    EXPECT_EQ(FindButton("RepairVehicle"), nullptr);
    EXPECT_EQ(Sent("Rewarded_RepairVideo"), 1);
    EXPECT_GT(Time::timeAsDouble, game) << "the game goes on after the advert";
}

// In the open world a parked car that is not owned is driven after a video,
// paid once: the player stands at its door and presses the door button.
TEST_F(SceneAdvertsTest, AnOpenWorldCarChangeIsPaidByAVideo) {
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    SceneManager::LoadSceneAsync("Gameplay");
    ctx.Seconds(2);
    auto& lm = *LevelManager::instance.get();
    const Vector3 door = lm.OpenWorldCarModels[5].get()->DummyCar.get()->transform()->position();
    lm.HumanCharacter.get()->transform()->SetPositionAndRotation(door + Vector3(2, 0, 0),
                                                                 Quaternion::Euler(0, 270, 0));
    ctx.Frames(3);
    Events::Clear();
    Press("DriveCar");
    EXPECT_EQ(OnScreenFormat(), "primary Rewarded");
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 0) << "nothing changes before the video's end";
    RunOutTheAdvert();
    ctx.Frames(3);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 5);
    auto* driven = GamePlayManager::Instance.get()->activePlayerVehicle.get();
    ASSERT_NE(driven, nullptr);
    EXPECT_EQ(driven->GetComponent<CarShadow>()->carindex, 6);
    EXPECT_EQ(Sent("Rewarded_Rewarded_Car_Changed"), 1);
    EXPECT_EQ(Data::rewardsPaid, 1);
}

}  // namespace
