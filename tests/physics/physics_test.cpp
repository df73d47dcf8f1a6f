// Physics on Bullet: bodies, contacts, triggers, queries, joints and wheels.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/TestContext.h"

namespace {

// Records every contact and trigger callback it hears.
class ContactLog : public Behaviour {
public:
    // The other object's name is copied as text, so an entry can be read after that object is
    // gone. Trigger entries leave the collision empty.
    struct Entry {
        std::string what;
        std::string other;
        Collision collision;
    };
    std::vector<Entry> entries;

    // Compares whole names: "enter" does not count "trigger enter", which keeps contacts and
    // triggers apart.
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    // Returns null if there is no such entry, and otherwise a pointer into the vector. A later
    // callback may grow the vector and leave that pointer dangling, so use it before running more
    // frames.
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }
    void OnCollisionEnter(Collision& c) override { Add("enter", c); }
    void OnCollisionStay(Collision& c) override { Add("stay", c); }
    void OnCollisionExit(Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(Collider& o) override {
        entries.push_back({"trigger enter", o.gameObject()->name, {}});
    }
    void OnTriggerStay(Collider& o) override {
        entries.push_back({"trigger stay", o.gameObject()->name, {}});
    }
    void OnTriggerExit(Collider& o) override {
        entries.push_back({"trigger exit", o.gameObject()->name, {}});
    }

private:
    // Keeps a copy of the collision, so a test can look at it after the callback has returned.
    void Add(const char* what, Collision& c) { entries.push_back({what, c.gameObject->name, c}); }
};

class PhysicsTest : public EngineTest {
protected:
    // A static floor whose top is at y = 0.
    BoxCollider* Ground(int layer = 0) {
        // No Rigidbody is added, which is what keeps the floor static. The box is 1 m thick, hence
        // the centre half a metre down.
        GameObject* g = ctx.Create("Ground");
        g->layer = layer;
        g->transform()->SetPosition({0, -0.5f, 0});
        auto* box = g->AddComponent<BoxCollider>();
        box->size = {200, 1, 200};
        return box;
    }
    // Makes a dynamic box whose object position is its centre, so a unit box at rest on the floor
    // reads y = 0.5. No step runs in here, so the caller can still change fields before the world
    // first moves the body.
    Rigidbody* Box(const std::string& name, Vector3 pos, float mass = 1, Vector3 size = {1, 1, 1}) {
        GameObject* g = ctx.Create(name);
        g->transform()->SetPosition(pos);
        g->AddComponent<BoxCollider>()->size = size;
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    // Takes an object already made, so that the caller can set its layer or add listeners. Without
    // a body it stays where it is put.
    static BoxCollider* StaticBox(GameObject* g, Vector3 pos, Vector3 size) {
        g->transform()->SetPosition(pos);
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
};

TEST_F(PhysicsTest, DroppedBoxReportsTheImpulseOfItsFirstContact) {
    auto* ground = Ground();
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    // 100 kg, bottom 2 m above the floor: it lands at sqrt(2 g h) = 6.26 m/s.
    Rigidbody* box = Box("Crate", {0, 2.5f, 0}, 100);
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    ctx.Seconds(2);

    ASSERT_EQ(log->Count("enter"), 1);
    const Collision& c = log->First("enter")->collision;
    // Impulse is mass times change of speed: 100 kg * 6.26 m/s = 626 N s. The quarter either way
    // leaves room for the landing being worked out in fixed steps.
    EXPECT_NEAR(c.impulse.magnitude(), 626.0f, 626.0f * 0.25f);
    EXPECT_GT(c.impulse.y, 0) << "the floor pushes the box up";
    EXPECT_EQ(c.gameObject, ground->gameObject());
    EXPECT_EQ(c.collider, ground);
    // The floor has a collider but no body, so this stays null, while the floor's own record names
    // the crate's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the other towards this";
    EXPECT_EQ(c.GetContact(0).thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.15f);
    // The other side's velocity minus one's own: 0 - (-6.26) is upwards for the box.
    EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the floor comes up at the box";
    EXPECT_GT(log->Count("stay"), 10) << "resting contact stays";
    EXPECT_EQ(log->Count("exit"), 0);

    // The floor hears the same contact, seen from its side.
    ASSERT_EQ(groundLog->Count("enter"), 1);
    const Collision& g = groundLog->First("enter")->collision;
    EXPECT_EQ(g.rigidbody, box);
    // Both sides are told of one impulse: the same size with opposite signs, as the normals are.
    EXPECT_NEAR(g.impulse.magnitude(), c.impulse.magnitude(), 1e-3f);
    EXPECT_LT(g.impulse.y, 0);
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f) << "and it rests on the floor";

    // Lifted off, the pair ends once.
    box->SetPosition({0, 5, 0});
    // Short enough that the box, falling from 5 m, has dropped only about 0.2 m and cannot land
    // again, so a single exit is expected on each side.
    ctx.Seconds(0.2f);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(groundLog->Count("exit"), 1);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAndItsObjectHearsTheirContacts) {
    Ground();
    Rigidbody* body = Box("Car", {0, 3, 0}, 10);
    auto* bodyLog = body->gameObject()->AddComponent<ContactLog>();
    GameObject* bumper = ctx.Create("Bumper", body->transform());
    bumper->transform()->SetLocalPosition({0, -1, 0});
    auto* bumperBox = bumper->AddComponent<BoxCollider>();
    auto* bumperLog = bumper->AddComponent<ContactLog>();
    // The bumper has no body of its own, so its collider belongs to the body of the object above
    // it.
    EXPECT_EQ(bumperBox->attachedRigidbody(), body);
    ctx.Seconds(2);

    // The child's box lands first and carries the body: it rests 1 m higher.
    EXPECT_NEAR(body->position().y, 1.5f, 0.03f);
    // The bumper's box rests with its centre at 0.5, and the body sits 1 m above that, at 1.5.
    EXPECT_NEAR(bumper->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(bumperLog->Count("enter"), 1);
    EXPECT_EQ(bodyLog->Count("enter"), 1);
    // The contact is heard both by the child that owns the collider and by the body's object.
    // thisCollider tells the latter which of its shapes was touched.
    EXPECT_EQ(bodyLog->First("enter")->collision.GetContact(0).thisCollider, bumperBox);

    RaycastHit hit;
    // At y = 0.2 the ray can only meet the bumper, yet the hit's transform is that of the body and
    // not of the collider's object.
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, -5}, Vector3::forward(), &hit));
    EXPECT_EQ(hit.collider, bumperBox);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, body->transform());
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnceToBothSidesAndNeverPush) {
    GameObject* zone = ctx.Create("Zone");
    auto* zoneBox = StaticBox(zone, {0, 0, 0}, {4, 1, 4});
    zoneBox->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();

    GameObject* ball = ctx.Create("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    // Long enough to pass right through: the ball spends about 0.2 s in the zone and is far below
    // it at the end, so the exit has been reported as well.
    ctx.Seconds(2);

    EXPECT_LT(rb->position().y, -3.0f) << "fell straight through";
    EXPECT_EQ(zoneLog->Count("trigger enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger exit"), 1);
    EXPECT_GE(zoneLog->Count("trigger stay"), 1);
    // A trigger must not show up as an ordinary contact too.
    EXPECT_EQ(zoneLog->Count("enter"), 0);
    EXPECT_EQ(ballLog->Count("trigger enter"), 1);
    EXPECT_EQ(ballLog->Count("trigger exit"), 1);
    EXPECT_EQ(ballLog->First("trigger enter")->other, "Zone");
    EXPECT_EQ(zoneLog->First("trigger enter")->other, "Ball");
}

// The two boxes overlap fully, but neither has a body, and a pair without one reports nothing.
TEST_F(PhysicsTest, StaticTriggerAndStaticColliderDoNotMeet) {
    GameObject* zone = ctx.Create("Zone");
    StaticBox(zone, {0, 0, 0}, {4, 4, 4})->isTrigger = true;
    auto* log = zone->AddComponent<ContactLog>();
    StaticBox(ctx.Create("Wall"), {0, 0, 0}, {1, 1, 1});
    ctx.Seconds(0.5f);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(PhysicsTest, RaycastHonoursTheMaskAndReportsTheHit) {
    GameObject* nearWall = ctx.Create("Near");
    nearWall->layer = 8;
    // Its front face is half a thickness nearer than its centre, at z = 4.5; the far wall's is at
    // 9.5. These are the distances expected below.
    auto* nearBox = StaticBox(nearWall, {0, 0, 5}, {2, 2, 1});
    GameObject* farWall = ctx.Create("Far");
    farWall->layer = 9;
    auto* farBox = StaticBox(farWall, {0, 0, 10}, {2, 2, 1});
    GameObject* zone = ctx.Create("Zone");
    StaticBox(zone, {0, 0, 2}, {2, 2, 1})->isTrigger = true;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_EQ(hit.collider, nearBox) << "triggers are not hit by default";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, nearWall->transform());

    // The direction is three units long, but the distance still comes out in metres, so the ray
    // has to normalise it. The mask takes out layer 8 and with it the near wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, &hit, Mathf::Infinity, ~LayerMask::Bit(8)));
    EXPECT_EQ(hit.collider, farBox);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit, 4.0f)) << "too short";
    // The hit pointer is optional: null asks only whether something is hit. Nothing here lies on
    // layer 3.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), nullptr, 100, LayerMask::Bit(3)));
    // The final argument lets triggers count, and the zone, being nearest, is then hit first. A
    // mask of -1 has every layer set.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit, 100, -1, true));
    EXPECT_EQ(hit.collider->gameObject(), zone);

    auto all = Physics::RaycastAll({0, 0, 0}, Vector3::forward());
    // The zone lies on the ray too but is left out, as triggers are by default. The hits come
    // ordered from near to far.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, nearBox);
    EXPECT_EQ(all[1].collider, farBox);

    // Moved walls are found where they are now, without a step in between.
    nearWall->transform()->SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// The ray starts at the centre of the first box. It has to pass out of that box unnoticed and
// report the wall behind it.
TEST_F(PhysicsTest, RaysStartingInsideAColliderDoNotHitIt) {
    auto* box = StaticBox(ctx.Create("Box"), {0, 0, 0}, {2, 2, 2});
    auto* wall = StaticBox(ctx.Create("Wall"), {0, 0, 5}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), &hit));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NE(hit.collider, box);
}

TEST_F(PhysicsTest, SphereCastAndOverlapsFindWhatIsInTheWay) {
    auto* wall = StaticBox(ctx.Create("Wall"), {0, 0, 10}, {4, 4, 1});
    GameObject* pillar = ctx.Create("Pillar");
    pillar->layer = 12;
    auto* pillarBox = StaticBox(pillar, {3, 0, 0}, {1, 1, 1});
    auto* start = StaticBox(ctx.Create("Start"), {0, 0, 0}, {0.5f, 0.5f, 0.5f});

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), &hit, 20));
    EXPECT_EQ(hit.collider, wall) << "not the box it starts in";
    // The distance is how far the sphere's centre travels until it touches: 9.5 - 0.5 = 9. The hit
    // point lies on the wall's face at 9.5. A reach of 8.5 therefore finds nothing.
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), &hit, 8.5f));
    // Beside the wall's edge: the ray misses, the fat sphere does not.
    EXPECT_FALSE(Physics::Raycast({2.3f, 0, 0}, Vector3::forward(), nullptr, 20));
    // The wall ends at x = 2 and the sphere reaches from 1.8 to 2.8, so it catches the edge that
    // the thin ray passes.
    EXPECT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, Vector3::forward(), nullptr, 20));

    // From x = 1.4 the pillar's face at 2.5 is 1.1 away and the start box's at 0.25 is 1.15 away.
    // A radius of 1.2 reaches both, 1.0 neither. No order is promised, so either is accepted.
    auto near = Physics::OverlapSphere({1.4f, 0, 0}, 1.2f);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_TRUE((near[0] == pillarBox && near[1] == start) || (near[0] == start && near[1] == pillarBox));
    EXPECT_TRUE(Physics::OverlapSphere({1.4f, 0, 0}, 1.0f).empty());
    auto masked = Physics::OverlapSphere({1.4f, 0, 0}, 1.2f, LayerMask::Bit(12));
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0], pillarBox);
    // The pillar's top is at 0.5. A sphere of 0.3 at height 0.7 reaches down to 0.4 and overlaps;
    // at 0.9 it stops at 0.6 and does not.
    EXPECT_TRUE(Physics::CheckSphere({3, 0.7f, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({3, 0.9f, 0}, 0.3f));
    // The sphere sits right in the pillar, but the mask leaves out the pillar's layer 12, and
    // layer 0 as well.
    EXPECT_FALSE(Physics::CheckSphere({3, 0, 0}, 1.0f, ~LayerMask::Bit(12) & ~1));
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    Ground(11);
    Rigidbody* ghost = Box("Ghost", {0, 1, 0});
    ghost->gameObject()->layer = 10;
    Rigidbody* solid = Box("Solid", {3, 1, 0});
    solid->gameObject()->layer = 10;
    Physics::IgnoreLayerCollision(10, 11);
    // Asked with the layers swapped: the matrix is symmetric, so one call covers both orders.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    ctx.Seconds(1);
    EXPECT_LT(ghost->position().y, -1.0f) << "falls through an ignored layer";

    // Back on: the next body stops on the floor again.
    Physics::IgnoreLayerCollision(10, 11, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 11));
    // Both boxes fell through during the last second. This one is lifted back above the floor to
    // show that the pair of layers collides again.
    solid->SetPosition({3, 1, 0});
    ctx.Seconds(1);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
    // There is no layer 40. The call must log an error and go no further.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "IgnoreLayerCollision"));
}

TEST_F(PhysicsTest, ExplosionPushesAwayAndUpFallingOffWithDistance) {
    // Without gravity, the velocities read below come from the explosion alone.
    Physics::gravity = Vector3();
    Rigidbody* nearBox = Box("Near", {3, 0, 0});
    Rigidbody* farBox = Box("Far", {-7, 0, 0});
    Rigidbody* outside = Box("Outside", {0, 0, 15});
    for (Rigidbody* rb : {nearBox, farBox, outside})
        rb->AddExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::Impulse);
    ctx.Frames(1);

    Vector3 vn = nearBox->velocity(), vf = farBox->velocity();
    EXPECT_GT(vn.x, 0) << "away from the blast";
    EXPECT_LT(vf.x, 0);
    EXPECT_GT(vn.y, 0) << "and up, from the lowered centre";
    // With the falloff taken from the nearest surface, near gets 100 * (1 - 0.25) = 75 and far 100
    // * (1 - 0.65) = 35, just over twice as much. The lowered centre changes the direction of the
    // push, not its strength.
    EXPECT_GT(vn.magnitude(), vf.magnitude() * 2) << "near 2.5 m from its surface, far 6.5 m";
    // 100 N·s * (1 - 2.5 / 10) onto 1 kg.
    EXPECT_NEAR(vn.magnitude(), 75.0f, 1.0f);
    // Its nearest face is 14.5 m away, beyond the radius of 10, so it must get nothing at all.
    EXPECT_EQ(outside->velocity(), Vector3());
}

TEST_F(PhysicsTest, ForcesMovesAndDrag) {
    Physics::gravity = Vector3();
    Rigidbody* a = Box("A", {0, 0, 0}, 2);
    Rigidbody* b = Box("B", {10, 0, 0}, 2);
    b->drag = 5;
    a->AddForce({4, 0, 0}, ForceMode::Impulse);
    b->AddForce({4, 0, 0}, ForceMode::Impulse);
    // 4 N s on 2 kg is 2 m/s. It is read before any step, so an impulse has to change the velocity
    // at once.
    EXPECT_NEAR(a->velocity().x, 2.0f, 1e-5f);
    ctx.Seconds(1);
    EXPECT_NEAR(a->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(a->position().x, 2.0f, 0.05f);
    // (1 - 5 * 0.02) per step for 50 steps.
    EXPECT_NEAR(b->velocity().x, 2.0f * std::pow(0.9f, 50.0f), 1e-3f);

    // Torque at a point spins; a relative force follows the body's facing.
    Rigidbody* c = Box("C", {0, 0, 10});
    c->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 10}, ForceMode::Impulse);
    // The push along +z acts half a metre to the +x side of the centre. The torque is r x F =
    // (0.5, 0, 0) x (0, 0, 1) = (0, -0.5, 0), so the spin about y is negative.
    EXPECT_LT(c->angularVelocity().y, 0);
    EXPECT_NEAR(c->GetPointVelocity({0, 0, 10}).z, 1.0f, 1e-4f);
    Rigidbody* d = Box("D", {0, 0, -10});
    d->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ctx.Frames(1);
    d->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    // A yaw of 90 degrees turns the body's own +z into the world's +x, so the push of 1 m/s shows
    // up there. VelocityChange leaves the mass out.
    EXPECT_NEAR(d->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPushOthers) {
    Ground();
    Rigidbody* pusher = Box("Pusher", {-3, 0.5f, 0}, 1, {1, 1, 3});
    pusher->isKinematic = true;
    Rigidbody* crate = Box("Crate", {0, 0.5f, 0});
    ctx.Seconds(0.5f);
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-5f) << "no gravity for kinematic bodies";

    for (int i = 0; i < 60; ++i) {
        // Each target is built on the position the last step reached, so a frame has to be exactly
        // one fixed step. In a shorter frame without a step the same target would be set twice,
        // and the 60 moves of 0.05 m would not add up to 3 m.
        pusher->MovePosition(pusher->position() + Vector3(0.05f, 0, 0));
        ctx.Frames(1, Time::fixedDeltaTime);
    }
    EXPECT_NEAR(pusher->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pusher->transform()->position().x, 0.0f, 1e-3f);
    // The pusher ends at x = 0 with its front at 0.5, so a unit crate ahead of it has its centre
    // at about 1 or further.
    EXPECT_GT(crate->position().x, 0.9f) << "pushed ahead";

    pusher->transform()->SetPosition({5, 3, 5});
    ctx.Frames(2);
    // Moving the transform of a kinematic body is a teleport, and the body takes the new place
    // over exactly.
    EXPECT_EQ(pusher->position(), Vector3(5, 3, 5));
}

TEST_F(PhysicsTest, ConstraintsHoldFrozenAxes) {
    Ground();
    Rigidbody* bead = Box("Bead", {0, 0.5f, 0});
    bead->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                        RigidbodyConstraints::FreezeRotation;
    ctx.Frames(1);
    // Applied at a corner, this would send the box sliding and tumbling if its axes were free.
    // Only the 5 m/s upwards may take effect: about a second in the air, so it is down again
    // within the two seconds.
    bead->AddForceAtPosition({30, 5, 30}, {0.5f, 0.5f, 0.5f}, ForceMode::Impulse);
    ctx.Seconds(2);
    EXPECT_NEAR(bead->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(bead->position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(bead->rotation(), Quaternion::identity()), 0.0f, 0.01f);
    EXPECT_NEAR(bead->position().y, 0.5f, 0.05f) << "y stays free: up and back down";

    // Constraints cleared: it may move again.
    bead->constraints = RigidbodyConstraints::None;
    bead->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    ctx.Seconds(0.2f);
    EXPECT_GT(bead->position().x, 0.3f);
}

TEST_F(PhysicsTest, TeleportsAndChangedFieldsTakeEffect) {
    Ground();
    Rigidbody* crate = Box("Crate", {0, 0.5f, 0}, 5);
    ctx.Seconds(0.5f);
    // Written to the transform, not the body: the body has to take over the new place rather than
    // write its old one back.
    crate->transform()->SetPosition({10, 0.5f, 0});
    ctx.Seconds(0.2f);
    EXPECT_NEAR(crate->position().x, 10.0f, 1e-3f) << "picked up the new pose";

    auto* box = crate->GetComponent<BoxCollider>();
    // Changed on a living collider. The taller box starts out 1 m deep in the floor and has a
    // second to be pushed up until half its height, 1.5, is above it.
    box->size = {1, 3, 1};
    ctx.Seconds(1);
    EXPECT_NEAR(crate->position().y, 1.5f, 0.03f) << "rests on its taller box";

    crate->transform()->SetLocalScale({1, 0.5f, 1});
    ctx.Seconds(1);
    // The 3 m box at half scale is 1.5 m tall, so it rests at 0.75. The size field itself is
    // unchanged.
    EXPECT_NEAR(crate->position().y, 0.75f, 0.03f) << "scale follows the transform";

    crate->useGravity = false;
    crate->SetPosition({10, 5, 0});
    ctx.Seconds(0.5f);
    EXPECT_NEAR(crate->position().y, 5.0f, 1e-3f);
    // Gravity is shared by all tests, and several of them set it to zero. Finding the usual value
    // here means that such a change does not carry over.
    EXPECT_EQ(Physics::gravity, Vector3(0, -9.81f, 0));
}

TEST_F(PhysicsTest, AddingAndRemovingABodyTurnsCollidersDynamicAndStaticAgain) {
    Ground();
    GameObject* brick = ctx.Create("Brick");
    auto* box = StaticBox(brick, {0, 3, 0}, {1, 1, 1});
    ctx.Seconds(0.5f);
    EXPECT_EQ(brick->transform()->position(), Vector3(0, 3, 0)) << "static: stays put";

    // A wall part breaking loose: a body added, and pushed in the same breath.
    auto* rb = brick->AddComponent<Rigidbody>();
    rb->mass = 10;
    // No step has run since the body was added, so the push must not get lost while the collider
    // changes from static to dynamic. After 0.3 s it is about 0.44 m lower and 1.5 m along z.
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    ctx.Seconds(0.3f);
    EXPECT_LT(brick->transform()->position().y, 2.7f);
    EXPECT_GT(brick->transform()->position().z, 1.0f);
    EXPECT_EQ(box->attachedRigidbody(), rb);

    Object::Destroy(rb);
    // Destroy takes effect later, so a frame runs before the resting place is noted. From there on
    // the position must not change at all.
    ctx.Frames(1);
    Vector3 where = brick->transform()->position();
    ctx.Seconds(0.5f);
    EXPECT_EQ(brick->transform()->position(), where) << "static again, in the air";
    RaycastHit hit;
    // The collider outlived its body. The ray has to find it where it stopped, not where it stood
    // as a wall, and with no body attached.
    ASSERT_TRUE(Physics::Raycast(where + Vector3(0, 5, 0), Vector3::down(), &hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, ABodyInsideAnotherBodysHierarchyMovesOnItsOwn) {
    Physics::gravity = Vector3();
    // The child's body comes first, so the world meets it before its parent's.
    GameObject* cartObject = ctx.Create("Cart");
    cartObject->AddComponent<BoxCollider>();
    GameObject* ball = ctx.Create("Ball", cartObject->transform());
    ball->transform()->SetLocalPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>();
    Rigidbody* ballBody = ball->AddComponent<Rigidbody>();
    Rigidbody* cart = cartObject->AddComponent<Rigidbody>();
    // Both the ball and its parent carry a body. The collider belongs to the nearest one, its own.
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->attachedRigidbody(), ballBody);
    ctx.Frames(1);
    cart->SetVelocity({2, 0, 0});
    ballBody->SetVelocity({0, 0, 1});
    ctx.Seconds(1);
    EXPECT_NEAR(cart->position().x, 2.0f, 0.05f);
    // The cart's move carries its child transforms along, but the ball's body sets its own world
    // pose. If the parent's motion were added as well, x would read 2 here.
    EXPECT_NEAR(ballBody->position().x, 0.0f, 1e-3f) << "not dragged along by its parent's motion";
    EXPECT_NEAR(ballBody->position().z, 1.0f, 0.05f);
    EXPECT_NEAR(ball->transform()->position().y, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, CollidersAnswerBoundsAndClosestPoints) {
    GameObject* g = ctx.Create("Shapes");
    g->transform()->SetPosition({1, 2, 3});
    g->transform()->SetLocalScale({2, 2, 2});
    auto* box = g->AddComponent<BoxCollider>();
    box->center = {0.5f, 0, 0};
    Bounds b = box->bounds();
    // The local centre of 0.5 is doubled by the scale and added to the object's x: 1 + 2 * 0.5 =
    // 2. The unit box becomes 2 m wide, so it reaches to x = 3 and up to y = 3.
    EXPECT_NEAR(b.center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    Vector3 p = box->ClosestPoint({10, 2, 3});
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_EQ(box->ClosestPoint({2, 2, 3}), Vector3(2, 2, 3)) << "inside";
    EXPECT_NEAR(box->ClosestPointOnBounds({2, 10, 3}).y, 3.0f, 1e-5f);

    auto* sphere = ctx.Create("Sphere")->AddComponent<SphereCollider>();
    EXPECT_NEAR(sphere->ClosestPoint({0, 0, 5}).z, 0.5f, 1e-5f);
    auto* capsule = ctx.Create("Capsule")->AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along z. Its default length then shows in the z extent, and its
    // radius of 0.5 upwards.
    capsule->direction = 2;
    EXPECT_NEAR(capsule->bounds().extents.z, 1.0f, 1e-5f);
    EXPECT_NEAR(capsule->ClosestPoint({0, 3, 0.2f}).y, 0.5f, 1e-5f);

    auto mesh = std::make_shared<Mesh>();
    // A tetrahedron. Its lowest part is the edge at y = -1, which is the nearest to a point far
    // below it.
    mesh->SetVertices({{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
    auto* hull = ctx.Create("Hull")->AddComponent<MeshCollider>();
    hull->sharedMesh = mesh;
    hull->convex = true;
    EXPECT_NEAR(hull->bounds().size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(hull->ClosestPoint({0, -5, 0}).y, -1.0f, 0.02f);
}

TEST_F(PhysicsTest, MeshCollidersCarryBodies) {
    // A floor as a triangle mesh, and a convex body falling on it.
    auto floor = std::make_shared<Mesh>();
    floor->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
    // Two triangles make a flat 20 m square without thickness. It is not marked convex, unlike the
    // falling cube.
    floor->SetTriangles({0, 1, 2, 0, 2, 3});
    ctx.Create("Floor")->AddComponent<MeshCollider>()->sharedMesh = floor;

    auto cube = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    cube->SetVertices(v);
    GameObject* g = ctx.Create("Rock");
    g->transform()->SetPosition({0, 2, 0});
    auto* mc = g->AddComponent<MeshCollider>();
    mc->sharedMesh = cube;
    mc->convex = true;
    auto* rb = g->AddComponent<Rigidbody>();
    ctx.Seconds(2);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);

    RaycastHit hit;
    // From below, the ray meets the back of the floor's triangles. It must hit all the same, and
    // the normal has to point back at the ray.
    ASSERT_TRUE(Physics::Raycast({5, -3, 5}, Vector3::up(), &hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f) << "from underneath too";
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), &hit));
    EXPECT_EQ(hit.collider, mc) << "the rock, before the floor";
}

TEST_F(PhysicsTest, JointHoldsBelowItsBreakForceAndBreaksAbove) {
    class BreakListener : public Behaviour {
    public:
        int breaks = 0;
        float force = 0;
        // The joint tells its object by message. The force is read inside the handler, from a
        // static that holds the force of the latest break.
        bool OnMessage(std::string_view name) override {
            if (name != "OnJointBreak") return false;
            ++breaks;
            force = Joint::lastBreakForce;
            return true;
        }
    };
    Rigidbody* lamp = Box("Lamp", {0, 5, 0}, 10);
    auto* hinge = lamp->gameObject()->AddComponent<HingeJoint>();
    // The top of the lamp: 5 + 0.5 = 5.5 in the world. The joint has no connected body, so it
    // holds that point fixed in space.
    hinge->anchor = {0, 0.5f, 0};
    hinge->breakForce = 500;
    auto* listener = lamp->gameObject()->AddComponent<BreakListener>();
    ctx.Seconds(1);
    EXPECT_NEAR(lamp->position().y, 5.0f, 0.02f) << "98 N hangs on a 500 N joint";
    EXPECT_NEAR(hinge->currentForce().magnitude(), 98.1f, 5.0f);
    EXPECT_EQ(listener->breaks, 0);
    EXPECT_NEAR(hinge->connectedAnchor.y, 5.5f, 1e-4f) << "configured from where it was made";

    // No force mode is given, so this is a steady force in newtons and not an impulse: 2000 N
    // against a limit of 500.
    lamp->AddForce({0, -2000, 0});
    ctx.Frames(3, Time::fixedDeltaTime);
    EXPECT_EQ(listener->breaks, 1);
    EXPECT_GT(listener->force, 500.0f);
    // A joint that breaks removes its own component, so do not use the hinge pointer after this.
    EXPECT_EQ(lamp->GetComponent<HingeJoint>(), nullptr) << "the joint is gone";
    ctx.Seconds(0.5f);
    EXPECT_LT(lamp->position().y, 4.0f) << "and the lamp falls";
}

TEST_F(PhysicsTest, ConfigurableJointLocksAndFreesAxes) {
    Physics::gravity = Vector3();
    Rigidbody* anchorBody = Box("Frame", {0, 0, 0}, 1);
    // Kinematic, so that the frame is not dragged along when the part pulls on it.
    anchorBody->isKinematic = true;
    Rigidbody* part = Box("Door", {2, 0, 0}, 1);
    auto* joint = part->gameObject()->AddComponent<ConfigurableJoint>();
    joint->connectedBody = anchorBody;
    joint->xMotion = ConfigurableJointMotion::Locked;
    joint->yMotion = ConfigurableJointMotion::Locked;
    joint->zMotion = ConfigurableJointMotion::Free;
    JointSettings::LockAll(*joint);
    // Has to follow LockAll, so that locking cannot take the free axis back.
    joint->zMotion = ConfigurableJointMotion::Free;
    ctx.Frames(1);
    // The same speed on all three axes: x and y must be held, while z slides about 1.5 m in half a
    // second.
    part->SetVelocity({3, 3, 3});
    ctx.Seconds(0.5f);
    EXPECT_NEAR(part->position().x, 2.0f, 0.02f);
    EXPECT_NEAR(part->position().y, 0.0f, 0.02f);
    EXPECT_GT(part->position().z, 1.0f) << "slides along the free axis";

    // Captured and written back onto a fresh joint after the part was moved away.
    joint->weldWhileLocked = true;
    // Has to be captured while the joint still exists. The copy keeps the connected body, the
    // motions and the place of the part, so that nothing below depends on the destroyed joint.
    JointSettings saved = JointSettings::Capture(*joint);
    Vector3 home = part->transform()->localPosition();
    Object::DestroyImmediate(joint);
    part->transform()->SetPosition({9, 9, 9});
    auto* again = part->gameObject()->AddComponent<ConfigurableJoint>();
    saved.ApplyTo(*again);
    // The part stood at (9, 9, 9) when the fresh joint was added. ApplyTo has to bring it back
    // home first, or the joint would lock it in the wrong place.
    EXPECT_EQ(part->transform()->localPosition(), home);
    EXPECT_EQ(again->connectedBody.get(), anchorBody);
    EXPECT_EQ(again->zMotion, ConfigurableJointMotion::Free);
    EXPECT_EQ(again->angularXMotion, ConfigurableJointMotion::Locked);
    EXPECT_TRUE(again->weldWhileLocked);
}

// A part held with every motion locked (a car's panel) is carried as part of
// the body it is held to; everything the game asks of it answers as before.
TEST_F(PhysicsTest, ALockedPartRidesWithItsBodyAndHearsItsOwnContacts) {
    Ground();
    Rigidbody* car = Box("Car", {0, 2, 0}, 100, {2, 1, 4});
    // On the roof, 5 cm clear of it, a child of the car as panels are.
    Rigidbody* part = Box("Hood", {0, 2.6f, 1}, 10, {1.6f, 0.1f, 1.5f});
    // True keeps the world pose, so the part stays 5 cm clear of the roof and does not jump when
    // it becomes a child.
    part->transform()->SetParent(car->transform(), true);
    auto* joint = part->gameObject()->AddComponent<ConfigurableJoint>();
    joint->connectedBody = car;
    JointSettings::LockAll(*joint);
    joint->weldWhileLocked = true;
    auto* partLog = part->gameObject()->AddComponent<ContactLog>();
    auto* carLog = car->gameObject()->AddComponent<ContactLog>();
    ctx.Seconds(2);

    EXPECT_NEAR(car->position().y, 0.5f, 0.02f) << "landed and resting";
    // Measured in the car's own frame, so the drop and the landing cancel out and only a shift of
    // the part against the car remains.
    Vector3 onCar = car->transform()->InverseTransformPoint(part->position());
    EXPECT_NEAR(Vector3::Distance(onCar, {0, 0.6f, 1}), 0.0f, 2e-3f) << "still where it was held";
    // The part has no separate motion while welded, but the joint still has to report the 10 kg *
    // 9.81 = 98.1 N it carries.
    EXPECT_NEAR(joint->currentForce().y, 98.1f, 5.0f) << "the joint carries its weight";
    EXPECT_EQ(partLog->Count("enter"), 0) << "the part never touched the car or the floor";
    EXPECT_EQ(carLog->Count("enter"), 1);

    // A crate dropped on it meets the part, not the car.
    Rigidbody* crate = Box("Crate", {0, 2, 1}, 5, {0.5f, 0.5f, 0.5f});
    auto* crateLog = crate->gameObject()->AddComponent<ContactLog>();
    ctx.Seconds(1);
    ASSERT_NE(partLog->First("enter"), nullptr);
    EXPECT_EQ(partLog->First("enter")->other, "Crate");
    ASSERT_NE(crateLog->First("enter"), nullptr);
    const Collision& c = crateLog->First("enter")->collision;
    // The shape may be carried by the car, but the contact has to name the part's own body and
    // collider.
    EXPECT_EQ(c.rigidbody, part);
    EXPECT_EQ(c.collider, part->GetComponent<BoxCollider>());
    EXPECT_NEAR(crate->position().y, 1.15f + 0.25f, 0.03f) << "rests on the part";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 1.1f, 1}, Vector3::left(), &hit));
    EXPECT_EQ(hit.rigidbody, part) << "rays name it too";
    // Removed at once, so that its weight and contacts do not disturb the throw that follows.
    Object::DestroyImmediate(crate->gameObject());

    // Thrown up spinning, it moves as a point of the car does.
    car->SetVelocity({0, 5, 0});
    car->SetAngularVelocity({0, 2, 0});
    ctx.Frames(1, Time::fixedDeltaTime);
    // (A solved joint may lag the car by a few cm/s; the spin alone moves the part at 2 m/s.)
    EXPECT_LT(Vector3::Distance(part->velocity(), car->GetPointVelocity(part->worldCenterOfMass())), 0.1f);
    EXPECT_NEAR(part->angularVelocity().y, car->angularVelocity().y, 1e-4f);
    EXPECT_GT(part->velocity().magnitude(), 4.0f);

    // Torn off in the air, it flies on as it was carried, on its own from then.
    const Vector3 carried = part->velocity();
    Object::DestroyImmediate(joint);
    // Freed from the car's transform as well, keeping its world pose. As a child it would still be
    // attached in the hierarchy.
    part->transform()->SetParent(nullptr, true);
    ctx.Frames(1, Time::fixedDeltaTime);
    // One step later only gravity may have been added, 9.81 * 0.02 = about 0.2 m/s. Letting go
    // must neither lose nor double the velocity it was carried with.
    EXPECT_LT(Vector3::Distance(part->velocity(), carried + Physics::gravity * Time::fixedDeltaTime), 0.01f);
    car->SetVelocity(Vector3());
    car->SetAngularVelocity(Vector3());
    const float partY = part->position().y, carY = car->position().y;
    ctx.Frames(10, Time::fixedDeltaTime);
    EXPECT_GT(part->position().y - partY, car->position().y - carY + 0.5f)
        << "the car stopped, the part did not";
}

TEST_F(PhysicsTest, JoiningAMovingBodyKeepsTheMomentumWeldedOrSolved) {
    // A car coasting at 10 m/s takes on a part at rest above its centre: the
    // pair keeps the car's momentum and pitches, whether the joint is solved or welded.
    float spin[2];
    // The first round solves the joint step by step, the second welds it. The rest of the set-up
    // is the same, so that the two spins can be compared.
    for (int weld = 0; weld < 2; ++weld) {
        // Clears the first round's objects. Gravity is set after the reset, and in both rounds.
        Engine::Reset();
        Physics::gravity = Vector3();
        Rigidbody* car = Box("Car", {0, 0, 0}, 100, {2, 1, 4});
        Rigidbody* part = Box("Roof", {0, 1.2f, 0}, 10, {1, 0.2f, 1});
        ctx.Frames(1, Time::fixedDeltaTime);
        // Only the car moves when the joint is made. The part is at rest, so joining has to share
        // out the car's 100 * 10 = 1000 kg m/s, leaving both at about 9.1 m/s.
        car->SetVelocity({0, 0, 10});
        auto* joint = part->gameObject()->AddComponent<ConfigurableJoint>();
        joint->connectedBody = car;
        JointSettings::LockAll(*joint);
        joint->weldWhileLocked = weld == 1;
        ctx.Frames(25, Time::fixedDeltaTime);
        const float momentum = 100 * car->velocity().z + 10 * part->velocity().z;
        EXPECT_NEAR(momentum, 1000.0f, 10.0f) << (weld ? "welded" : "solved");
        spin[weld] = car->angularVelocity().x;
    }
    EXPECT_LT(spin[0], -0.1f) << "the part held back above the centre pitches the car";
    // The solver and the weld work in different ways, so the pitch has to agree within a fifth and
    // not exactly.
    EXPECT_NEAR(spin[1], spin[0], std::fabs(spin[0]) * 0.2f);
}

TEST_F(PhysicsTest, ALockedPartBreaksOffAboveItsBreakForce) {
    // Counts break messages. Returning true tells the sender that the message was handled.
    class BreakListener : public Behaviour {
    public:
        int breaks = 0;
        bool OnMessage(std::string_view name) override {
            if (name != "OnJointBreak") return false;
            ++breaks;
            return true;
        }
    };
    Ground();
    Rigidbody* car = Box("Car", {0, 0.5f, 0}, 100, {2, 1, 4});
    // A door on the side, clear of the floor and 5 cm off the car.
    Rigidbody* part = Box("Door", {1.1f, 0.6f, 0}, 10, {0.1f, 0.6f, 1.2f});
    auto* joint = part->gameObject()->AddComponent<ConfigurableJoint>();
    joint->connectedBody = car;
    JointSettings::LockAll(*joint);
    joint->weldWhileLocked = true;
    joint->breakForce = 500;
    auto* listener = part->gameObject()->AddComponent<BreakListener>();
    ctx.Seconds(1);
    EXPECT_EQ(listener->breaks, 0) << "98 N hangs on a 500 N joint";
    EXPECT_NEAR(part->position().y, 0.6f, 0.02f);

    // The force is given to the part's body even though the part is welded. It has to reach the
    // joint's check of its break force all the same.
    part->AddForce({0, -2000, 0});
    ctx.Frames(3, Time::fixedDeltaTime);
    EXPECT_EQ(listener->breaks, 1);
    EXPECT_GT(Joint::lastBreakForce, 500.0f);
    EXPECT_EQ(part->GetComponent<ConfigurableJoint>(), nullptr) << "the joint is gone";
    ctx.Seconds(1);
    // The door is 0.6 m high, so lying against the floor upright its centre is at 0.3, down from
    // 0.6.
    EXPECT_LT(part->position().y, 0.35f) << "and the door dropped to the floor";
    EXPECT_NEAR(car->position().y, 0.5f, 0.02f) << "the car stays where it was";
}

TEST_F(PhysicsTest, ObjectsDestroyedInsideCallbacksAreSkipped) {
    // Destroys what touches it at once, and its own object at the end of the frame.
    static int hits, heardByFloor;
    // A local class cannot use the test's local variables, so the counters are static. They are
    // set back here because statics keep their values between runs.
    hits = heardByFloor = 0;
    class Wrecker : public Behaviour {
    public:
        void OnCollisionEnter(Collision& c) override {
            ++hits;
            // Destroys the other object while the step's contacts are still being handed out.
            // Contacts still waiting must not touch what is gone.
            Object::DestroyImmediate(c.gameObject);
            Object::Destroy(gameObject());
        }
        void OnTriggerEnter(Collider& other) override {
            ++hits;
            Object::DestroyImmediate(other.gameObject());
        }
    };
    class Listener : public Behaviour {
    public:
        void OnCollisionEnter(Collision&) override { ++heardByFloor; }
    };
    BoxCollider* floor = Ground();
    auto* wrecker = floor->gameObject()->AddComponent<Wrecker>();
    // Added after the Wrecker on the same object, so it would be called after it, when the floor
    // has already been marked for destruction.
    floor->gameObject()->AddComponent<Listener>();
    // Two crates land in the same step.
    Ref<Rigidbody> first = Box("First", {-2, 0.6f, 0});
    Rigidbody* second = Box("Second", {2, 0.6f, 0});
    auto* secondLog = second->gameObject()->AddComponent<ContactLog>();
    // The Ref reads as null once the object is gone, so it can be checked afterwards, where the
    // plain pointer could not be.
    Ref<Wrecker> wreckerRef = wrecker;
    ctx.Seconds(0.5f);

    EXPECT_EQ(hits, 1) << "once: the floor was on its way out after that";
    EXPECT_FALSE(wreckerRef.get());
    EXPECT_FALSE(first.get()) << "destroyed inside the callback";
    // Only the first crate was destroyed by the callback. The second is still alive, which is why
    // its plain pointer and its log can be used here.
    EXPECT_TRUE(second->alive());
    EXPECT_EQ(heardByFloor, 0) << "the floor was on its way out: no more callbacks to it";
    ASSERT_EQ(secondLog->Count("enter"), 1) << "the survivor still heard its own contact";
    EXPECT_EQ(secondLog->First("enter")->other, "Ground");
    EXPECT_LT(second->position().y, 0.0f) << "and fell once the floor went";

    GameObject* zone = ctx.Create("Zone");
    StaticBox(zone, {0, 0, 20}, {3, 3, 3})->isTrigger = true;
    zone->AddComponent<Wrecker>();
    // Set back for the trigger half. This hook destroys just the visitor and leaves the zone
    // alone, so each of the three balls is counted.
    hits = 0;
    for (int i = 0; i < 3; ++i)
        Box("Ball" + std::to_string(i), {0, 1.0f + 2.0f * i, 20}, 1, {0.5f, 0.5f, 0.5f});
    ctx.Seconds(2);
    EXPECT_EQ(hits, 3);
    EXPECT_FALSE(GameObject::Find("Ball0"));
    EXPECT_FALSE(GameObject::Find("Ball2"));
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsLeaveTheWorld) {
    Ground();
    Rigidbody* crate = Box("Crate", {0, 0.5f, 0});
    ctx.Seconds(0.3f);
    // The body stays and keeps falling; only its shape leaves the world. With nothing to rest on,
    // half a second takes it more than a metre down.
    crate->GetComponent<BoxCollider>()->enabled = false;
    ctx.Seconds(0.5f);
    EXPECT_LT(crate->position().y, -0.2f) << "no shape: falls through";

    auto* wall = StaticBox(ctx.Create("Wall"), {0, 0, 5}, {2, 2, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    // No frame runs before the next ray, so switching an object off or on has to reach the queries
    // straight away.
    wall->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
    wall->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward()));
}

// The world follows transforms by their changes: whatever moves a collider
// (its own transform, a parent, a new parent, a scale) reaches the next query
// without a step, however many moves came in between.
TEST_F(PhysicsTest, QueriesFollowEveryWayAColliderCanMove) {
    GameObject* rig = ctx.Create("Rig");
    GameObject* other = ctx.Create("Other");
    GameObject* post = ctx.Create("Post", rig->transform());
    auto* box = StaticBox(post, {0, 0, 0}, {1, 1, 1});
    // Drops a ray at the given x and accepts only this box, so another collider in the way would
    // not pass for it.
    auto hitAt = [&](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, 0}, Vector3::down(), &hit, 20) && hit.collider == box;
    };
    // The world learns of the box at its first place before any of the moves begins.
    ctx.Frames(1);
    ASSERT_TRUE(hitAt(0));

    struct Case {
        const char* what;
        std::function<void()> move;
        float x;  // where the post stands after it
    };
    // The moves build on each other, so their order matters. The post stands at its parent's x
    // plus its own local place: 6 + 2 = 8, then -10 + 2 = -8, then -20 + 2 = -18, and with the
    // parent's scale doubled, -20 + 4 = -16.
    const Case cases[] = {
        {"the parent moves",
         [&] {
             rig->transform()->SetPosition({4, 0, 0});
         },
         4},
        {"and again, with nothing read between",
         [&] {
             rig->transform()->SetPosition({5, 0, 0});
             // The second move comes before anything has read the first, so a pending change must
             // not hide a newer one.
             rig->transform()->SetPosition({6, 0, 0});
         },
         6},
        {"its own local place",
         [&] {
             post->transform()->SetLocalPosition({2, 0, 0});
         },
         8},
        {"a new parent somewhere else",
         [&] {
             other->transform()->SetPosition({-10, 0, 0});
             // False keeps the local place of 2 and lets the world place change. Keeping the world
             // pose would leave the post at 8.
             post->transform()->SetParent(other->transform(), false);
         },
         -8},
        {"the new parent moves",
         [&] {
             other->transform()->SetPosition({-20, 0, 0});
         },
         -18},
        {"the old parent moves: nothing",
         [&] {
             rig->transform()->SetPosition({30, 0, 0});
         },
         -18},
        {"the new parent doubles in size",
         [&] {
             other->transform()->SetLocalScale({2, 2, 2});
         },
         -16},
    };
    float was = 0;
    for (const Case& c : cases) {
        c.move();
        EXPECT_TRUE(hitAt(c.x)) << c.what;
        // When a move should change nothing, the old place is the current one and cannot be
        // checked as empty.
        if (c.x != was) {
            EXPECT_FALSE(hitAt(was)) << c.what << ": still at its old place";
        }
        was = c.x;
    }
}

// A body's children move with it: after the step writes the body's pose
// back, the rays find its child box under the body's new place, and a move
// the game makes between steps to what holds that box still counts.
TEST_F(PhysicsTest, ChildCollidersOfAFallingBodyAreWhereTheBodyIs) {
    Ground();
    Rigidbody* body = Box("Body", {0, 5, 0}, 10);
    GameObject* elbow = ctx.Create("Elbow", body->transform());
    // Two levels below the body, so the arm's place depends on both the falling body and the elbow
    // between them.
    GameObject* arm = ctx.Create("Arm", elbow->transform());
    arm->transform()->SetLocalPosition({3, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    ctx.Seconds(0.3f);
    // Nothing has read the arm's pose since the step moved the body.
    elbow->transform()->SetLocalPosition({0, 0, 4});
    // The first read since the step, and it has to take in both changes: the fall of the body and
    // the elbow's 4 m along z.
    const Vector3 at = arm->transform()->position();
    ASSERT_LT(at.y, 4.8f) << "it fell";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 3, 0), Vector3::down(), &hit, 10));
    EXPECT_EQ(hit.collider, armBox);
    EXPECT_NEAR(hit.point.y, at.y + 0.5f, 0.05f);
    // The same height but 4 m back, where the arm was before the elbow moved. The ray is just 3 m
    // long, so that it ends in the air and cannot find the ground instead.
    EXPECT_FALSE(Physics::Raycast(at + Vector3(0, 3, -4), Vector3::down(), &hit, 3.0f))
        << "gone from where it was";
}

// Contacts go to the hooks a class has: one that listens only for the start
// of a touch still hears every start beside one that listens to the whole
// touch, and a listener added in mid-touch hears it go on, not start.
TEST_F(PhysicsTest, EachHookHearsItsOwnPhaseBesideTheOthers) {
    // Shared by the local classes below, which cannot reach the test's own variables.
    static int enters, exits, stays, laterStays, laterEnters;
    enters = exits = stays = laterStays = laterEnters = 0;
    class Starts : public Behaviour {
    public:
        // Adds one only if the contact arrives with points, so a start without them would leave
        // the count short.
        void OnCollisionEnter(Collision& c) override { enters += c.contactCount() > 0; }
        void OnCollisionExit(Collision&) override { ++exits; }
    };
    class Whole : public Behaviour {
    public:
        // Has no start hook, so what it counts must not depend on one being there.
        void OnCollisionStay(Collision& c) override { stays += c.contactCount() > 0; }
    };
    class Later : public Behaviour {
    public:
        void OnCollisionEnter(Collision&) override { ++laterEnters; }
        void OnCollisionStay(Collision&) override { ++laterStays; }
    };
    Ground();
    Rigidbody* crate = Box("Crate", {0, 1, 0});
    crate->gameObject()->AddComponent<Starts>();
    crate->gameObject()->AddComponent<Whole>();
    for (int drop = 0; drop < 2; ++drop) {
        // In the first round this changes nothing. In the second it lifts the resting crate off
        // the floor, which gives the one exit and the second landing.
        crate->SetPosition({0, 1, 0});
        ctx.Seconds(1);
    }
    EXPECT_EQ(enters, 2) << "both landings, with their contact points";
    EXPECT_EQ(exits, 1) << "lifted once";
    // Each drop of half a metre takes about 0.32 s, leaving some 34 steps of rest in its second,
    // so about 68 for the two.
    EXPECT_GT(stays, 60) << "resting, with contact points";

    // The crate is already resting on the floor, so the new listener may hear the touch go on but
    // must not be told that it starts.
    crate->gameObject()->AddComponent<Later>();
    ctx.Seconds(0.2f);
    EXPECT_EQ(laterEnters, 0);
    EXPECT_GT(laterStays, 5);
}

TEST_F(PhysicsTest, InjectedCollisionReachesBothSides) {
    auto* a = StaticBox(ctx.Create("A"), {0, 0, 0}, {1, 1, 1});
    auto* b = StaticBox(ctx.Create("B"), {0, 2, 0}, {1, 1, 1});
    auto* logA = a->gameObject()->AddComponent<ContactLog>();
    auto* logB = b->gameObject()->AddComponent<ContactLog>();
    // The values are given as the first collider sees them, and the second gets impulse, normal
    // and velocity reversed. The callbacks run inside the call, so the logs are read without a
    // frame.
    Physics::InjectCollision(*a, *b, {0, -3000, 0}, {0, 1, 0}, {0, -1, 0}, {0, -8, 0});
    ASSERT_EQ(logA->Count("enter"), 1);
    ASSERT_EQ(logB->Count("enter"), 1);
    const Collision& ca = logA->First("enter")->collision;
    const Collision& cb = logB->First("enter")->collision;
    EXPECT_EQ(ca.collider, b);
    EXPECT_EQ(cb.collider, a);
    EXPECT_EQ(ca.impulse, Vector3(0, -3000, 0));
    EXPECT_EQ(cb.impulse, Vector3(0, 3000, 0));
    EXPECT_EQ(cb.GetContact(0).normal, Vector3(0, 1, 0));
    EXPECT_EQ(cb.GetContact(0).thisCollider, b);
    EXPECT_EQ(cb.relativeVelocity, Vector3(0, 8, 0));
    // There is no sixth contact: the result is an empty one with no collider, and an error is
    // logged.
    EXPECT_EQ(ca.GetContact(5).thisCollider, nullptr);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "GetContact"));
}

// A pile of 50 boxes for 5 s, every position and rotation component.
std::vector<float> RunPile(TestContext& ctx) {
    GameObject* g = ctx.Create("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {50, 1, 50};
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 50; ++i) {
        GameObject* b = ctx.Create("Box");
        // Ten layers of five, with columns 0.6 m apart and shifted along z. The boxes are 1 m
        // wide, so neighbours start out overlapping and are pushed apart, which makes for a busy
        // pile.
        b->transform()->SetPosition({(i % 5) * 0.6f - 1.2f, 0.6f + (i / 5) * 1.1f, (i % 3) * 0.3f});
        b->transform()->SetRotation(Quaternion::Euler(i * 7.0f, i * 13.0f, 0));
        b->AddComponent<BoxCollider>();
        boxes.push_back(b->AddComponent<Rigidbody>());
    }
    ctx.Seconds(5);
    std::vector<float> out;
    for (auto* rb : boxes) {
        Vector3 p = rb->position();
        Quaternion q = rb->rotation();
        // Seven numbers a box, in the order the boxes were made, so y is found at index 1 and then
        // at every seventh.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST_F(PhysicsTest, SameRunTwiceGivesBitIdenticalPositions) {
    std::vector<float> first = RunPile(ctx);
    // Clears the first pile, so that the second run starts from the same empty world.
    Engine::Reset();
    std::vector<float> second = RunPile(ctx);
    ASSERT_EQ(first.size(), second.size());
    // Compares the bytes, so the smallest difference in rounding fails. The sizes are asserted
    // first, because the length of the first vector is used to read both.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The pile really moved and settled, so the comparison means something.
    float spread = 0;
    // Steps through the heights of the boxes. The highest has to end below the top layer's
    // starting height, 0.6 + 9 * 1.1 = 10.5.
    for (size_t i = 1; i < first.size(); i += 7) spread = std::max(spread, first[i]);
    EXPECT_LT(spread, 0.6f + 9 * 1.1f);
}

// ---------------------------------------------------------------- wheels

struct Car {
    // The car only points at its body and wheels; it does not own them, so the pointers die with
    // the objects, for instance on an engine reset.
    Rigidbody* body;
    WheelCollider* wheels[4];  // front left, front right, rear left, rear right
    // Drives the rear pair only, with t for each wheel, so the car gets twice that torque in all.
    void Motor(float t) { wheels[2]->motorTorque = wheels[3]->motorTorque = t; }
    void Brake(float t) {
        for (auto* w : wheels) w->brakeTorque = t;
    }
    // Turns the front pair, by the same angle on both sides.
    void Steer(float deg) { wheels[0]->steerAngle = wheels[1]->steerAngle = deg; }
    float Speed() const { return body->velocity().magnitude(); }
};

// 1200 kg on four 0.35 m wheels with 0.3 m of travel: rides with its frame at
// 0.35 + 0.15 + 0.3 = 0.8 m.
Car MakeCar(TestContext& ctx, Vector3 at) {
    GameObject* g = ctx.Create("Car");
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    Car car{};
    // The body is added before the wheels are made, so each wheel finds a body above it from the
    // start.
    car.body = g->AddComponent<Rigidbody>();
    car.body->mass = 1200;
    // Lowered to the height of the wheel mounts, which keeps the car from tipping in turns.
    car.body->centerOfMass = {0, -0.3f, 0};
    const Vector3 spots[4] = {
        {-0.8f, -0.3f, 1.35f}, {0.8f, -0.3f, 1.35f}, {-0.8f, -0.3f, -1.35f}, {0.8f, -0.3f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = ctx.Create("Wheel" + std::to_string(i), g->transform());
        w->transform()->SetLocalPosition(spots[i]);
        car.wheels[i] = w->AddComponent<WheelCollider>();
        car.wheels[i]->radius = 0.35f;
    }
    return car;
}

TEST_F(PhysicsTest, WheelSuspensionHoldsTheCarAtItsRideHeight) {
    Ground();
    Car car = MakeCar(ctx, {0, 1.0f, 0});
    ctx.Seconds(3);
    EXPECT_NEAR(car.body->position().y, 0.8f, 0.01f);
    EXPECT_LT(car.body->velocity().magnitude(), 0.01f);
    EXPECT_NEAR(Quaternion::Angle(car.body->rotation(), Quaternion::identity()), 0.0f, 0.5f);
    float total = 0;
    for (auto* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->isGrounded());
        ASSERT_TRUE(w->GetGroundHit(hit));
        // The 1200 kg are shared evenly by the four wheels.
        EXPECT_NEAR(w->sprungMass(), 300.0f, 1.0f);
        total += hit.force;
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.01f) << "wheel centre one radius above the floor";
    }
    // All the ground forces together have to carry the weight, 1200 * 9.81 = 11772 N.
    EXPECT_NEAR(total, 1200 * 9.81f, 100.0f);

    // The wheels' own ray filter: a plate on a layer they ignore is not there for them.
    GameObject* plate = ctx.Create("Plate");
    plate->layer = 9;
    StaticBox(plate, {0, 0.05f, 0}, {10, 0.1f, 10});
    // The plate's top is at 0.1. With its layer masked out, the wheels keep finding the floor
    // below it and the ride height stays the same.
    for (auto* w : car.wheels) w->layerMask = ~LayerMask::Bit(9);
    ctx.Seconds(1);
    EXPECT_NEAR(car.body->position().y, 0.8f, 0.01f);
    for (auto* w : car.wheels) w->layerMask = -1;
    ctx.Seconds(1);
    EXPECT_NEAR(car.body->position().y, 0.9f, 0.01f) << "now it rides on the plate";
    // The masks let the plate in again, but the wheels are on layer 0 and this pair is now
    // ignored, so the plate drops out a second time.
    Physics::IgnoreLayerCollision(0, 9);
    ctx.Seconds(1);
    EXPECT_NEAR(car.body->position().y, 0.8f, 0.01f) << "and the layer matrix counts too";

    // A disabled wheel carries nothing: that corner sinks.
    car.wheels[0]->enabled = false;
    ctx.Seconds(1);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    // The mount of the disabled wheel, which is at 0.5 when the car stands level.
    Vector3 fl = car.body->transform()->TransformPoint({-0.8f, -0.3f, 1.35f});
    EXPECT_LT(fl.y, 0.45f);
}

TEST_F(PhysicsTest, CarAcceleratesBrakesAndTurns) {
    Ground();
    Car car = MakeCar(ctx, {0, 0.85f, 0});
    ctx.Seconds(1);
    // 800 on each of two wheels of 0.35 m gives 1600 / 0.35 = 4571 N, and on 1200 kg that is 3.8
    // m/s2.
    car.Motor(800);
    ctx.Seconds(3);
    float speed = car.Speed();
    EXPECT_GT(speed, 9.0f) << "3.8 m/s2 for 3 s";
    EXPECT_LT(speed, 13.0f);
    EXPECT_GT(car.body->position().z, 12.0f) << "forward is +z";
    EXPECT_NEAR(car.body->position().x, 0.0f, 0.2f);
    // Even at 9 m/s a wheel of 0.35 m turns at about 246 rpm, so a wheel that rolls with the car
    // is well above this.
    EXPECT_GT(car.wheels[2]->rpm(), 200.0f);

    car.Motor(0);
    car.Brake(1500);
    float z = car.body->position().z;
    ctx.Seconds(4);
    EXPECT_LT(car.Speed(), 0.1f) << "stopped";
    EXPECT_LT(car.body->position().z - z, 20.0f);
    // The wheels must have come to rest along with the car.
    EXPECT_NEAR(car.wheels[0]->rpm(), 0.0f, 1.0f);

    // Steering right turns the heading right (clockwise seen from above).
    car.Brake(0);
    // The brakes are released first, as a brake torque stays set until it is changed.
    car.Motor(600);
    car.Steer(20);
    ctx.Seconds(3);
    Vector3 fwd = car.body->transform()->forward();
    EXPECT_GT(fwd.x, 0.3f);
    EXPECT_GT(car.body->angularVelocity().y, 0.1f);
    EXPECT_LT(Vector3::Angle(car.body->transform()->up(), Vector3::up()), 10.0f) << "still on its wheels";
}

TEST_F(PhysicsTest, HandbrakeMakesTheRearSlide) {
    // Same speed and steering, with and without the handbrake; the drift turns faster and slides the rear.
    auto run = [&](bool handbrake, float& yaw, float& rearSlip) {
        // Each run starts in a new world, so the second car does not meet the first one or its
        // ground.
        Engine::Reset();
        Ground();
        Car car = MakeCar(ctx, {0, 0.85f, 0});
        ctx.Seconds(0.5f);
        car.body->SetVelocity({0, 0, 16});
        ctx.Frames(1);
        car.Steer(15);
        if (handbrake) {
            // Brakes the rear pair only, as a handbrake does, and halves its sideways grip. The
            // front wheels keep theirs and can still pull the nose round.
            car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 3000;
            for (int i = 2; i < 4; ++i) car.wheels[i]->sidewaysFriction.stiffness = 0.5f;
        }
        rearSlip = 0;
        for (int i = 0; i < 45; ++i) {
            ctx.Frames(1, Time::fixedDeltaTime);
            WheelHit hit;
            // Keeps the largest slip seen, whichever way it points. Reading only the final step
            // could miss a slide that has already ended.
            if (car.wheels[2]->GetGroundHit(hit)) rearSlip = std::max(rearSlip, std::fabs(hit.sidewaysSlip));
        }
        yaw = car.body->rotation().eulerAngles().y;
    };
    float gripYaw, gripSlip, driftYaw, driftSlip;
    run(false, gripYaw, gripSlip);
    run(true, driftYaw, driftSlip);
    EXPECT_GT(driftSlip, 0.2f) << "the rear steps out";
    EXPECT_GT(driftSlip, gripSlip * 2);
    EXPECT_GT(driftYaw, gripYaw) << "and the car rotates more";
    EXPECT_LT(driftYaw, 180.0f);
}

}  // namespace

// The error of a ray can grow with the size of the box it hits, so the same 1 mm is demanded of
// tiles from 100 m to 2 km.
TEST_F(PhysicsTest, RaysOnLargeGroundBoxesAreExact) {
    // Wheels stand on long ground tiles; a drifting ray makes a car bounce.
    for (float size : {100.0f, 600.0f, 2000.0f}) {
        auto* ground = ctx.Create("ground");
        ground->AddComponent<BoxCollider>()->size = {size, 1, size};
        ground->transform()->SetPosition({0, -0.5f, 0});
        ctx.Frames(1);
        for (int i = 0; i < 20; ++i) {
            // Spreads the rays over the tile in a fixed pattern, so a failure can be repeated. The
            // factor is at most 0.99 * 0.45, which stays inside the half width of 0.5.
            float x = static_cast<float>(i * 37 % 100) / 100.0f * size * 0.45f;
            float z = static_cast<float>(i * 53 % 100) / 100.0f * size * 0.45f;
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 1.3f, z}, Vector3::down(), &hit, 5.0f)) << size << " " << i;
            EXPECT_NEAR(hit.distance, 1.3f, 1e-3f) << "box " << size << " at " << x << ", " << z;
        }
        // Each tile has its top at y = 0, so this one has to be gone at once, or the next size
        // would be tested with both in place.
        Object::DestroyImmediate(ground);
    }
}
