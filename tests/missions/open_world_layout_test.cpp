// The open world's mission layout: clear errors for a bad file, the offered
// missions and the races it holds, and, in the built open world, every point
// and race start on clear ground by a road and every gate across a road.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/levels/Challenges.h"
#include "content/levels/OpenWorldMissions.h"
#include "core/LayerTable.h"
#include "level/LevelManager.h"
#include "level/OW_LevelData.h"
#include "missions/CheckPointLevel.h"
#include "missions/CheckPointTrigger.h"
#include "missions/DoorTrigger.h"
#include "missions/MissionTrigger.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Paths.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/missions/OpenWorld.h"

namespace {
using content::OpenWorldMissionsLayout;

// A small valid layout from which most of the bad files below are made by changing one piece of
// text. It leaves out the point's range and the gate's width so that their defaults can be
// checked. Positions are [x, z], and route entries add a speed in km/h. Replace looks for exact
// text, so a change of spacing here can break the rows that quote it.
const char* kGood = R"({
  "points": [{"mission": "Demolish", "at": [-16, -60], "route": [[0, -88, 40], [-16, -60, 10]]}],
  "races": [{"name": "Sprint", "spawn": {"at": [30, 0], "yaw": 90}, "coins": 500, "gems": 10,
             "gates": [{"at": [100, 0], "yaw": 90}], "route": [[30, 0, 60], [100, 0, 60]]}]
})";

// Changes only the first occurrence. If `from` is not there the test fails and the text comes back
// as it was, so a stale row is reported instead of quietly testing the good file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws when given npos as the position, so the edit is skipped after
    // the failure is recorded.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(OpenWorldMissionFile, BadFilesNameTheFileAndTheField) {
    OpenWorldMissionsLayout layout;
    std::string error;
    // The unedited text has to parse first. Otherwise the bad rows might be refused for a fault
    // they all share.
    ASSERT_TRUE(content::ParseOpenWorldMissions(kGood, "good.json", layout, error)) << error;
    ASSERT_EQ(layout.points.size(), 1u);
    EXPECT_EQ(layout.points[0].mission, MissionType::Demolish);
    EXPECT_EQ(layout.points[0].range, 60) << "the default range";
    EXPECT_EQ(layout.races[0].gates[0].width, 16) << "the default gate width";

    // Each reason is only a part of the expected message. Three rows tell apart kinds of bad
    // mission: Rally is no known name, Parking is known but has no level, and Container is not
    // offered at a point. The numeric rows step outside a stated range, such as a width of 3 where
    // 8 to 40 is allowed.
    const struct {
        std::string text;
        const char* reason;
    } rows[] = {
        {"{", "not valid JSON"},
        {"[1]", "must be an object"},
        {Replace(kGood, R"("points": [)", R"("spots": [)"), "\"points\" is missing"},
        {Replace(kGood, R"("mission": "Demolish")", R"("mission": "Rally")"),
         "points[0]: unknown \"mission\" \"Rally\""},
        {Replace(kGood, R"("mission": "Demolish")", R"("mission": "Parking")"),
         "\"Parking\" has no level to offer"},
        {Replace(kGood, R"("mission": "Demolish")", R"("mission": "Collectable")"),
         "\"Collectable\" has no level to offer"},
        {Replace(kGood, R"("mission": "Demolish")", R"("mission": "Container")"),
         "is not offered at a mission point"},
        {Replace(kGood, R"("at": [-16, -60])", R"("at": [-16, -600])"),
         "points[0]: \"at\" lies off the open world"},
        {Replace(kGood, R"("route": [[0, -88, 40], [-16, -60, 10]])",
                 R"("range": 500, "route": [[0, 0, 9]])"),
         "points[0]: \"range\" must be from 5 to 200"},
        {Replace(kGood, R"([-16, -60, 10])", R"([-16, -60, 900])"), "the speed must be from 5 to 200"},
        {Replace(kGood, R"([-16, -60, 10])", R"([-16, -60])"), "must be [x, z, km/h]"},
        {Replace(kGood, R"("coins": 500)", R"("coins": 0)"),
         "races[0]: \"coins\" must be from 1 to 1000000, not 0"},
        {Replace(kGood, R"("gems": 10)", R"("gems": 1.5)"), "races[0]: \"gems\" must be a whole number"},
        {Replace(kGood, R"("gates": [{"at": [100, 0], "yaw": 90}])", R"("gates": [])"),
         "\"gates\" must be a list of at least 1"},
        {Replace(kGood, R"({"at": [100, 0], "yaw": 90})", R"({"at": [100, 0], "width": 3})"),
         "races[0]: gates[0]: \"width\" must be from 8 to 40"},
        {Replace(kGood, R"("spawn": {"at": [30, 0], "yaw": 90})", R"("spawn": [30, 0])"),
         "races[0]: \"spawn\" must be an object"},
        {Replace(kGood, R"("name": "Sprint")", R"("name": "")"), "\"name\" must be a non-empty string"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(content::ParseOpenWorldMissions(row.text, "bad.json", layout, error)) << row.reason;
        // Finding the text at position 0 means that the message begins with it, so the file's name
        // comes before the reason.
        EXPECT_EQ(error.rfind("layout bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos)
            << "wanted: " << row.reason << "\ngot: " << error;
    }
    // A file that cannot be opened has its own message, which gives the whole path.
    EXPECT_FALSE(content::LoadOpenWorldMissions("/nonexistent/missions.json", layout, error));
    EXPECT_NE(error.find("cannot read the layout /nonexistent/missions.json"), std::string::npos) << error;
}

// Distance on the ground from `p` to the polyline, and the first segment that comes that close.
float FromRoute(const std::vector<Vector3>& route, Vector3 p, size_t from, size_t* segment = nullptr) {
    // This is also the result when no segment is left to measure, as with a route of one point, so
    // the callers' upper limits fail.
    float best = Mathf::Infinity;
    // Segment i runs from point i - 1 to point i, so the first one is 1 even when `from` is 0.
    for (size_t i = std::max<size_t>(from, 1); i < route.size(); ++i) {
        // Heights are dropped, so a slope or a raised point does not add to the distance.
        const Vector3 a(route[i - 1].x, 0, route[i - 1].z), b(route[i].x, 0, route[i].z), q(p.x, 0, p.z);
        const Vector3 ab = b - a;
        // `t` is how far along the segment the nearest spot lies, held between 0 and 1 so that it
        // never passes an end. From (0, 0) to (10, 0) with the point at (4, 3), t = 40 / 100 = 0.4
        // and the distance is 3. Two equal points would divide by zero, so they use 0.
        const float t =
            ab.sqrMagnitude() > 0 ? Mathf::Clamp01(Vector3::Dot(q - a, ab) / ab.sqrMagnitude()) : 0;
        const float d = Vector3::Distance(q, a + ab * t);
        // On a tie the earlier segment stays. A gate at a corner belongs to the segment that leads
        // into it, which leaves the later ones open to the next gate.
        if (d < best) {
            best = d;
            if (segment) *segment = i;
        }
    }
    return best;
}

// The file the game reads: one point of each mission it offers, three or more
// races paying more each, and routes the autodriver can follow.
TEST(OpenWorldMissionFile, TheGamesLayoutOffersEachMissionOnceAndRacesThatPayMore) {
    OpenWorldMissionsLayout layout;
    std::string error;
    ASSERT_TRUE(content::LoadOpenWorldMissions(content::OpenWorldMissionsFile(), layout, error)) << error;
    // A multiset keeps repeats, so a mission offered twice fails the comparison below. A plain set
    // would hide it.
    std::multiset<MissionType> offered;
    for (const auto& p : layout.points) offered.insert(p.mission);
    EXPECT_EQ(offered, (std::multiset<MissionType>{MissionType::Demolish, MissionType::Challenege,
                                                   MissionType::CheckPoint, MissionType::City,
                                                   MissionType::Arena, MissionType::Hunting}));
    ASSERT_GE(layout.races.size(), 3u);
    // Each race is compared with the one before it, so the order in the file matters and equal
    // rewards fail.
    for (size_t i = 1; i < layout.races.size(); ++i) {
        EXPECT_GT(layout.races[i].coins, layout.races[i - 1].coins) << layout.races[i].name;
        EXPECT_GT(layout.races[i].gems, layout.races[i - 1].gems) << layout.races[i].name;
    }
    // From the first start point into the portal; a race's route through its gates in order.
    for (const auto& p : layout.points) {
        // The layout keeps ground positions as Vector2, whose y is the world's z.
        const Vector3 at(p.at.x, 0, p.at.y);
        EXPECT_LT(Vector3::Distance(p.route.checkpoints.front(), Vector3(0, 0, -100)), 15)
            << content::MissionName(p.mission);
        // The whole route is searched, so it has to pass within 1 of the point, whichever segment
        // does so.
        EXPECT_LT(FromRoute(p.route.checkpoints, at, 0), 1) << content::MissionName(p.mission);
    }
    for (const auto& race : layout.races) {
        EXPECT_LT(
            Vector2::Distance(Vector2(race.route.checkpoints.front().x, race.route.checkpoints.front().z),
                              race.spawn),
            1)
            << race.name;
        // `from` carries the segment of the last gate to the search for the next. Gates may share
        // a segment, but one that lies only on an earlier part of the route is measured against
        // the later parts and comes out too far away.
        size_t from = 0;
        for (size_t g = 0; g < race.gates.size(); ++g) {
            const Vector3 at(race.gates[g].at.x, 0, race.gates[g].at.y);
            size_t segment = 0;
            EXPECT_LT(FromRoute(race.route.checkpoints, at, from, &segment), 1.5f)
                << race.name << " gate " << g;
            from = segment;
        }
    }
}

// Adds ground queries to the OpenWorld fixture: what stands in a sphere, and which surface lies
// under a point. They ask the physics scene and not the layout files, so a test enters the world
// and syncs the transforms before it calls them.
class OpenWorldGround : public OpenWorld {
protected:
    // What stands on the ground: everything solid but the ground, the roads and moving bodies.
    static std::vector<Collider*> Obstacles(Vector3 centre, float radius) {
        // The mask is inverted, so every layer counts except these three. Without that the ground
        // or road under a point would be reported as an obstacle.
        const int mask =
            ~(LayerMask::Bit(Layers::Ground) | LayerMask::Bit(Layers::Road) | LayerMask::Bit(Layers::UI));
        std::vector<Collider*> out;
        for (Collider* c : Physics::OverlapSphere(centre, radius, mask)) {
            // The body may sit on a parent of the object that holds the collider, so the parents
            // are searched as well.
            auto* rb = c->gameObject()->GetComponentInParent<Rigidbody>();
            // A body moved by physics, such as a car, may be elsewhere a moment later. Kinematic
            // bodies and colliders with no body stay in the list.
            if (rb && !rb->isKinematic) continue;
            out.push_back(c);
        }
        return out;
    }
    static int SurfaceAt(Vector3 at) {
        RaycastHit hit;
        // The ray starts 30 above the point and is 60 long, so it also finds a surface up to 30
        // below. Only ground and road can be hit, so a roof or a tree above the point does not
        // matter. With neither there the result is -1, which matches no layer the tests expect.
        if (!Physics::Raycast(at + Vector3(0, 30, 0), Vector3::down(), &hit, 60,
                              LayerMask::Bit(Layers::Ground) | LayerMask::Bit(Layers::Road)))
            return -1;
        return hit.collider->gameObject()->layer;
    }
    static std::string Names(const std::vector<Collider*>& cs) {
        std::string s;
        for (Collider* c : cs) s += c->gameObject()->name + " ";
        return s;
    }
};

TEST_F(OpenWorldGround, PointsAndStartsStandClearByARoadAndGatesSpanTheRoad) {
    Enter();
    // Physics queries use the collider positions last passed to the physics scene. Without the
    // sync they could miss objects that have just been placed.
    Physics::SyncTransforms();
    std::vector<Vector3> starts;
    // A start has separate places for the car and for the character, and the points must keep
    // clear of both.
    for (auto& s : LM().OpenWorldLevelsData) {
        starts.push_back(s.get()->CarPos.get()->position());
        starts.push_back(s.get()->ChrPos.get()->position());
    }
    // `true` includes inactive objects, so points that are hidden at this moment are checked too.
    const auto points = LM().AllMissionTriggers.get()->GetComponentsInChildren<MissionTrigger>(true);
    ASSERT_EQ(points.size(), 6u);
    for (MissionTrigger* p : points) {
        const Vector3 at = p->transform()->position();
        const std::string name = p->gameObject()->name;
        // Half the width of the trigger box stands for the portal's radius in the checks below.
        const float radius = p->GetComponent<BoxCollider>()->size.x * 0.5f;
        EXPECT_EQ(SurfaceAt(at), Layers::Ground) << name << " stands on open ground, off the road";
        // The sphere is raised by 1.5 and is 1.5 wider than the portal. A box 6 wide has a radius
        // of 3 and needs 4.5 clear around its raised centre.
        EXPECT_TRUE(Obstacles(at + Vector3(0, 1.5f, 0), radius + 1.5f).empty())
            << name << " is blocked by " << Names(Obstacles(at + Vector3(0, 1.5f, 0), radius + 1.5f));
        // This and the next check set a band for the road: some of it within 22 of the point, but
        // none within the portal's radius plus 0.5.
        EXPECT_FALSE(Physics::OverlapSphere(at, 22, LayerMask::Bit(Layers::Road)).empty())
            << name << " by a road";
        EXPECT_TRUE(Physics::OverlapSphere(at, radius + 0.5f, LayerMask::Bit(Layers::Road)).empty())
            << name << "'s portal keeps off the road";
        for (Vector3 s : starts)
            EXPECT_GT(Vector3::Distance(at, s), 15) << name << " keeps clear of a start point";
        for (MissionTrigger* q : points) {
            // A point is at distance 0 from itself and would fail the limit.
            if (q != p) {
                EXPECT_GT(Vector3::Distance(at, q->transform()->position()), 25) << name;
            }
        }
    }
    ASSERT_GE(LM().CheckPointMissions.size(), 3u);
    for (size_t r = 0; r < LM().CheckPointMissions.size(); ++r) {
        CheckPointLevel* race = Race(static_cast<int>(r));
        const Vector3 spawn = race->SpawnPoint.get()->position();
        const std::string name = race->gameObject()->name;
        EXPECT_EQ(SurfaceAt(spawn), Layers::Road) << name << " starts on a road";
        EXPECT_TRUE(Obstacles(spawn + Vector3(0, 1.2f, 0), 3).empty())
            << name << " start is blocked by " << Names(Obstacles(spawn + Vector3(0, 1.2f, 0), 3));
        for (size_t g = 0; g < race->Triggers.size(); ++g) {
            CheckPointTrigger* gate = race->Triggers[g].get();
            // The index stored in a gate has to equal its place in the race's list, and its Level
            // has to point back to the same race.
            EXPECT_EQ(gate->Index, static_cast<int>(g)) << name;
            EXPECT_EQ(gate->Level.get(), race) << name;
            Transform* t = gate->transform();
            const float half = gate->GetComponent<BoxCollider>()->size.x * 0.5f;
            EXPECT_EQ(SurfaceAt(t->position()), Layers::Road) << name << " gate " << g << " stands on a road";
            // Follows the gate's own sideways axis to both ends. A gate 16 wide is probed 8 to
            // each side, and both probes must land on ground while the centre is on road. A gate
            // turned along the road would have its ends on the road and fail.
            for (float side : {-1.0f, 1.0f})
                EXPECT_EQ(SurfaceAt(t->position() + t->right() * (side * half)), Layers::Ground)
                    << name << " gate " << g << " spans the whole road";
            // The sphere is as wide as the gate, so it also covers the way in and out and not just
            // the line between the posts.
            EXPECT_TRUE(Obstacles(t->position() + Vector3(0, 2.5f, 0), half).empty())
                << name << " gate " << g << " is blocked by " << Names(Obstacles(t->position(), half));
        }
    }
}

// The valid base for the bad challenge files. It leaves out the loop's radius and the wall's
// height to show their defaults. The deck has two points and so a single segment, which makes 0
// the only index that `bridges` can hold. The override check at the end of the test also writes
// this text to disk as a designer's copy.
const char* kChallenges = R"({
  "hunting": {"bales": [{"at": [-200, -100], "yaw": 20}]},
  "containers": [{"time": 45, "deck": [[-240, 202], [-240, 262]], "bridges": [0], "obstacles": [[-244, 222]],
                  "route": [[0, -88, 45], [-240, 262, 12]]}],
  "stunts": {
    "jump": {"at": [250, 110], "length": 12, "rise": 4, "gap": 20, "landing": 40},
    "launch": {"at": [250, 85]}, "slowdown": {"at": [250, 215]},
    "loop": {"at": [250, -95], "yaw": 180}, "wall": {"at": [215, -120], "yaw": 270},
    "pins": [{"at": [250, 250]}], "balls": [{"at": [262, -128]}], "signs": [{"at": [244, 98], "text": "JUMP"}],
    "routes": {"jump": [[0, -88, 45], [250, 200, 70]], "loop": [[0, -88, 45], [255, -140, 40]]}
  }
})";

TEST(ChallengesFile, BadFilesNameTheFileAndTheField) {
    content::ChallengesLayout layout;
    std::string error;
    ASSERT_TRUE(content::ParseChallenges(kChallenges, "good.json", layout, error)) << error;
    ASSERT_EQ(layout.containers.size(), 1u);
    EXPECT_EQ(layout.containers[0].bridges, std::vector<int>{0});
    EXPECT_EQ(layout.loop.radius, 8) << "the default radius";
    EXPECT_EQ(layout.wall.height, 12) << "the default height";

    // The deck rows move its second point. At z 210 it is 8 from the first, too short for a
    // container, and at z 662 it is off the ground. A bridge index of 1 names a second segment
    // that two points do not make.
    const struct {
        std::string text;
        const char* reason;
    } rows[] = {
        {"{", "not valid JSON"},
        {Replace(kChallenges, R"("containers": [)", R"("levels": [)"), "\"containers\" is missing"},
        {Replace(kChallenges, R"("deck": [[-240, 202], [-240, 262]])", R"("deck": [[-240, 202]])"),
         "containers[0]: \"deck\" must be a list of at least 2"},
        {Replace(kChallenges, R"([-240, 262]], "bridges")", R"([-240, 210]], "bridges")"),
         "\"deck\"[1] is closer than a container's length"},
        {Replace(kChallenges, R"([-240, 262]], "bridges")", R"([-240, 662]], "bridges")"),
         "\"deck\"[1] lies off the open world's ground"},
        {Replace(kChallenges, R"("bridges": [0])", R"("bridges": [1])"),
         "\"bridges\" holds 1, not a segment of the deck"},
        {Replace(kChallenges, R"("time": 45)", R"("time": 0)"),
         "containers[0]: \"time\" must be from 10 to 600"},
        {Replace(kChallenges, R"("obstacles": [[-244, 222]])", R"("obstacles": [[-244]])"),
         "\"obstacles\"[0] must be a point [x, z]"},
        {Replace(kChallenges, R"("rise": 4)", R"("rise": 40)"),
         "stunts: jump: \"rise\" must be from 0.5 to 12"},
        {Replace(kChallenges, R"("loop": {"at": [250, -95], "yaw": 180})", R"("loop": {"yaw": 180})"),
         "stunts: loop: \"at\" is missing"},
        {Replace(kChallenges, R"("text": "JUMP")", R"("text": "")"), "\"text\" must be a non-empty string"},
        {Replace(kChallenges, R"("loop": [[0, -88, 45], [255, -140, 40]])", R"("loop": [])"),
         "stunts: routes: \"loop\" must be a list of [x, z, km/h]"},
        {Replace(kChallenges, R"("hunting": {"bales": [{"at": [-200, -100], "yaw": 20}]},)", ""),
         "\"hunting\" is missing"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(content::ParseChallenges(row.text, "bad.json", layout, error)) << row.reason;
        EXPECT_EQ(error.rfind("layout bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos)
            << "wanted: " << row.reason << "\ngot: " << error;
    }
    EXPECT_FALSE(content::LoadChallenges("/nonexistent/challenges.json", layout, error));
    EXPECT_NE(error.find("cannot read the layout /nonexistent/challenges.json"), std::string::npos) << error;

    // A designer's copy in the data directory is read in place of the shipped file.
    namespace fs = std::filesystem;
    // Kept from before the data directory changes, to compare with once it is put back.
    const std::string shipped = content::ChallengesFile();
    const fs::path data = fs::temp_directory_path() / "dentworks-challenges-override";
    // Clears what an interrupted run may have left, so that the folder holds only the file written
    // here.
    fs::remove_all(data);
    fs::create_directories(data / "layouts/openworld");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read.
    std::ofstream(data / "layouts/openworld/challenges.json") << kChallenges;
    // The data directory is shared by the whole process, so the old value is put back below for
    // later tests. The checks in between are EXPECTs because a failed ASSERT would leave the test
    // before that happens.
    const std::string before = Paths::DataDir();
    Paths::SetDataDir(data.string());
    EXPECT_EQ(content::ChallengesFile(), (data / "layouts/openworld/challenges.json").string());
    EXPECT_TRUE(content::LoadChallenges(content::ChallengesFile(), layout, error)) << error;
    EXPECT_EQ(layout.containers.size(), 1u) << "the copy's one level, not the shipped three";
    Paths::SetDataDir(before);
    fs::remove_all(data);
    EXPECT_EQ(content::ChallengesFile(), shipped);
}

// The hunt's bales, the container levels and the stunts keep off the roads
// (and so the traffic's lanes), away from the mission points, the start points
// and the car park; a container level's route starts where the player does.
TEST_F(OpenWorldGround, ChallengesKeepClearOfTheRoadsAndThePoints) {
    Enter();
    Physics::SyncTransforms();
    std::vector<Bounds> roads;
    // Roads are compared by their bounds, boxes along the world's axes. The box of a road laid at
    // an angle covers more than the road itself, which makes the check stricter.
    for (Collider* c : GameObject::Find("Roads")->GetComponentsInChildren<Collider>(true))
        roads.push_back(c->bounds());
    std::vector<Vector3> keepAway;
    for (MissionTrigger* p : LM().AllMissionTriggers.get()->GetComponentsInChildren<MissionTrigger>(true))
        keepAway.push_back(p->transform()->position());
    for (auto& s : LM().OpenWorldLevelsData) keepAway.push_back(s.get()->CarPos.get()->position());
    // The parked display cars stand for the car park.
    for (auto& d : LM().OpenWorldCarModels)
        keepAway.push_back(d.get()->DummyCar.get()->transform()->position());
    // Every level, shown or not, and every stunt.
    GameObject* challenges = GameObject::Find("Challenges");
    ASSERT_NE(challenges, nullptr);
    // Counts what was really compared, so that the test cannot pass because the search came back
    // empty or everything was skipped.
    int checked = 0;
    for (Collider* c : challenges->GetComponentsInChildren<Collider>(true)) {
        const std::string& name = c->gameObject()->name;
        // The hunt's pool goes wherever the car is; the prize models are never in the world themselves.
        Transform* t = c->transform();
        bool skip = false;
        // Walks from the object itself up to the root, so a collider at any depth under either
        // parent is left out.
        for (Transform* up = t; up; up = up->parent())
            skip |= up->gameObject()->name == "HuntingPropsSpawner" ||
                    up->gameObject()->name == "PlayerCarModels";
        if (skip) continue;
        const Bounds b = c->bounds();
        ++checked;
        for (const Bounds& r : roads) {
            // Two boxes are apart if there is a gap along x or along z. A prop from x 10 to 14
            // beside a road from 16 to 24 passes, since 14 < 16. Height is ignored, so something
            // built above a road counts as on it, and boxes that just touch are not apart.
            const bool apart = b.max().x < r.min().x || b.min().x > r.max().x || b.max().z < r.min().z ||
                               b.min().z > r.max().z;
            EXPECT_TRUE(apart) << name << " at " << ToString(b.center) << " lies on a road";
        }
        for (Vector3 p : keepAway) {
            // The distance is taken from the nearest part of the box and not its centre. A wide
            // ramp centred 35 away with its edge at 28 still fails the limit of 30. A place inside
            // the box gives 0.
            const Vector3 nearest = b.ClosestPoint(p);
            EXPECT_GT(Vector2(nearest.x - p.x, nearest.z - p.z).magnitude(), 30)
                << name << " at " << ToString(b.center) << " crowds " << ToString(p);
        }
    }
    // The floor is far below one collider for each thing placed by mistake, so losing a large part
    // of the challenges shows up here.
    EXPECT_GT(checked, 100);
}
}  // namespace
