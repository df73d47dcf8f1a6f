/*
 * Turns the open-world mission layout into scene objects and wires them to the scripts that run
 * them. BuildMissionPoints loads the layout, places a portal for each point and a chain of gates
 * for each race, and adds the races to the LevelManager's list. BuildMissionUi makes the offer
 * panel, the reminder and the advert cover on the gameplay canvas and stores them in the
 * UiManager, whose operations the offers' buttons call. Both sides take names and colours from
 * kLooks, so a portal and its offer match. Races, gates and pop-up panels are left inactive when
 * built.
 */
#include "content/scenes/MissionPoints.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/OpenWorldMissions.h"
#include "content/scenes/Common.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/CheckPointLevel.h"
#include "missions/CheckPointTrigger.h"
#include "missions/LineRender.h"
#include "missions/MissionReminder.h"
#include "missions/MissionTrigger.h"
#include "missions/MissionTriggerPanel.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/UI.h"
#include "platform/UiNavigation.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Collider.h"

namespace content {
namespace {
// The offer each point stands for: its name on the banner and its colour.
struct Look {
    MissionType mission;
    const char* banner;
    Color color;
};
// The first row doubles as the fallback in LookOf, so putting another row in front changes the
// look of a mission type that has none, such as Collectable.
const Look kLooks[] = {
    {MissionType::Demolish, "DEMOLISH", Color(0.92f, 0.26f, 0.2f)},
    {MissionType::Challenege, "CHALLENGE", Color(1.0f, 0.76f, 0.12f)},
    {MissionType::Parking, "PARKING", Color(0.6f, 0.6f, 0.65f)},
    {MissionType::CheckPoint, "CHECKPOINT RACE", Color(0.22f, 0.85f, 0.36f)},
    {MissionType::City, "CITY DRIVE", Color(0.25f, 0.56f, 1.0f)},
    {MissionType::Arena, "ARENA", Color(0.72f, 0.32f, 0.96f)},
    {MissionType::Hunting, "HUNTING", Color(0.1f, 0.85f, 0.8f)},
};
const Look& LookOf(MissionType m) {
    for (const Look& l : kLooks)
        if (l.mission == m) return l;
    // Collectable ends up here from BuildOfferPanel and gets the Demolish stripe and title; the
    // panel then replaces the title and keeps the stripe.
    return kLooks[0];
}
bannerdata BannerOf(MissionType m) {
    const Look& l = LookOf(m);
    // The sprite names come from the mission's key and not from the banner text, so rewording a
    // banner does not change which artwork it asks for.
    const std::string key = MissionName(m);
    return {l.banner, Sprite::Named("icon_" + key), Sprite::Named("banner_" + key, {520, 170}), l.color};
}

// The point's trigger: a car or a walker standing in the portal's ring.
constexpr float kPortalRadius = 4.2f;
constexpr float kBannerAnchorHeight = 1.0f;
constexpr float kBannerStartHeight = 7;
constexpr float kBannerStartScale = 0.6f;
const Color kPanel(0.05f, 0.06f, 0.08f, 0.98f);
const Color kGold(1.0f, 0.8f, 0.15f);
const Color kGem(0.3f, 0.85f, 1.0f);

// The alpha is replaced, not multiplied, so the result has exactly `a` whatever the colour had
// before.
Color Faded(Color c, float a) { return Color(c.r, c.g, c.b, a); }

// A flat-topped ring (an open cylinder when thin and tall), its floor at y = 0.
std::shared_ptr<Mesh> RingMesh(float inner, float outer, float height, int segments = 48) {
    std::vector<Vector3> v;
    std::vector<int> tri;
    auto rim = [&](float r, float y) {
        // The index of this rim's first vertex, which band needs to address its points.
        const int base = static_cast<int>(v.size());
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            v.emplace_back(std::cos(a) * r, y, std::sin(a) * r);
        }
        return base;
    };
    // Each face has its own vertices, so its normals stay flat.
    auto band = [&](int a, int b) {
        // Joins two rims with two triangles per segment, so both need the same number of points in
        // the same order. The modulo closes the circle: with 48 segments, i = 47 pairs with n = 0.
        for (int i = 0; i < segments; ++i) {
            const int n = (i + 1) % segments;
            tri.insert(tri.end(), {a + i, b + i, a + n, a + n, b + i, b + n});
        }
    };
    // The order of the two rims sets the winding: the bottom passes outer before inner, the
    // reverse of the top, so the two face opposite ways. C++ does not fix which rim is appended
    // first, but each call returns its own base, so the triangles come out the same. With 48
    // segments the four bands make 8 * 48 = 384 vertices and 4 * 48 * 6 = 1152 indices.
    band(rim(inner, height), rim(outer, height));  // top
    band(rim(outer, 0), rim(inner, 0));            // bottom
    band(rim(outer, height), rim(outer, 0));       // outside
    band(rim(inner, 0), rim(inner, height));       // inside
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Ring";
    // Sized from v before the next line moves the vertices out of it; afterwards v.size() could
    // not be relied on.
    mesh->SetColors(std::vector<Color>(v.size(), Color::white()));
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(tri));
    // Normals and bounds are worked out from the vertices and triangles, so both must be set by
    // now.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* Shape(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, Color color,
                  Vector3 local = Vector3::zero()) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    // Each shape gets a Material of its own, so recolouring one leaves the others as they are.
    go->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(name, color)};
    return go;
}

// Sparks rising in a ring of `radius` round the object's up axis.
ParticleSystem* SparkRing(const char* name, Transform* parent, float radius, Color color) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(Vector3(0, 0.1f, 0));
    // Points the object's forward axis up. Forward serves as the second direction because up
    // cannot be both the aim and its own reference.
    go->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::up(), Vector3::forward()));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->ringRadius = radius;
    ps->coneAngle = 6;
    ps->startSpeed = 1.4f;
    ps->startLifetime = 1.6f;
    ps->startSize = 0.28f;
    ps->emissionRate = 36;
    // At 36 sparks a second living 1.6 s, about 58 are alive at once, so the cap of 80 does not
    // cut the stream.
    ps->maxParticles = 80;
    ps->startColor = MinMaxGradient::Single(color);
    return ps;
}

// Makes the portal and the banner first, because the trigger, the guide line and the map marker
// sit on the root and are given pointers to those parts. Unlike a gate, a finished point is left
// active.
void BuildPoint(const MissionPointLayout& p, Transform* parent) {
    const Look& look = LookOf(p.mission);
    const std::string name = MissionName(p.mission);
    auto* root = GameObject::Create("MissionPoint" + name, parent);
    // The layout is a flat map: its y becomes the world's z.
    root->transform()->SetPosition(Vector3(p.at.x, 0, p.at.y));
    auto* zone = root->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->center = Vector3(0, 2, 0);
    // A square box, 8.4 on a side and reaching from the ground to 4 up. Its corners lie about 5.9
    // from the centre, so they stick out beyond the round portal of 4.2.
    zone->size = Vector3(kPortalRadius * 2, 4, kPortalRadius * 2);

    // The portal: a glowing ring on the ground, its floor and a faint wall of light.
    auto* portal = GameObject::Create("Portal", root->transform());
    Shape("PortalRing", portal->transform(), RingMesh(kPortalRadius - 0.6f, kPortalRadius, 0.12f),
          look.color);
    // Ends at 3.6, where the ring begins, and stays lower than it (0.03 against 0.12). The tiny
    // inner radius keeps the inside wall from collapsing into triangles without area, as it would
    // at 0.
    Shape("PortalFloor", portal->transform(), RingMesh(0.05f, kPortalRadius - 0.6f, 0.03f),
          Faded(look.color, 0.35f));
    Shape("PortalGlow", portal->transform(), RingMesh(kPortalRadius - 0.03f, kPortalRadius, 2.4f),
          Faded(look.color, 0.18f));
    ParticleSystem* sparks = SparkRing("PortalSparks", portal->transform(), kPortalRadius - 0.3f, look.color);

    // The banner, floating over the portal and turned the way the player looks.
    auto* anchor = GameObject::Create("BannerAnchor", root->transform());
    anchor->transform()->SetLocalPosition(Vector3(0, kBannerAnchorHeight, 0));
    RectTransform* banner =
        MakeWorldCanvas("Banner", anchor->transform(), {520, 170}, kBannerStartHeight, kBannerStartScale);
    Transform* b = banner->transform();
    Image* bg = MakeImage("BannerBg", b, {0, 0, 520, 170}, Faded(look.color, 0.92f));
    // The emblem: the offer's initial on a darker patch.
    Image* icon = MakeImage("BannerIcon", b, {20, 25, 120, 120},
                            Color(look.color.r * 0.45f, look.color.g * 0.45f, look.color.b * 0.45f, 0.95f));
    // The letter alone does not tell offers apart: CHALLENGE, CHECKPOINT RACE and CITY DRIVE all
    // give C, so the colour and the name have to.
    MakeText("Initial", icon->transform(), {0, 0, 120, 120}, std::string(1, look.banner[0]), 84);
    Text* title = MakeText("BannerName", b, {150, 0, 360, 170}, look.banner, 58);
    // Centred on the 520 wide banner (230 + 60 / 2 = 260) and starting at y = 170, right at the
    // edge of its height.
    Image* tip = MakeImage("StartPoint", b, {230, 170, 60, 24}, Faded(look.color, 0.92f));

    auto* trigger = root->AddComponent<MissionTrigger>();
    trigger->Mission = p.mission;
    trigger->portal = portal;
    trigger->POrtalActiveRange = p.range;
    trigger->ItemEnableDis = p.markerRange;
    trigger->CanvasTransform = banner;
    // Has to equal the scale the canvas was made with, hence the shared constant.
    trigger->CurrentScale = kBannerStartScale;
    trigger->BannerNameText = title;
    trigger->BannerImage = icon;
    trigger->BannerBgImage = bg;
    trigger->startPointImage = tip;
    // The trigger is handed the banner data of all seven offers, not just the one for its own
    // mission.
    trigger->parkingData = BannerOf(MissionType::Parking);
    trigger->demolishData = BannerOf(MissionType::Demolish);
    trigger->careerdata = BannerOf(MissionType::Challenege);
    trigger->CheckPointsData = BannerOf(MissionType::CheckPoint);
    trigger->CityData = BannerOf(MissionType::City);
    trigger->ArenaData = BannerOf(MissionType::Arena);
    trigger->HuntingData = BannerOf(MissionType::Hunting);
    trigger->roundportal = sparks;
    icon->sprite = BannerOf(p.mission).icone;

    // The guide line from the banner down into the portal.
    auto* line = root->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->startWidth = 0.14f;
    line->endWidth = 0.06f;
    trigger->LineRender_ = line;
    // Gets the two transforms and not fixed positions, so the line's ends can be read again when
    // the banner moves.
    auto* keeper = root->AddComponent<LineRender>();
    keeper->start = b;
    keeper->end = portal->transform();
    keeper->lineRenderer = line;

    auto* marker = root->AddComponent<MinimapMarker>();
    marker->size = Vector3(30, 0, 30);
    marker->order = 5;
    marker->rotateWithObject = false;
    marker->color = look.color;
    marker->sprite = Sprite::Named("marker_" + name);
    trigger->MapMarker = marker;
}

// Width runs along the gate's local x and the way through along its local z, both turned by the
// layout's yaw. The gate is returned inactive, with its trigger already linked to the race.
GameObject* BuildGate(const GateLayout& g, int index, CheckPointLevel* race, Transform* parent, Color color) {
    auto* gate = GameObject::Create("Gate" + std::to_string(index + 1), parent);
    const Quaternion facing = Quaternion::Euler(0, g.yaw, 0);
    gate->transform()->SetPositionAndRotation(Vector3(g.at.x, 0, g.at.y), facing);
    Transform* t = gate->transform();
    auto* zone = gate->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->center = Vector3(0, 3, 0);
    zone->size = Vector3(g.width, 6, 3);
    // Sets the posts just outside the opening. For a width of 10, half is 5.4, so a 0.6 thick post
    // spans 5.1 to 5.7 and leaves the trigger zone, which ends at 5, free.
    const float half = g.width * 0.5f + 0.4f;
    for (float side : {-1.0f, 1.0f})
        MakeBlock("GatePost", t, t->TransformPoint(Vector3(side * half, 2.6f, 0)), Vector3(0.6f, 5.2f, 0.6f),
                  color, Layers::Default, facing);
    // Rests on the posts and ends flush with them: they reach 5.2 high, and the bar spans 5.2 to
    // 5.8. For a width of 10 it is 11.4 long, so it too ends at 5.7 on either side. The position
    // is converted to world space, and the facing is passed separately.
    auto* bar = MakeBlock("GateBar", t, t->TransformPoint(Vector3(0, 5.5f, 0)),
                          Vector3(g.width + 1.4f, 0.6f, 0.6f), color, Layers::Default, facing);
    // The overhead bar is for show, so its box goes, while the posts are left as MakeBlock made
    // them.
    Object::DestroyImmediate(bar->GetComponent<BoxCollider>());
    // A line across the road at the gate's foot.
    auto* line = gate->AddComponent<LineRenderer>();
    // The points below are relative to the gate, so they turn and move with it; read as world
    // positions they would lie around the world's origin.
    line->useWorldSpace = false;
    line->SetPositions({Vector3(-g.width * 0.5f, 0.05f, 0), Vector3(g.width * 0.5f, 0.05f, 0)});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Color(1, 1, 1, 0.8f);

    // The distance read-out, high over the road far off and sinking into the
    // gate as the car comes (kept below the chase camera, so the HUD's top row
    // does not hide it).
    auto* anchor = GameObject::Create("ReadoutAnchor", t);
    anchor->transform()->SetLocalPosition(Vector3(0, 0.6f, 0));
    RectTransform* readout = MakeWorldCanvas("Readout", anchor->transform(), {420, 230}, 3.9374f, 0.6f);
    Transform* r = readout->transform();
    MakeImage("ReadoutBg", r, {0, 0, 420, 230}, Color(0.05f, 0.06f, 0.08f, 0.8f));
    MakeImage("ReadoutStripe", r, {0, 0, 420, 14}, color);
    Text* distance = MakeText("Distance", r, {0, 10, 420, 160}, "0", 130);
    MakeText("Unit", r, {0, 165, 420, 55}, "METRES", 40);

    auto* trigger = gate->AddComponent<CheckPointTrigger>();
    // Counts from 0, while the object's name counts from 1: index 0 is Gate1.
    trigger->Index = index;
    trigger->Level = race;
    // Gates share one fixed range, whereas a mission point takes its range from the layout.
    trigger->POrtalActiveRange = 60;
    trigger->CanvasTransform = readout;
    trigger->DistanceText = distance;
    trigger->LineRender_ = line;
    gate->SetActive(false);
    return gate;
}

// Needs at least one gate in the layout, because the finish is read with gates.back(). The number
// counts from 0 and picks both the name and the colour.
void BuildRace(const RaceLayout& layout, int number, LevelManager* lm, Transform* parent) {
    const Color kGate[] = {Color(1.0f, 0.55f, 0.1f), Color(0.2f, 0.75f, 1.0f), Color(0.95f, 0.25f, 0.6f)};
    // The colours repeat after three races: number 4 gives 4 % 3 = 1, the blue one.
    const Color color = kGate[number % 3];
    auto* root = GameObject::Create("CheckPointRace" + std::to_string(number + 1), parent);
    auto* race = root->AddComponent<CheckPointLevel>();
    race->RewardCoins = layout.coins;
    race->RewardGems = layout.gems;
    race->SpawnPoint = MakePoint("SpawnPoint", root->transform(), Vector3(layout.spawn.x, 0, layout.spawn.y),
                                 layout.spawnYaw);
    // Gates are added in layout order, so a trigger's Index is also its place in race->Triggers,
    // and the last one is the finish.
    for (size_t i = 0; i < layout.gates.size(); ++i)
        race->Triggers.push_back(
            BuildGate(layout.gates[i], static_cast<int>(i), race, root->transform(), color)
                ->GetComponent<CheckPointTrigger>());
    // Confetti over the finish gate.
    const GateLayout& last = layout.gates.back();
    auto* confetti = GameObject::Create("Confetti", root->transform());
    // The height of 6.2 clears the top of the gate's bar at 5.8.
    confetti->transform()->SetPositionAndRotation(
        Vector3(last.at.x, 6.2f, last.at.y), Quaternion::LookRotation(Vector3::up(), Vector3::forward()));
    auto* burst = confetti->AddComponent<ParticleSystem>();
    burst->coneAngle = 40;
    burst->startSpeed = 9;
    burst->gravityModifier = 0.7f;
    burst->startLifetime = 2.5f;
    burst->startSize = 0.3f;
    // Over the 1.2 s run this gives about 192 pieces. They live 2.5 s, longer than the run, so
    // nearly all are in the air together, still under the cap of 400.
    burst->emissionRate = 160;
    burst->duration = 1.2f;
    burst->loop = false;
    burst->maxParticles = 400;
    burst->simulationSpace = ParticleSystemSimulationSpace::World;
    burst->startColor = MinMaxGradient::TwoColors(Color(1.0f, 0.85f, 0.1f), Color(0.95f, 0.2f, 0.65f));
    confetti->SetActive(false);
    race->Confetti = confetti;
    // The gates are inactive in their own right too, so switching the race on does not show them;
    // each has to be activated itself.
    root->SetActive(false);
    lm->CheckPointMissions.push_back(race);
}

// A button calling `op` on the gameplay UI, named after the operation.
template <class Op>
Button* Accept(const char* name, const char* label, Transform* parent, Rect rect, UiManager* ui, Op op) {
    Button* b = MakeButton(name, parent, rect, label);
    b->gameObject()->GetComponent<Image>()->color = Color(0.16f, 0.55f, 0.22f, 0.95f);
    // The listener owns a copy of `op` and a Ref to the UI, so it does not depend on the caller's
    // temporary, and a press does nothing when the Ref yields null.
    b->onClick.AddListener([target = Ref<UiManager>(ui), op] {
        if (auto* u = target.get()) op(*u);
    });
    return b;
}

// One sub-panel of the offer: title, a line about it and, when it pays, the reward.
GameObject* Offer(const char* name, Transform* panel, MissionType mission, const char* about) {
    // Each sub-panel fills the whole 800 by 480 panel, so two active at once would lie over each
    // other. They start hidden for that reason.
    auto* sub = MakeWidget(name, panel, {0, 0, 800, 480});
    Transform* s = sub->transform();
    MakeImage("Stripe", s, {0, 0, 800, 16}, LookOf(mission).color);
    MakeText("Title", s, {0, 30, 800, 90}, LookOf(mission).banner, 64);
    Text* line = MakeText("About", s, {60, 120, 680, 90}, about, 32);
    line->color = Color(0.85f, 0.87f, 0.9f);
    sub->SetActive(false);
    return sub;
}
// Stores the two amount texts straight into the caller's fields, through which the "0" put here
// can be replaced later.
void Reward(Transform* sub, Ref<Text>& coins, Ref<Text>& gems) {
    MakeText("RewardLabel", sub, {60, 220, 680, 50}, "REWARD", 30)->color = Color(0.7f, 0.72f, 0.76f);
    MakeImage("CoinIcon", sub, {170, 280, 56, 56}, kGold, "coin");
    coins = MakeText("RewardCoins", sub, {236, 276, 200, 64}, "0", 48);
    coins.get()->alignment = TextAnchor::MiddleLeft;
    MakeImage("GemIcon", sub, {450, 280, 56, 56}, kGem, "gem");
    gems = MakeText("RewardGems", sub, {516, 276, 200, 64}, "0", 48);
    gems.get()->alignment = TextAnchor::MiddleLeft;
}

// Most offers follow the same steps: Offer makes the hidden sub-panel, Reward adds the amounts and
// Accept the start button. City, Arena and Hunting show no reward, and free coins has neither
// reward nor button. Every sub-panel must be stored in its field before the later steps, since
// they reach it through that field.
void BuildOfferPanel(UiManager* ui, Transform* canvas) {
    Image* bg = MakeImage("MissionTriggerPanel", canvas, {560, 250, 800, 480}, kPanel);
    GameObject* go = bg->gameObject();
    auto* panel = go->AddComponent<MissionTriggerPanel>();
    Transform* p = go->transform();
    // Shared by the start buttons and centred in the 800 wide panel: 250 + 300 / 2 = 400.
    const Rect start{250, 370, 300, 90};

    panel->FreeCoinspanel =
        Offer("FreeCoinspanel", p, MissionType::Collectable, "Coins are waiting around the city.");
    // Offer must go on naming its heading "Title", since this looks it up by that name and uses
    // the result directly.
    Text* coinsTitle =
        panel->FreeCoinspanel.get()->transform()->Find("Title")->gameObject()->GetComponent<Text>();
    coinsTitle->text = "FREE COINS";

    panel->DemolishModepanel =
        Offer("DemolishModepanel", p, MissionType::Demolish, "Smash your way through a demolition level.");
    Reward(panel->DemolishModepanel.get()->transform(), panel->DemolishRewardCoins,
           panel->DemolishRewardGems);
    Accept("OnClickStartDemolishMode", "START", panel->DemolishModepanel.get()->transform(), start, ui,
           [](UiManager& u) { u.OnClickStartDemolishMode(); });

    panel->ChallenegeModePanel =
        Offer("ChallenegeModePanel", p, MissionType::Challenege, "Beat a challenge course to its finish.");
    Reward(panel->ChallenegeModePanel.get()->transform(), panel->ChallengeRewardCoins,
           panel->ChallengeRewardGems);
    Accept("OnclickStartChallengeLevel", "START", panel->ChallenegeModePanel.get()->transform(), start, ui,
           [](UiManager& u) { u.OnclickStartChallengeLevel(); });

    panel->ParkingModePanel = Offer("ParkingModePanel", p, MissionType::Parking, "Park the car on its spot.");
    Reward(panel->ParkingModePanel.get()->transform(), panel->ParkingRewardCoins, panel->ParkingRewardGems);
    Accept("OnClickStartParkingMode", "START", panel->ParkingModePanel.get()->transform(), start, ui,
           [](UiManager& u) { u.OnClickStartParkingMode(); });

    panel->CheckPointModePanel =
        Offer("CheckPointModePanel", p, MissionType::CheckPoint, "Drive through every gate of the race.");
    Transform* race = panel->CheckPointModePanel.get()->transform();
    Reward(race, panel->CheckPointRewardCoins, panel->CheckPointRewardGems);
    panel->CheckPointStartButton =
        Accept("OnclickStartCheckPointMission", "START RACE", race, start, ui, [](UiManager& u) {
            u.OnclickStartCheckPointMission();
        })->gameObject();
    // Covers the start button's place (x from 100 to 700 against 250 to 550, at the same height),
    // and both are left active here. The panel holds a handle to each, so that one can give way to
    // the other.
    Text* needsCar = MakeText("NeedsCar", race, {100, 370, 600, 90}, "GET IN A CAR TO RACE", 40);
    needsCar->color = Color(1.0f, 0.8f, 0.3f);
    panel->CheckPointNeedsCar = needsCar->gameObject();

    panel->Citypanel =
        Offer("Citypanel", p, MissionType::City, "Start the city again from its next start point.");
    Accept("onClickStartCityMode", "GO", panel->Citypanel.get()->transform(), start, ui,
           [](UiManager& u) { u.onClickStartCityMode(); });

    panel->Arenapanel = Offer("Arenapanel", p, MissionType::Arena, "Battle the other cars in the arena.");
    Accept("OnClickStartArenaMode", "ENTER ARENA", panel->Arenapanel.get()->transform(), start, ui,
           [](UiManager& u) { u.OnClickStartArenaMode(); });

    panel->Huntingpanel =
        Offer("Huntingpanel", p, MissionType::Hunting, "Hunt down the targets before time runs out.");
    Transform* hunt = panel->Huntingpanel.get()->transform();
    MakeText("Rules", hunt, {60, 230, 680, 110},
             "Drive into the red targets; the striped barriers cost a point.", 30)
        ->color = Color(1.0f, 0.8f, 0.3f);
    Accept("OnClickStartHuntingChallenge", "START HUNT", hunt, start, ui,
           [](UiManager& u) { u.OnClickStartHuntingChallenge(); });

    go->SetActive(false);
    ui->MissionTrigger_ = panel;
}

// The holder carrying the script stays active; just its popup and countdown are switched off, so
// showing or hiding them leaves the script's own object alone.
void BuildReminder(UiManager* ui, Transform* canvas) {
    auto* holder = MakeWidget("MissionReminder", canvas, {0, 0, kCanvasWidth, kCanvasHeight});
    auto* reminder = holder->AddComponent<MissionReminder>();
    reminder->missions = {MissionType::Demolish, MissionType::Challenege};
    Transform* h = holder->transform();

    Image* pop = MakeImage("MissionReminderPanel", h, {610, 290, 700, 330}, kPanel);
    Transform* p = pop->transform();
    MakeText("Heading", p, {0, 20, 700, 50}, "A MISSION FOR YOU", 30)->color = Color(0.75f, 0.78f, 0.82f);
    reminder->panelText = MakeText("Title", p, {0, 70, 700, 80}, "CHALLENGE LEVEL", 60);
    MakeImage("BarTrack", p, {60, 160, 580, 26}, Color(0.16f, 0.17f, 0.2f, 1));
    Image* bar = MakeImage("ReminderFiller", p, {60, 160, 580, 26}, kGold);
    // Lies exactly over BarTrack, so whatever part of the bar is not filled shows the dark track
    // behind it.
    bar->type = Image::Type::Filled;
    reminder->ReminderFiller = bar;
    reminder->ReminderCountDown = MakeText("ReminderCountDown", p, {0, 192, 700, 40}, "", 28);
    Button* play = MakeButton("OnClickAccept", p, {60, 240, 280, 74}, "PLAY");
    play->gameObject()->GetComponent<Image>()->color = Color(0.16f, 0.55f, 0.22f, 0.95f);
    play->onClick.AddListener([r = Ref<MissionReminder>(reminder)] {
        if (auto* m = r.get()) m->OnClickAccept();
    });
    Button* skip = MakeButton("OnclickMissout", p, {360, 240, 280, 74}, "NO THANKS");
    skip->onClick.AddListener([r = Ref<MissionReminder>(reminder)] {
        if (auto* m = r.get()) m->OnclickMissout();
    });
    // A question put to the player: it takes the presses (and the pedals) until it is answered.
    BlockingPanel* asks = Blocks(pop->gameObject(), skip, {play}, true);
    // Controls missing from the canvas are skipped without a word, so they must be built before
    // the reminder if the popup is to cover them.
    for (const char* controls : {"CarControls", "OnFootControls"})
        if (Transform* t = canvas->Find(controls)) asks->covers.push_back(t->gameObject());
    pop->gameObject()->SetActive(false);
    reminder->MissionReminderPanel = pop->gameObject();

    Image* countdown = MakeImage("CountdownImage", h, {760, 130, 400, 100}, kPanel);
    reminder->CountdownText =
        MakeText("CountdownText", countdown->transform(), {0, 0, 400, 100}, "AD IN 10", 48);
    countdown->gameObject()->SetActive(false);
    reminder->CountdownImage = countdown->gameObject();
    ui->Missionreminder = reminder;

    // Placed on the canvas and not under the reminder's holder, so that BuildMissionUi can order
    // it by itself.
    Image* cover =
        MakeImage("AdBrakSecreen", canvas, {0, 0, kCanvasWidth, kCanvasHeight}, Color(0, 0, 0, 0.96f));
    MakeText("Heading", cover->transform(), {460, 440, 1000, 100}, "AD BREAK", 72);
    MakeText("Note", cover->transform(), {460, 550, 1000, 60}, "The game goes on in a moment", 34)->color =
        Color(0.75f, 0.78f, 0.82f);
    // The cover offers no button to answer it, so none is passed.
    Blocks(cover->gameObject());
    cover->gameObject()->SetActive(false);
    ui->AdBrakSecreen = cover->gameObject();
}
}  // namespace

void BuildMissionPoints(LevelManager* lm, Transform* openWorld) {
    OpenWorldMissionsLayout layout;
    std::string error;
    // Loading comes before the first object is made, so a failed read leaves the world as it was.
    if (!LoadOpenWorldMissions(OpenWorldMissionsFile(), layout, error)) {
        Debug::LogError(error + "; the open world has no mission points");
        return;
    }
    // The points go under the level's trigger object if it has one, otherwise under the open
    // world. BuildPoint sets world positions, so the choice of parent does not shift them.
    Transform* points = lm->AllMissionTriggers.get() ? lm->AllMissionTriggers.get()->transform() : openWorld;
    for (const MissionPointLayout& p : layout.points) BuildPoint(p, points);
    auto* races = GameObject::Create("CheckPointMissions", openWorld);
    for (size_t i = 0; i < layout.races.size(); ++i)
        BuildRace(layout.races[i], static_cast<int>(i), lm, races->transform());
}

void BuildMissionUi(UiManager* ui, Transform* canvas) {
    // Both builders must run before the loop below, which uses the three fields they fill.
    BuildOfferPanel(ui, canvas);
    BuildReminder(ui, canvas);
    // Under the loading screen, which covers them while a mission loads.
    Transform* loading = ui->loading.get() ? ui->loading.get()->transform() : nullptr;
    // A sibling index means something just among children of one parent. Without a loading screen
    // directly on this canvas, the panels stay in the order they were made.
    if (!loading || loading->parent() != canvas) return;
    // Reads the loading screen's index afresh each time, as every move pushes it one place on.
    // With it at 5 and the new panels at 6, 7 and 8, they land at 5, 6 and 7, keeping their order,
    // and the loading screen ends at 8, after them all.
    for (GameObject* go : {ui->MissionTrigger_.get()->gameObject(), ui->Missionreminder.get()->gameObject(),
                           ui->AdBrakSecreen.get()})
        go->transform()->SetSiblingIndex(loading->GetSiblingIndex());
}
}  // namespace content
