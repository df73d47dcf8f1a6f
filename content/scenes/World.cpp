/*
 * Assembles the objects that the play scenes are made of. MakeBlock is the base: ground tiles and
 * crates are blocks dressed by Wear, while MakeDecor makes the same box without a collider. Larger
 * pieces are a parent object with blocks or components under it, and some carry behaviour: the
 * crate stack has a props selector and the play area a listener that can fail the level. Mind the
 * coordinates: blocks, points and ground take world positions, decor takes local ones.
 */
#include "content/scenes/World.h"

#include <memory>

#include "content/cars/CarMeshes.h"
#include "content/scenes/Textures.h"
#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/BoundryTrigger.h"
#include "level/PropsSelector.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace content {
// The size goes into the mesh and the collider, not the transform's scale, so the two must get the
// same value and children are not stretched. Each block gets a Material of its own, which lets
// Wear change one block without touching the others.
GameObject* MakeBlock(const std::string& name, Transform* parent, Vector3 pos, Vector3 size, Color color,
                      int layer, Quaternion rot) {
    auto* go = GameObject::Create(name, parent);
    go->layer = layer;
    go->transform()->SetPositionAndRotation(pos, rot);
    go->AddComponent<BoxCollider>()->size = size;
    go->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(size);
    go->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(name, color)};
    return go;
}

// Unlike MakeBlock, the pose is relative to the parent, so the piece follows a parent that moves
// or turns.
GameObject* MakeDecor(const std::string& name, Transform* parent, Vector3 localPos, Vector3 size, Color color,
                      Quaternion localRot) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPos);
    go->transform()->SetLocalRotation(localRot);
    go->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(size);
    go->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(name, color)};
    return go;
}

void SetLayerRecursively(GameObject* go, int layer) {
    go->layer = layer;
    for (auto* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

GameObject* MakeGround(const std::string& name, Transform* parent, Vector3 centre, int tilesX, int tilesZ,
                       int layer) {
    auto* ground = GameObject::Create(name, parent);
    ground->layer = layer;
    ground->transform()->SetPosition(centre);
    for (int i = 0; i < tilesX; ++i)
        for (int j = 0; j < tilesZ; ++j) {
            // Subtracting half of (tiles - 1) centres the grid: four tiles sit at -150, -50, 50
            // and 150 from the centre. The tiles are 1 thick, so lowering them by 0.5 puts their
            // top face at centre.y.
            Vector3 at(centre.x + 100.0f * (static_cast<float>(i) - (tilesX - 1) * 0.5f), centre.y - 0.5f,
                       centre.z + 100.0f * (static_cast<float>(j) - (tilesZ - 1) * 0.5f));
            // Neighbouring tiles alternate between two shades, like a chessboard.
            Color shade = (i + j) % 2 ? Color(0.32f, 0.36f, 0.3f) : Color(0.29f, 0.33f, 0.27f);
            // At 0.25 pictures a metre one picture spans 4 m, and a 100 m side holds 25 whole
            // ones, so the pattern carries on across tile borders.
            Wear(MakeBlock("GroundTile", ground->transform(), at, Vector3(100, 1, 100), shade, layer),
                 GroundTexture(), {0.25f, 0.25f});
        }
    return ground;
}

Transform* MakePoint(const std::string& name, Transform* parent, Vector3 pos, float yawDegrees) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yawDegrees, 0));
    return go->transform();
}

GameObject* MakeSwitchingProp(const std::string& name, Transform* parent, Vector3 pos, float yawDegrees,
                              float distanceToChange) {
    auto* root = GameObject::Create(name, parent);
    root->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yawDegrees, 0));
    Transform* t = root->transform();
    const Color crate(0.72f, 0.5f, 0.26f);
    // The centres below leave small gaps between these 1 m crates, 5 cm side by side in the bottom
    // row and 1 cm between layers, so the loose ones don't start inside each other. The lowest
    // centres at 0.5 rest the stack on the root's own height.
    constexpr float kSize = 1.0f;
    // Three at the bottom, two above, one on top.
    const Vector3 stack[] = {{-1.05f, 0.5f, 0},  {0, 0.5f, 0},      {1.05f, 0.5f, 0},
                             {-0.52f, 1.51f, 0}, {0.52f, 1.51f, 0}, {0, 2.52f, 0}};
    auto* still = GameObject::Create("AnimationObject", t);
    auto* loose = GameObject::Create("PhysicsObject", t);
    for (const Vector3& at : stack) {
        // MakeBlock wants a world pose, so the local offset goes through the root's transform and
        // the crate takes the root's rotation. The root must therefore be placed before the crates
        // are made.
        Wear(MakeBlock("Crate", still->transform(), t->TransformPoint(at), Vector3(kSize, kSize, kSize),
                       crate, Layers::LooseProps, t->rotation()),
             CrateTexture(), {1, 1}, {0.5f, 0.5f});
        auto* box = MakeBlock("Crate", loose->transform(), t->TransformPoint(at),
                              Vector3(kSize, kSize, kSize), crate, Layers::LooseProps, t->rotation());
        Wear(box, CrateTexture(), {1, 1}, {0.5f, 0.5f});
        // Only the loose crates get a body; the still ones have colliders alone.
        box->AddComponent<Rigidbody>()->mass = 20;
    }
    // Both stacks fill the same space, so the loose one is switched off here and the prop starts
    // with only the still one active.
    loose->SetActive(false);
    auto* selector = root->AddComponent<PropsSelector>();
    selector->distanceToChange = distanceToChange;
    selector->fastCheck = true;
    selector->AnimationObject = still;
    selector->PhysicsObject = loose;
    return root;
}
// The trigger only says that something left the box. Whether the level fails is decided in the
// listener, from the car's own position.
GameObject* MakePlayArea(Transform* parent, Vector3 centre, Vector3 size) {
    auto* go = GameObject::Create("PlayArea", parent);
    go->transform()->SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    auto* boundary = go->AddComponent<BoundryTrigger>();
    // The corners are copied into the listener, so the test keeps the box as built even if the
    // object is moved later. A centre of 0 and a size of 100 give -50 to 50 on that axis, and a
    // car exactly on the edge counts as inside.
    const Vector3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
    // Any of the car's colliders leaving (a panel flying off) says nothing: the car itself must be out.
    boundary->OnBoundaryExit.AddListener([lo, hi] {
        auto* car = ActivePlayerCar();
        if (!car) return;
        const Vector3 p = car->transform()->position();
        const bool inside =
            p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
        // A level already completed can't be failed by driving on over the edge, and without a
        // UiManager the exit is ignored.
        if (auto* ui = UiManager::instance.get(); ui && !inside && !ui->isLevelComplete)
            ui->LevelFail(FailReason::OutOfBounds);
    });
    return go;
}

RectTransform* MakeWorldCanvas(const char* name, Transform* parent, Vector2 size, float height, float scale) {
    auto* go = GameObject::Create(name, parent);
    go->layer = Layers::UI;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // 3 cm a canvas pixel: a banner reads from the edge of its range.
    canvas->worldUnitsPerPixel = 0.03f;
    auto* rt = go->AddComponent<RectTransform>();
    rt->pivot = Vector2(0.5f, 1.0f);
    // The size is in canvas pixels: 400 wide is 12 m at 0.03 a pixel, before `scale` is applied.
    rt->sizeDelta = size;
    rt->anchoredPosition = Vector2(0, height);
    // The same height goes into the anchored position above and the transform here; change both
    // together.
    go->transform()->SetLocalPosition(Vector3(0, height, 0));
    go->transform()->SetLocalScale(Vector3(scale, scale, scale));
    return rt;
}
}  // namespace content
