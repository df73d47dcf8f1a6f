#pragma once
// The game's side of the package's chase camera: the blast move when the
// player's car explodes.
#include "platform/Component.h"

class GameObject;
class Transform;
class VehicleCamera;

class TVX_ChaseCamera : public Behaviour {
public:
    Ref<VehicleCamera> camera;
    // Pivot used by the blast move.
    Ref<GameObject> CameraParent;

    void OnCarBlast();
    // After a blast the drifting camera keeps turning to the burnt car.
    void LateUpdate() override;

private:
    Ref<Transform> blastFocus_;
};
