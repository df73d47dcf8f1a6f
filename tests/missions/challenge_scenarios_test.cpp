// The open world's in-world challenges played through the real world: the
// autodriver takes the car to the hunt's targets, along a container level's
// deck to its prize and over the stunt ramp, as a player would; buttons are
// pressed by name.
#include <cmath>
#include <string>

#include "content/levels/Challenges.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/ContainerLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/JumpCounter.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/ThroughTheOpenWorld.h"

namespace {
class Challenges : public ThroughTheOpenWorld {
protected:
    void SetUp() override {
        ThroughTheOpenWorld::SetUp();
        std::string error;
        ASSERT_TRUE(content::LoadChallenges(content::ChallengesFile(), challenges, error)) << error;
    }
    content::ChallengesLayout challenges;
};
}  // namespace

TEST_F(Challenges, AJumpOffTheStuntRampPays) {
    PrefsManager::SetCurrentGold(0);
    Enter();
    JumpCounter* counter = Ui().JumpCounter.get();
    ASSERT_NE(counter, nullptr);
    StartDriver(challenges.jumpRoute);
    ASSERT_TRUE(RunUntil([&] { return Shown(counter->gameObject()); }, 120))
        << "no jump reported; car at "
        << (Car() ? ToString(Car()->transform()->position()) : std::string("none"));
    const std::string shown = counter->JumpLengthText.get()->text;
    const float metres = std::stof(shown);
    EXPECT_GT(metres, 1.5f) << shown;
    const int pays = 10 * static_cast<int>(metres);
    EXPECT_EQ(counter->GainPointsText.get()->text, "+" + std::to_string(pays));
    ctx.Seconds(2.1f);
    EXPECT_EQ(PrefsManager::CurrentGold(), pays);
}
TEST_F(Challenges, DISABLED_TraceContainer) {
    Enter();
    StartDriver(challenges.containers[0].route);
    for (int i = 0; i < 60 * 120; ++i) {
        ctx.Frames(1);
        if (auto* car = Car()) {
            Vector3 p = car->transform()->position();
            if (i % 60 == 0)
                printf("t=%.2f p=%s v=%.1f playing=%d cm=%d started=%d cut=%d timer=%s fill=%.2f reward=%d\n",
                       i / 60.0f, ToString(p).c_str(), car->controller.get()->speed,
                       LM().IsContainerLevelPlaying, static_cast<int>(LM().CurrentMission),
                       Ui().ContainerChallengeStarted,
                       Shown(LM().ContainerLevelmanager.get()->CurrentLevel.get()->CutSceneCamera.get()),
                       Ui().ContaineChallenegeTime.get()->text.c_str(),
                       Ui().ContaineChallenegeDistanceBar.get()->fillAmount,
                       Shown(Ui().CarRewardPanel.get()));
        }
    }
}
