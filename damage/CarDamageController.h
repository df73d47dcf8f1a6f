#pragma once
// The health of the player's car: adds up the damage reports, shows health on
// the HUD, smokes at fixed thresholds, reacts to lost wheels, blows the car up
// (camera pull-back, then the level failure or, in the arena, a new car) and
// offers the repair a rewarded video buys.
#include <string_view>
#include <vector>

#include "platform/Component.h"

class GameObject;
class TVX_CarController;

class CarDamageController : public Behaviour {
public:
    // Light smoke (damage 100 up to 150), heavy smoke (150 and more).
    Ref<GameObject> smokeFx;
    Ref<GameObject> smoke2Fx;
    Ref<GameObject> explodeFx;
    // Nitro flame.
    Ref<GameObject> nosFx;
    // Blast used when a trigger has already pulled the camera back.
    Ref<GameObject> blast;
    Ref<GameObject> Wind;
    // 0 until the first wheel is torn off, then 1.
    int brokenWheelCount = 0;
    float totalDamage = 0;
    // Intact-car pieces hidden when the wreck shows.
    std::vector<Ref<GameObject>> ActiveCarparts;
    // Wreck shown on explosion; optional.
    Ref<GameObject> DestroyedCar;
    // Shown health, 0..100.
    float healthPercentage = 100;
    // The damage explosion has fired.
    bool isSingleCall = false;
    // Set by a trigger that has already pulled the camera back.
    bool CameraFarCheck = false;
    // A camera pull-back has started (here or by the gameplay camera).
    bool cameraIsFar = false;
    // State of the camera pull-back routine camerafinalpos.
    float elapsedTime = 0;
    float currentDis = 0;
    float targetDis = 0;
    float currentHeight = 0;
    float targetHeight = 0;
    float duration = 0;
    // ExplodeCar has run: a car blows up once, however many callers ask.
    bool exploded = false;

    void OnEnable() override;

    // Adds damage (0 refreshes the HUD).
    void DamageCar(float _damage);
    // Repair button and health colour from totalDamage.
    void CheckDamage();
    void UpdateHealthUI();
    // max(0, 100 - totalDamage / 2).
    float CalculateHealthPercentage();
    void WheelBroken();
    // `from` is the caller's label; it has no effect.
    void ExplodeCar(std::string_view from, float CameraDuration);
    // After the repair video: health and mesh back, wheel count and explosion flag kept.
    void Repair();
    // Shows or hides the nitro flame.
    void NosStatus(bool Status);
    // Starts CameraFarEffect.
    void farEffect(float dur);
    void CameraFarwrapper(float dur);

    // The wreck falls on its own after 0.7 s.
    Routine Destroycarphysics();
    // The level fails 3 s later unless completed meanwhile.
    Routine FailDelay();
    // Arena: a new car 3 s later.
    Routine ResetCar();
    // Only dur is used.
    Routine CameraFarEffect(float dur, float distance, float up, bool JustCamFar);
    Routine camPosFar(float dur);
    Routine camerafinalpos(float dur);

private:
    // The car this controller belongs to (its parent), else the driven car.
    TVX_CarController* Car() const;
    void ShowRepairButton(bool show);
};
