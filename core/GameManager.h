#pragma once
// The manager that outlives scene loads: scene names, the level reward table,
// the open-world return pose and the remotely configured switches.
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;

class GameManager : public Behaviour {
public:
    static inline Ref<GameManager> instance;
    static inline std::string Gameplay = "Gameplay";
    static inline std::string Menu = "Menu";
    static inline std::string Arena = "Arena";
    static inline float reminderInterval = 90;
    static inline bool AutoAcceptMission = false;
    static inline bool RespawnWithoutFail = true;
    static inline bool TestArenaMode = true;
    static inline bool MissionReminder = true;
    static inline float UnlockMode = 0;
    static inline float RateUsTime = 0;
    static void ResetStatics();

    std::vector<LevelData> levelsData;
    Vector3 OpenworldPlayerPos;
    Vector3 OpenworldPlayerRot;
    int OpenWorldPlayerCarindex = 0;
    // The pose above was saved in this run (a mission taken in the open world).
    bool OpenworldPoseSaved = false;
    Ref<GameObject> AdLoading;
    bool openworldcheck = false;
    bool LowMemoryDevice = false;

    void Awake() override;
    void Start() override;

    void SetQualityForLowEndDevices();
    void LoadScene(const std::string& SceneName);
    // Fills levelsData in order: element n (from 1) pays 5000 n coins and 5 n gems.
    void CreateLevelsData();
    // Developer aid: owns cars 0 to 19.
    void unlockallcars();
};
