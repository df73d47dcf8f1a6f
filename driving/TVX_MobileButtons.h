#pragma once
// The on-screen control panel: reads the pedals, steering buttons, steering
// wheel and tilt each frame and writes the car's inputs; keeps the layout of
// the steering scheme; owns the nitro stock, gauge, speed kick and camera
// widening.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

class Button;
class Camera;
class GameObject;
class GamePlayManager;
class Image;
class PedalButton;
class SteeringWheel;
class TVX_CarController;
class Text;

class TVX_MobileButtons : public Behaviour {
public:
    // The latest created panel.
    static inline Ref<TVX_MobileButtons> instance;
    // The car that receives the inputs.
    Ref<TVX_CarController> carControllers;
    Ref<PedalButton> gasButton;
    Ref<PedalButton> brakeButton;
    Ref<PedalButton> leftButton;
    Ref<PedalButton> rightButton;
    Ref<PedalButton> handbrakeButton;
    Ref<PedalButton> NOSButton;
    Ref<SteeringWheel> steeringWheel;
    Ref<GameObject> gearButton;
    // Last values read from the buttons.
    float gasInput = 0;
    float brakeInput = 0;
    float leftInput = 0;
    float rightInput = 0;
    float handbrakeInput = 0;
    float steeringWheelInput = 0;
    float gyroInput = 0;
    // Boost passed to the car, always 1..5.
    float NOSInput = 1;
    Vector3 orgBrakeButtonPos;
    // Set: the steering-scheme layout is not maintained.
    bool stopTVX = false;
    // A nitro burn runs (panel side).
    bool useNos = false;
    float boostInput = 0;
    Ref<Image> nosFillImage;
    Ref<GameObject> WatchVidImage;
    Ref<Button> NosButton;
    Ref<Text> NosCountsText;
    Ref<GamePlayManager> GamePlayManager_;
    // A nitro burn runs (read by other components).
    bool UsingNos = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Handler of the level manager's car-changed event.
    void UpdateCar(TVX_CarController* newcar);
    // 0 buttons, 1 tilt, 2 steering wheel; other values are ignored.
    void ChangeController(int index);
    void OnClickNosButton();
    void StartNoS();
    void StopNos();
    // Reward of the nitro video: five more charges.
    void RewardedNos();
    // Refreshes the nitro button from the stock.
    void NosCheck();
    // The button's input, 0 when it is missing.
    float GetInput(PedalButton* button);
    // Called by a player car's controller when it is enabled.
    void GetVehicles();
    // Eases the camera's field of view to val over 1.5 s.
    Routine ChangeCameraFOV(float val, Ref<Camera> camera_);

private:
    // The car nitro acts on: the gameplay manager's driven car, else ours.
    TVX_CarController* ActiveCar() const;
    // The camera nitro widens; `career` tells which field-of-view rule applies.
    Camera* NitroCamera(bool& career) const;
    void MaintainLayout();
    uint64_t carUpdatedListener_ = 0;
};
