// By the open world's first start point: a parked police car with its light
// bar flashing and a marker over it, and a speed camera that flashes the
// screen and lights the HUD radar as the player passes.
#include <memory>

#include "content/cars/CarMeshes.h"
#include "content/scenes/Common.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/Textures.h"
#include "content/scenes/World.h"
#include "content/scenes/WorldLife.h"
#include "core/LayerTable.h"
#include "driving/PlayerCarZone.h"
#include "driving/PoliceLights.h"
#include "driving/SirenImage.h"
#include "driving/SpeedCamRadar.h"
#include "effects/DoFlash.h"
#include "effects/canvasScreen.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"

namespace content {
namespace {
// A glowing lamp with a point light of its colour, off until the bar switches it.
GameObject* Lamp(const char* name, Transform* bar, float x, Color c) {
    auto* lamp = GameObject::Create(name, bar);
    // The offset is local to the bar, so the lamp follows the bar and the car when they are moved
    // or turned.
    lamp->transform()->SetLocalPosition({x, 0, 0});
    MakeDecor("Glow", lamp->transform(), {}, {0.5f, 0.22f, 0.35f}, c);
    auto* light = GameObject::Create("Light", lamp->transform());
    light->transform()->SetLocalPosition({0, 0.4f, 0});
    auto* l = light->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = c;
    l->intensity = 3;
    l->range = 9;
    // The glow and the point light are both children of the lamp, so this one switch turns them on
    // and off together.
    lamp->SetActive(false);
    return lamp;
}

// A zone the player passes through, calling `enter` and `exit`.
template <class Enter, class Exit>
void Zone(const char* name, Transform* parent, Vector3 at, Vector3 size, Enter enter, Exit exit) {
    // Makes a trigger box and hands both callbacks to its PlayerCarZone. The position is set in
    // world space after parenting, so callers give world coordinates whatever the parent's place.
    // The listeners stay with the zone, so what they capture must cope with its target being
    // destroyed.
    auto* go = GameObject::Create(name, parent);
    go->layer = Layers::Default;
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    auto* zone = go->AddComponent<PlayerCarZone>();
    zone->onEnter.AddListener(enter);
    zone->onExit.AddListener(exit);
}
}  // namespace

// Works in two places at once: the props go under the world, while the icons go on a canvas of
// their own. The two zones at the end join them, switching HUD objects as the player enters and
// leaves.
void BuildRoadside(PlayScene&, Transform* world) {
    auto* roadside = GameObject::Create("Roadside", world);
    Transform* r = roadside->transform();
    auto* hud = MakeCanvas("RoadsideHud");
    hud->GetComponent<Canvas>()->sortingOrder = 5;
    Transform* h = hud->transform();

    // The police car, parked on the verge facing the oncoming player.
    auto* police = GameObject::Create("PoliceCar", r);
    police->transform()->SetPositionAndRotation({7, 0, -62}, Quaternion::Euler(0, 180, 0));
    Transform* p = police->transform();
    const Vector3 size(1.85f, 1.45f, 4.5f);
    auto* box = police->AddComponent<BoxCollider>();
    // The box is raised by the same 0.2 as the body: its centre is at 0.2 + 0.725 = 0.925, so it
    // spans 0.2 to 1.65 and leaves the gap under the car open.
    box->center = {0, 0.2f + size.y * 0.5f, 0};
    box->size = size;
    auto* body = GameObject::Create("Body", p);
    body->transform()->SetLocalPosition({0, 0.2f, 0});
    body->AddComponent<MeshFilter>()->mesh = MakeCarBodyMesh(size, 0.25f);
    body->AddComponent<MeshRenderer>()->materials = {
        std::make_shared<Material>("PolicePaint", Color(0.93f, 0.94f, 0.96f))};
    // Slightly wider than the body, 1.9 against 1.85, so the stripe's sides stand clear of the
    // paint and don't flicker against it.
    MakeDecor("Stripe", p, {0, 0.75f, 0}, {1.9f, 0.25f, 3.6f}, Color(0.1f, 0.2f, 0.6f));
    // One mesh serves all four wheels. Its radius of 0.34 is also their height below, which rests
    // them on the ground; change the two together.
    auto wheel = MakeWheelMesh(0.34f, 0.22f);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.45f, 1.45f}) {
            auto* w = GameObject::Create("Wheel", p);
            w->transform()->SetLocalPosition({x, 0.34f, z});
            w->AddComponent<MeshFilter>()->mesh = wheel;
            w->AddComponent<MeshRenderer>()->materials = {
                std::make_shared<Material>("Tyre", Color(0.08f, 0.08f, 0.08f))};
        }
    auto* bar = GameObject::Create("LightBar", p);
    bar->transform()->SetLocalPosition({0, 1.78f, -0.2f});
    MakeDecor("Base", bar->transform(), {0, -0.12f, 0}, {1.4f, 0.08f, 0.4f}, Color(0.15f, 0.15f, 0.17f));
    auto* lights = police->AddComponent<PoliceLights>();
    // Both lamps start off, and PoliceLights gets them as its two lights to switch.
    lights->light1 = Lamp("light1", bar->transform(), -0.4f, Color(1, 0.1f, 0.08f));
    lights->light2 = Lamp("light2", bar->transform(), 0.4f, Color(0.15f, 0.35f, 1));
    lights->IsGameplay = true;
    // An empty point above the light bar for the screen marker to follow; without it the marker
    // would aim at the car's origin on the ground.
    auto* top = GameObject::Create("MarkerPoint", p);
    top->transform()->SetLocalPosition({0, 3.2f, 0});

    // Over it on screen, a marker; on the HUD, the siren while the player is near.
    auto* marker = MakeImage("PoliceMarker", h, {0, 0, 56, 56}, Color::white());
    marker->sprite = IconSprite("PoliceMarker", Color(0.15f, 0.35f, 1), Color(1, 1, 1));
    marker->raycastTarget = false;
    marker->gameObject()->AddComponent<canvasScreen>()->target = top->transform();
    auto* sirenIcon = MakeImage("SirenIcon", h, {820, 280, 100, 100}, Color::white());
    sirenIcon->sprite = IconSprite("Siren", Color(1, 1, 1), Color(0.2f, 0.2f, 0.2f));
    sirenIcon->raycastTarget = false;
    auto* siren = sirenIcon->gameObject()->AddComponent<SirenImage>();
    siren->sirenImage = sirenIcon;
    siren->red = {235, 40, 30, 255};
    siren->blue = {40, 90, 240, 255};
    // Starts hidden, since the zone reports only entering and leaving.
    sirenIcon->gameObject()->SetActive(false);
    Ref<GameObject> sirenRef(sirenIcon->gameObject());
    // The zone is 40 deep around the car, so it runs from z = -82 to -42, and 24 wide from x = -8
    // to 16, which takes in the road as well as the verge.
    Zone(
        "PoliceZone", r, {4, 2, -62}, {24, 6, 40},
        [sirenRef] {
            if (auto* g = sirenRef.get()) g->SetActive(true);
        },
        [sirenRef] {
            if (auto* g = sirenRef.get()) g->SetActive(false);
        });

    // The speed camera on its pole across the road, and the HUD radar it lights.
    auto* cam = GameObject::Create("SpeedCamera", r);
    cam->transform()->SetPositionAndRotation({-7, 0, -40}, Quaternion::Euler(0, 180, 0));
    // The pole's numbers repeat the camera's world position, whereas the housing and the lens are
    // given as offsets from it. Moving the camera means changing the pole here and the zone below
    // as well.
    MakeBlock("Pole", cam->transform(), {-7, 2.5f, -40}, {0.25f, 5, 0.25f}, Color(0.55f, 0.56f, 0.58f),
              Layers::Default);
    MakeDecor("Housing", cam->transform(), {0, 5, 0}, {0.7f, 0.6f, 1.1f}, Color(0.95f, 0.8f, 0.1f));
    // The camera is turned by 180 degrees, so an offset of +0.56 puts the lens at z = -40.56, on
    // the side the player comes from.
    MakeDecor("Lens", cam->transform(), {0, 5, 0.56f}, {0.35f, 0.35f, 0.05f}, Color(0.05f, 0.05f, 0.08f));
    auto* radarIcon = MakeImage("RadarIcon", h, {1000, 280, 100, 100}, Color::white());
    radarIcon->raycastTarget = false;
    auto* radar = radarIcon->gameObject()->AddComponent<SpeedCamRadar>();
    // The order matters: the zone asks for sprite 1 on entering and 0 on leaving, and the icon
    // starts with 0.
    radar->sprites = {IconSprite("RadarIdle", Color(0.3f, 0.32f, 0.35f), Color(0.8f, 0.8f, 0.8f)),
                      IconSprite("RadarFlash", Color(0.95f, 0.15f, 0.1f), Color(1, 1, 1))};
    radar->sprite = radarIcon;
    radarIcon->sprite = radar->sprites[0];
    // White with zero alpha, so the full-screen image shows nothing until the flash changes it.
    auto* flashImg = MakeImage("Flash", h, {0, 0, kCanvasWidth, kCanvasHeight}, Color(1, 1, 1, 0));
    flashImg->raycastTarget = false;
    // Off until it flashes (switching it on starts a flash); the scene knows it as the flash.
    flashImg->gameObject()->SetActive(false);
    // Added after the object is switched off, because a DoFlash on an active object would start a
    // flash while the scene is being built.
    auto* flash = flashImg->gameObject()->AddComponent<DoFlash>();
    flash->img = flashImg;
    // Set by hand as a single shared pointer, so building the roadside again points it at the
    // newer flash.
    DoFlash::Instance = flash;
    Ref<SpeedCamRadar> radarRef(radar);
    Ref<DoFlash> flashRef(flash);
    // Only 8 deep, from z = -44 to -36, so it covers the road beside the pole. It overlaps the
    // police zone between -44 and -42, where the siren and the radar are lit together.
    Zone(
        "SpeedCameraZone", r, {0, 2, -40}, {14, 6, 8},
        [radarRef, flashRef] {
            if (auto* rd = radarRef.get()) rd->changeSprite(1);
            // The flash is started once on entering and leaving does not touch it, so the second
            // listener needs only the radar.
            if (auto* f = flashRef.get()) f->doFlash({});
        },
        [radarRef] {
            if (auto* rd = radarRef.get()) rd->changeSprite(0);
        });
}
}  // namespace content
