#pragma once
// Loads the player's car, flies the camera past it, builds a breakable wall in
// front of it and fires the car through.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Path.h"

class Animation;
class AudioSource;
class Collider;
class GameObject;
class Lookat;
class Rigidbody;
class Transform;

class Cannon : public Behaviour {
public:
    float forceStrength = 0;
    ::ForceMode ForceMode_ = ::ForceMode::Force;
    Ref<Animation> HitAnim;
    // Fly-by camera rig, moved along the path.
    Ref<Transform> cameraPos;
    Ref<Transform> PlayerPos;
    Ref<Transform> CannonPipe;
    Ref<GameObject> Blastpartical;
    Ref<Lookat> Camera_;
    Ref<AudioSource> CannonReload;
    // Static wall pieces; child 0 of each gives the pose of its breakable copy.
    std::vector<Ref<GameObject>> Walls;
    // Breakable copies built for one shot (at least three entries).
    std::vector<Ref<GameObject>> RigidWalls;
    // Template copied for each breakable wall piece.
    Ref<GameObject> wallPiece;
    float HalfSec = 0.5f;
    bool SingleCall = false;
    Vector3 force;
    Ref<Transform> target;
    std::vector<Ref<Transform>> pathWaypoints;
    // Fly-by duration in seconds.
    float duration = 5;
    PathType pathType = PathType::CatmullRom;
    PathMode pathMode = PathMode::Full3D;

    void OnTriggerEnter(Collider& other) override;
    // DestroyWalls is also called by name, 20 s after a shot.
    bool OnMessage(std::string_view name) override;

    void DestroyWalls();
    Routine setCannon(Ref<Rigidbody> Player);
    void StartCutscene();
    std::vector<Vector3> GetPathPoints();
    void LookAtTarget();
    void OnCutsceneComplete();
    Routine Activecarcam();
};
