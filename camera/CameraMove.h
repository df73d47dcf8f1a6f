#pragma once
// The gameplay camera: follows the driven car from behind and above, swings
// after its heading and height, keeps walls out of the view with a sphere cast,
// springs input view rotations back, and offers the cut, pull, fade, unhooked
// and destruction shots. Other components steer it through its public fields,
// which it reads afresh every frame. Angles in degrees, distances in units.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/tween/Tween.h"

class Camera;
class GameObject;
class LensFlareLayer;
struct Texture;
class Transform;
class TVX_CarController;

class CameraMove : public Behaviour {
public:
    // What the camera follows; empty: the camera idles.
    Ref<Transform> target;
    float DistanceDefault = 9;
    // Elevation above the car's horizontal plane.
    float AngleDefault = 19;
    // Height of the look-at point above the car's origin.
    float UpDefault = 3;
    // Sideways offset of the look-at point (scene value).
    float RightDefault = 0;
    // Lowest pitch the input rotation may reach.
    float minAngle = -22;
    // Per-physics-step blend factors.
    float heightDamping = 0.1f;
    float rotationDamping = 0.13f;
    // Heading and height follow with damping; off: rigidly.
    bool DynamicCam = true;
    bool isFollowPitch = false;
    float minPitchAngle = 0;
    float maxPitchAngle = 0;
    bool isRotation = true;
    bool isRetourAngleNormal = true;
    // After the spring-back, tilt the view pitch to TargetRotation.
    bool defaultrotation = true;
    float TargetRotation = 0.69f;
    // Input view rotation (pitch, yaw, roll) added to the follow rotation.
    Vector3 rotateView{9.01f, -110, 0};
    Ref<Camera> thisCamera;
    Ref<LensFlareLayer> flayerLayer;
    Texture* fadeTexture = nullptr;
    // Rig that carries the camera in the destruction shot.
    Ref<GameObject> CameraParent;
    // 0 follow, 1 near, 2 free.
    int ModeAngle = 0;
    // Bit mask of the layers the obstruction cast tests. The default reaches
    // layer 3 only; scenes set the layers of their walls and buildings.
    int layerMask = 8;
    float radiusCam = 0.6f;
    // Derived: camera offset direction in the car's frame.
    Vector3 backwardUp;
    float currentRotationAngle = 0;
    float currentHeight = 0;
    Vector3 targetPosition;
    Vector3 normalCam;
    // State of the spring-back smoothing.
    Vector3 velocity;
    // Unhooked shot.
    bool isDecroching = false;
    Vector3 decrochePos;
    Vector3 decrocheView;
    Vector3 decrocheDir;
    float distDecroching = 0;
    // Fade overlay phase in radians; the overlay shows while positive.
    float timeFade = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnGUI() override;

    void setRotate(Vector3 rotate);
    void setResetView(bool b);
    void SetAngle(float angleY);
    void ChangeAngleCam(int mode);
    void careerModeCameraSetting();
    // Field of view to 64 over 0.7 s, or back to 60 over 0.4 s.
    void PullEffect(bool pull);
    void SetFade();
    void DecrocheAndGo(Vector3 pos, Vector3 view, Vector3 dir);
    void StopDecroche(bool fade);
    // Final shot of the destroyed player car.
    void OnCarBlast();
    // A random free position around the car (mode 2).
    Vector3 FreePosition();
    // Switches the blasted car's controller off 2 s after the blast.
    Routine DisableCarController(Ref<TVX_CarController> car);

    // The elevation the follow placement used last frame, in degrees.
    float elevation() const { return elevation_; }

private:
    // Heading, height and look-at point taken from `car` at once.
    void InitFollow(Transform* car);
    void FollowPlacement(Transform* car, float followDistance);
    Vector3 FollowDirection() const;
    Camera* Cam();

    bool initialised_ = false;
    float elevation_ = 0;
    Tween pullTween_;
};
