#pragma once
// The prop copy of the car deformation: same settings and steps (meshes and
// parts only), but a contact dents the first mesh exactly at the raycast hit
// point, with its own radius and strength.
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
class TVX_DetachablePart;
class Transform;

class Damage : public Behaviour {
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
    // Scene values: dent radius and strength at the hit point.
    float Radius_ = 0;
    float stregnth_ = 0;
    // How dents and steps are computed, as on the cars.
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
    void DamagePart(float impulse);
    void Deform();
    void Repair();
    // Pushes the first mesh's vertices within Radius_ of the hit point inwards.
    void DeformAtPoint(Vector3 hitPoint);

private:
    OwnedMeshes Owned();

    DeformableMeshes meshes_;
};
