#pragma once
// The player on foot in the open world: walks and turns with the on-foot
// pedals (finger, keyboard or script presses them), keeps to the ground, and
// is only there while tagged "Player" (in a car it is tagged "Untagged").
#include "platform/Component.h"

class GameObject;
class PedalButton;

class HumanCharacter : public Behaviour {
public:
    Ref<PedalButton> forwardButton;
    Ref<PedalButton> backButton;
    Ref<PedalButton> leftButton;
    Ref<PedalButton> rightButton;
    // The figure, hidden while the player drives.
    Ref<GameObject> body;
    float walkSpeed = 4;    // m/s
    float turnSpeed = 140;  // degrees per second
    // Layers it walks on; 0: the Ground and Road layers.
    int groundMask = 0;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    bool onFoot() const;

private:
    void SnapToGround();
};
