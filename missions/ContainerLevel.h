#pragma once
// One container level: its content, prize car, cut-scene, countdown and the
// path along which progress is measured.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;
class Text;
class Transform;
class UiManager;

class ContainerLevel : public Behaviour {
public:
    Ref<GameObject> LevelContent;
    Ref<Transform> RewardedCar;
    int RewardedCarIndex = 0;
    Ref<GameObject> CutSceneCamera;
    float ChallengeTime = 0;
    std::vector<Ref<Transform>> controlPoints;
    Ref<Text> LevelNumber;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void LevelContentStatus(bool status);
    void DeactiveCutScene(float delay);
    void OnBoundaryExit();
    void DisableLevel();
    void UnlockCar();
    void StartCalculatePath();
    float CalculateTotalPathLength();
    float CalculateRemainingDistance(Vector3 currentPosition);
    bool IsPointBetweenSegments(Vector3 point, Vector3 segmentStart, Vector3 segmentEnd);

private:
    bool cutScenePlayed = false;
    bool ignoreTrigger = false;
    float totalPathLength = 0;
    float remainingDistance = 0;
    float fillAmount = 0;
    bool startCalculatePath = false;
    Ref<Transform> Player;
    Ref<::UiManager> UiManager;

    Routine EndCutSceneRoutine(float delay);
    // The driving controls off and the car's pedals let go.
    void TakeControls();
};
