/*
 * Swaps the course being played for one built from a changed layout, and shows or clears a banner
 * when a layout has an error. The reload registers the new template first, copies the play state
 * out of the old course, destroys it, and only then builds the replacement and puts that state
 * back. The car is not part of the swap: it stays where it is if the new course allows it, and
 * otherwise goes to the nearest point of the route. The same nearest point tells the autodriver
 * which checkpoint comes next.
 */
#include "content/levels/CourseReload.h"

#include <algorithm>

#include "content/levels/CourseLayout.h"
#include "content/scenes/Common.h"
#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/AutoDriver.h"
#include "level/Coin.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace content {
namespace {
constexpr const char* kBannerName = "LayoutErrorBanner";
// A coin of the new course this close to one picked up stays picked up.
constexpr float kSameCoin = 0.5f;

bool PartOf(const Transform* t, const GameObject* course) { return t && t->IsChildOf(course->transform()); }

// The new course has road under the car, within reach of its wheels, and
// nothing of it stands where the car's body is.
bool RoadAllows(Vector3 at, const GameObject* course) {
    const int notTheCar = ~(1 << Layers::PlayerCar);
    bool road = false;
    // The ray starts 2 above the car and is 6 long, so it reaches 4 below it. All hits are looked
    // at because something outside the course may be hit first.
    for (const RaycastHit& hit : Physics::RaycastAll(at + Vector3(0, 2, 0), Vector3::down(), 6, notTheCar))
        if (PartOf(hit.transform, course)) {
            road = true;
            break;
        }
    if (!road) return false;
    // The sphere reaches from 2.2 above `at` to 0.4 below it, so it can touch the road the car
    // stands on; that is why the Road layer is exempt.
    for (Collider* c : Physics::OverlapSphere(at + Vector3(0, 0.9f, 0), 1.3f, notTheCar))
        if (PartOf(c->transform(), course) && c->gameObject()->layer != Layers::Road) return false;
    return true;
}

// The point of the route nearest to `at` (on the ground plane), the heading
// along it there, and the index of the checkpoint the car drives to from it.
struct OnRoute {
    Vector3 point;
    float heading = 0;
    int next = 0;
};
// Projects `at` onto each segment and keeps the closest result; on a tie the earlier segment wins.
// With checkpoints (0, 0, 0) and (0, 0, 100) and a car at (3, 0, 40), t is 4000 / 10000 = 0.4,
// giving point (0, 0, 40), heading 0 and next 1.
OnRoute NearestOnRoute(const std::vector<Vector3>& route, Vector3 at) {
    OnRoute best;
    if (route.empty()) return best;
    best.point = route.front();
    float bestDistance = Mathf::Infinity;
    for (size_t i = 1; i < route.size(); ++i) {
        const Vector3 a = route[i - 1], b = route[i];
        const Vector3 seg(b.x - a.x, 0, b.z - a.z);
        const float len2 = seg.sqrMagnitude();
        // Two checkpoints at the same ground position would divide by zero; t = 0 takes the first
        // of them.
        const float t =
            len2 > 1e-4f ? Mathf::Clamp01(Vector3::Dot(Vector3(at.x - a.x, 0, at.z - a.z), seg) / len2) : 0;
        // Uses the full difference, height included, so the point lies on the slope although t was
        // measured on the flat.
        const Vector3 p = a + (b - a) * t;
        const float d = Vector2(p.x - at.x, p.z - at.z).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best.point = p;
            // Yaw counts from +z towards +x, hence x before z: a segment along +x gives 90.
            best.heading = Mathf::Atan2(seg.x, seg.z) * Mathf::Rad2Deg;
            best.next = static_cast<int>(i);
        }
    }
    return best;
}

// Sets the car 1 above the route point, facing along it. Speed and spin are cleared so that it
// does not carry its old motion into the new place.
void PutOnRoute(TVX_CarController* car, const OnRoute& spot) {
    Transform* t = car->transform();
    const Vector3 to = spot.point + Vector3(0, 1, 0);
    const Quaternion facing = Quaternion::Euler(0, spot.heading, 0);
    auto* vc = car->controller.get();
    if (Rigidbody* rb = vc ? vc->rigid.get() : nullptr) {
        rb->SetPosition(to);
        rb->SetRotation(facing);
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    } else {
        t->SetPositionAndRotation(to, facing);
    }
}

bool LevelIsOver() {
    auto* ui = UiManager::instance.get();
    return ui && (ui->isLevelComplete || ui->isLevelFailed);
}
}  // namespace

CourseReload ReloadRunningCourse(const CourseLayout& layout) {
    CourseReload r;
    LevelManager* lm = LevelManager::instance.get();
    GameObject* old = lm ? lm->Level.get() : nullptr;
    // Refused before anything is changed, so scenes that are not courses stay untouched.
    if (!old || CourseFileName(lm->LevelPath).empty()) {
        r.why = "no course is being played";
        return r;
    }
    const std::string path = lm->LevelPath;
    // A restart (or the next start) plays the change whatever happens here.
    RegisterCourse(path, layout);
    if (LevelIsOver()) {
        r.why = "the level is over; the next start of " + path + " plays the change";
        return r;
    }

    // What the old course had that play changed.
    auto* oldDriver = old->GetComponent<AutoDriver>();
    const bool driving = oldDriver && oldDriver->enabled;
    const int passed = oldDriver ? oldDriver->passed : 0;
    const bool finished = oldDriver && oldDriver->finished;
    std::vector<Vector3> pickedUp;
    // Inactive coins must be included, since those are the ones picked up.
    for (Coin* c : old->GetComponentsInChildren<Coin>(true))
        if (!c->gameObject()->activeSelf()) pickedUp.push_back(c->transform()->position());
    Transform* parent = old->transform()->parent();

    // `old` and `oldDriver` must not be used after this; what is needed from them was copied
    // above.
    Object::DestroyImmediate(old);
    GameObject* fresh = Instantiate(Resources::Load(path), parent);
    lm->Level = fresh;
    if (!fresh) {
        r.why = "the template " + path + " built nothing";
        return r;
    }
    // The fly-over introduces a level once; a rebuilt course starts without it.
    if (auto* props = fresh->GetComponent<LevelProperties>()) {
        if (auto* intro = props->levelIntro.get()) Object::DestroyImmediate(intro);
        props->levelIntro = nullptr;
    }
    // Coins are matched by position, not by order, so the layout may list them differently. One
    // moved by 0.3 stays picked up, one moved by 0.5 or more can be collected again.
    for (Coin* c : fresh->GetComponentsInChildren<Coin>(true))
        for (const Vector3& gone : pickedUp)
            if (Vector3::Distance(c->transform()->position(), gone) < kSameCoin)
                c->gameObject()->SetActive(false);
    // The overlap and ray queries in RoadAllows must see the new colliders where they now stand.
    Physics::SyncTransforms();

    TVX_CarController* car = ActivePlayerCar();
    const Vector3 at = car ? car->transform()->position() : Vector3::zero();
    // Taken before the car may be moved, and used for both the car and the autodriver.
    const OnRoute spot = NearestOnRoute(layout.route, at);
    if (car) {
        r.carKept = RoadAllows(at, fresh);
        if (!r.carKept && !layout.route.empty()) PutOnRoute(car, spot);
    }
    // An autodriver that was off stays as the template built it.
    if (auto* driver = fresh->GetComponent<AutoDriver>(); driver && driving) {
        driver->enabled = true;
        driver->passed = passed;
        driver->finished = finished;
        driver->nextCheckpoint =
            finished ? static_cast<int>(driver->checkpoints.size()) - 1 : std::max(0, spot.next);
    }
    fresh->VisitDepthFirst(true, [&](const GameObject& g) {
        if (g.name == "Obstacle") r.blocks.push_back(g.transform()->position());
        return true;
    });
    r.rebuilt = true;
    return r;
}

void ShowLayoutError(const LayoutError& error) {
    // Clears an earlier banner first, so errors do not pile up.
    HideLayoutError();
    GameObject* canvas = MakeCanvas(kBannerName);
    canvas->GetComponent<Canvas>()->sortingOrder = 1000;
    // Clear of the coins on the left and the pause button on the right; it
    // takes the clicks that land on it, as any panel does.
    Transform* c = canvas->transform();
    // The panel spans x 240 to 1680; the texts start at 270 and end at 1650, which leaves 30 on
    // each side.
    MakeImage("Panel", c, {240, 150, 1440, 190}, Color(0.45f, 0.06f, 0.05f, 0.92f));
    Text* title = MakeText("Title", c, {270, 160, 1380, 50}, "This level file has a problem", 34);
    title->color = Color(1, 0.85f, 0.3f);
    MakeText("Where", c, {270, 212, 1380, 70}, error.Where(), 30);
    Text* rest = MakeText("Rest", c, {270, 285, 1380, 45},
                          "The level keeps running as it was. Save the file again to retry.", 26);
    rest->color = Color(0.9f, 0.9f, 0.9f);
}

// Removal has to be immediate, because the loop ends only when the name is no longer found.
void HideLayoutError() {
    while (GameObject* banner = GameObject::Find(kBannerName)) Object::DestroyImmediate(banner);
}

// Joins the banner's texts with line breaks; the result is empty when no banner is up.
std::string LayoutErrorShown() {
    GameObject* banner = GameObject::Find(kBannerName);
    if (!banner) return {};
    std::string out;
    for (Text* t : banner->GetComponentsInChildren<Text>()) out += (out.empty() ? "" : "\n") + t->text;
    return out;
}
}  // namespace content
