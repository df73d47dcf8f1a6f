#pragma once
// Dents a car: turns each accepted contact into a damage amount, reports it to
// the car's health controller, moves the target vertices and wheels and wears
// the detachable parts near the contact. The visible meshes follow the targets
// each frame, at once or eased; the same steps run backwards for a repair.
#include <string>
#include <vector>

#include "damage/DamageData.h"
#include "damage/DeformableMeshes.h"
#include "damage/DeformationMode.h"
#include "damage/DentPass.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

struct AudioClip;
class AudioSource;
struct Collision;
class GameObject;
class Light;
class Mesh;
class MeshFilter;
class TVX_CarController;
class TVX_DetachablePart;
class Transform;
class VehicleController;
struct VehicleWheel;

class TVX_Damage : public Behaviour {
public:
    // Name the damage would be stored under ("" until the car's root name is filled in).
    std::string saveName;
    std::vector<Ref<MeshFilter>> meshFilters;
    // Only counted into the snapshot; lights are never damaged.
    std::vector<Ref<Light>> lights;
    std::vector<Ref<TVX_DetachablePart>> parts;
    // A contact counts only if the other object's layer bit is set.
    int damageFilter = -1;
    // Largest distance a vertex may move from its undamaged place; 0 or less: no limit.
    float maximumDamage = 0.5f;
    bool meshDeformation = true;
    DeformationMode deformationMode = DeformationMode::Fast;
    float deformationRadius = 0.75f;
    // Used divided by 10.
    float deformationMultiplier = 1;
    // Read-only settings.
    float minimumCollisionImpulse = 0.5f;
    float minimumVertDistanceForDamagedMesh = 0.002f;
    // Built at start: pristine vertices, and the targets the visible meshes move toward.
    std::vector<OriginalMeshVerts> originalMeshData;
    std::vector<OriginalMeshVerts> damagedMeshData;
    // Built at start: one entry per wheel of the vehicle controller.
    std::vector<OriginalWheelPos> originalWheelData;
    std::vector<OriginalWheelPos> damagedWheelData;
    // Driver figure shown while the car is driven.
    Ref<GameObject> CarChacter;
    // Smoke funnel of the car, set by the level manager.
    Ref<GameObject> Funnel;
    // AI-driven: no health reports, contact sparks or broken-wheel reports.
    bool IsAi = false;
    DamageData damageData;
    bool repairNow = false;
    bool repaired = true;
    bool deformingNow = false;
    bool deformed = false;
    // Seconds spent on the current eased deformation.
    float deformationTime = 0;
    bool recalculateNormals = false;
    bool recalculateBounds = false;
    bool wheelDamage = true;
    float wheelDamageRadius = 0.75f;
    // Used divided by 50.
    float wheelDamageMultiplier = 1;
    bool wheelDetachment = true;
    bool partDamage = true;
    float partDamageMultiplier = 1;
    // First contact of the latest accepted collision.
    ContactPoint contactPoint;
    Ref<AudioSource> audioSource;
    AudioClip* audioClip = nullptr;
    // Unit vector from the contact point toward the car's position.
    Vector3 collisionDirection;
    // Scratch values of the mesh pass.
    std::vector<Vector3> vertices;
    Vector3 point;
    float distanceToVert = 0;
    float damage = 0;
    // Damage amount of the latest collision after clamping.
    float impulse = 0;
    // The car this component damages, taken from the same object at start.
    Ref<TVX_CarController> ThisCar;
    // How dents and steps are computed: the game takes the indexed pass; the
    // scanning ones are the references it is checked and measured against.
    DentPass dentPass = DentPass::Indexed;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;

    // Back to idle: no repair or deformation running.
    void Reload();
    void DetachAllParts();
    void AttachAllPartsAgain();
    // Removes the stored key saveName + "_DamageData"; Save and Load do nothing.
    void Delete();
    void Save();
    void Load();

    // One frame later: the crash clip and the audio source that plays it.
    Routine genrateAudio();
    // The mesh vertex nearest to a world point, in world space (the first of equals wins).
    Vector3 NearestVertex(Transform* meshTransform, const Mesh& mesh, Vector3 worldPoint);
    // Mesh pass: dents the target vertices around the contact.
    void DamageMesh(float impulse);
    // Wheel pass: pushes wheels out of place; one pushed too far is torn off.
    void DamageWheel(float impulse);
    // Part pass: weakens the detachable parts near the contact.
    void DamagePart(float impulse);
    // Tears a wheel off: a loose physical copy of its model.
    void DetachWheel(VehicleWheel& wheel);
    // Per-frame deformation step.
    void Deform();
    // Per-frame repair step.
    void Repair();

private:
    VehicleController* Vehicle() const;
    Transform* CarTransform();
    OwnedMeshes Owned();

    DeformableMeshes meshes_;
    // Wheels this component tore off: shown again and back on their collider after a repair.
    std::vector<bool> wheelTorn_;
};
