// Lists the game operations still waiting for their issue, and keeps the
// built ones from sliding back.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/NotBuilt.h"

TEST(NotBuilt, ListsWhatRemainsAndNothingOfTheBuiltClasses) {
    NotBuiltList list = ScanNotBuilt(DW_SOURCE_DIR);
    std::printf("%s", FormatNotBuilt(list).c_str());
    for (const char* built :
         {"PrefsManager", "Constant", "GameManager", "SplashScreen", "LoadingBar", "LoadingSplash",
          "LoadingScreenInfo", "FirstTimeGame", "DontDestroyThisOnLoad", "CurrencyManager", "Utils",
          "GenericFunctions", "Data",
          // vehicle hooks and driving controls
          "TVX_CarController", "TVX_ChaseCamera", "TVX_MobileButtons", "TVXButtons", "ManageSteering",
          "LongClickButton", "mobileCarButton", "TVX_PedalButton", "RotationController",
          // level building and car doors
          "LevelProperties", "OW_LevelData", "ManageMissionData", "LevelManager", "GamePlayManager",
          "HumanCharacter", "DoorTrigger", "ManageParkingGate", "ParkingTrigger",
          // level triggers
          "FinishTrigger", "TriggerCheck", "FallCollisionFail", "WaterTrigger", "BoundryTrigger",
          "DeactivateTrigger", "CarUnlockTrigger", "TriggerDetection"})
        EXPECT_EQ(list.count(built), 0u) << built << " is built and must not say NOT_BUILT()";
}
