// Lists the game operations not built yet, and keeps the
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
          // mission offers, the reminder and checkpoint races
          "MissionTrigger", "MissionTriggerPanel", "LineRender", "MissionReminder", "CheckPointLevel",
          "CheckPointTrigger", "UiManager",
          // the hunt, the container levels, stunts and jumps
          "HuntingChallengeManager", "HuntingPropsSpawner", "HuntingProp", "HuntingHurdle",
          "ContainerLevelsManager", "ContainerLevel", "JumpCounter", "circleStunt", "CircularStuntClimbing",
          "FlyTrigger", "PinManager", "FruitsContainer", "BallCollision", "WarningSign", "EnemyIndication",
          "DistanceManager",
          // level triggers
          "FinishTrigger", "TriggerCheck", "FallCollisionFail", "WaterTrigger", "BoundryTrigger",
          "DeactivateTrigger", "CarUnlockTrigger", "TriggerDetection",
          // level-end rewards and props
          "LevelCompleteScript", "OWMissionComplete", "Rewardpanel", "CoinPickup", "Coin", "MoneyCounterAuto",
          "PropsSelector", "AutoDisable", "OnenableDisable", "SetColliders", "PropHandler", "HardleHandler",
          // speedometer, trails and shadow
          "NewSpeedometer", "CarParticleTrail", "TrailPooling", "TrailRender", "CarShadow", "SpeedWindEffect",
          // mesh denting
          "TVX_Damage", "Damage", "DamageData",
          // panels, presses and car health
          "TVX_DetachablePart", "TVXP_CrashPress", "TVXP_CrashPressMy", "TVXP_Prop", "CarDamageController",
          // cameras
          "CameraMove", "CustomCameraAngle", "CameraDemolishSC", "CameraShaker", "SecondCamCheck", "camReset",
          "CameraRaycast", "CameraRaycast1", "carcamera", "CarCameraScript", "CarFollowCamera",
          "StaticCamera", "CamRotate", "CamRotateSimple", "camrapath", "Lookat", "LookatCam",
          "RotateToCamera",
          // menu, car selection, sound and settings
          "MainMenuManager", "LevelSelectionManager", "LevelLockingCheck", "ModeCard", "CarSelectionManager",
          "filled", "SoundManager", "SettingsController", "fpsDisplay", "fpsDisplay1", "DebuggingScript",
          "LogDebug", "ObjectManager",
          // destructible and force props, orientation keepers
          "DestroyableWall", "DynamicFracture", "BreakGlass", "GlassBreaker", "Cannon",
          "ApplyForceOnCollision", "RagdollEffect", "AddRigidbody", "impact", "impactReciever", "KeepUpright",
          "stable", "KeepItStraight", "RigidRotate", "Partsdata", "DummyCar",
          // garage, paint, shop and store
          "GarageManager", "garageOrbit", "ChangeColor", "StoreScipt", "ShopManager",
          // promotions, achievements, daily and timed rewards, rate-us
          "UnlockAllCarsController", "UnlockAllLevelsController", "RemoveAllAdsController", "Achivements",
          "AchievementsManager", "DailyRewardsRef", "IntegrationTimedRewards", "MobileReward", "RateUsCaller",
          "RateUsHandler", "ReviewManger",
          // remote configuration and the analytics reporters
          "Firebasecall", "AppmetricaAnalytics", "AdjustCustomEvent", "ByteBrewCustom", "AdRevenueReport",
          // the adverts
          "AdsManager", "AdsMediatorManagerQN", "AdMob_InterstitialHandler", "AdMob_RewardedVideoHandler",
          "AdMob_RewardedInderstitialHandler", "AppOpenAdLauncher", "AppOpenAdManager", "BannerHideShow",
          "MrecBannerHandler", "HideRect", "Adscaller_PF", "checkInternet",
          // opponents, traffic and ambient movers
          "AiCarsManager", "TVX_AiCarController", "PedestrianSpawner2", "TrafficCarComponents",
          "AnimalMovement", "HelicopterAI", "PathMove", "BezierCurveCar", "AnimatedCarScript", "MovementAnim",
          // police lights, mirror water and the environment effects
          "PoliceLights", "SirenImage", "SpeedCamRadar", "MirrorReflection", "ReflectionCameraControl",
          "ReflectionCamLimiter", "FrameCount", "AnimationOffset", "ScrollUV", "SideScroller",
          "RoadSideArrows", "funnel", "BeltMove", "TankTyres", "tanktr", "Rotate", "EdgePlaneControl", "Fan",
          "CubemapRotation", "AnimationScript", "DoFlash", "LayerCulling", "canvasScreen"})
        EXPECT_EQ(list.count(built), 0u) << built << " is built and must not say NOT_BUILT()";
}
