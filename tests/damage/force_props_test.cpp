// The cannon, push props, ragdoll figures, loose props and the debris blast.
#include <string>
#include <vector>

#include "camera/Lookat.h"
#include "core/LayerTable.h"
#include "damage/AddRigidbody.h"
#include "damage/ApplyForceOnCollision.h"
#include "damage/Cannon.h"
#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"
#include "damage/RagdollEffect.h"
#include "damage/impact.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/GamePlayManager.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/movers/NavMover.h"
#include "platform/movers/SplineMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestContext.h"

namespace {
// A test car as the tests handle it: the object, its body and its box. The pointers own nothing
// and are of no use after the object is destroyed.
struct Car {
    GameObject* go = nullptr;
    Rigidbody* rb = nullptr;
    BoxCollider* box = nullptr;
};

// Builds a plain box on a body, on the player's layer unless told otherwise. Gravity is off so
// that the car stays at the height where it is put. The mass of 1200 enters into the speeds that
// the push tests expect.
Car MakeCar(const char* name, Vector3 at, int layer = Layers::PlayerCar) {
    Car c;
    c.go = GameObject::Create(name);
    c.go->layer = layer;
    c.go->transform()->SetPosition(at);
    c.box = c.go->AddComponent<BoxCollider>();
    c.box->size = Vector3(1.8f, 1.4f, 4.3f);
    c.rb = c.go->AddComponent<Rigidbody>();
    c.rb->mass = 1200;
    c.rb->useGravity = false;
    return c;
}

// ---------------------------------------------------------------- cannon

class CannonTest : public EngineTest {
protected:
    // A test starts with a cannon of three walls at the origin. The table test calls Build again
    // for other cannons, and the members then point to the newest one.
    void SetUp() override { Build(3); }
    // Everything of one cannon round `o`, so that several in a test stay apart.
    void Build(int walls, Vector3 o = Vector3()) {
        // The scope keeps the components from waking until all fields are set and the whole round
        // stands.
        BuildScope scope;
        auto* gm = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
        chase = ctx.Create("ChaseCamera");
        gm->TVX_Camera_ = chase->AddComponent<TVX_ChaseCamera>();
        car = MakeCar("Car", o + Vector3(0, 0.7f, -8));
        // The car needs a controller because the manager's active vehicle is one. It is disabled
        // so that it does no driving of its own on the body.
        car.go->AddComponent<TVX_CarController>()->enabled = false;
        gm->activePlayerVehicle = car.go->GetComponent<TVX_CarController>();

        auto* root = ctx.Create("Cannon");
        root->transform()->SetPosition(o);
        auto* zone = root->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        // The zone reaches 1.5 units to either side along z, while the nose of the car at -8 is at
        // about -5.9. The car thus stands outside, and the tests load it by calling OnTriggerEnter
        // themselves.
        zone->size = Vector3(3, 2.4f, 3);
        trigger = zone;
        cannon = root->AddComponent<Cannon>();
        cannon->forceStrength = 28;
        // VelocityChange sets aside the body's mass: 28 here means 28 units per second for the
        // 1200 kg car as for any other.
        cannon->ForceMode_ = ForceMode::VelocityChange;
        auto* reload = root->AddComponent<AudioSource>();
        reload->clip = AudioClip::Named("CannonReload", 1);
        cannon->CannonReload = reload;
        auto* pose = ctx.Create("PlayerPos", root->transform());
        pose->transform()->SetLocalPosition(Vector3(0, 0.4f, -1));
        // Tilted 10 degrees upwards, the muzzle sends the car off at about 4.9 up and 27.6 ahead,
        // which together make 28.
        pose->transform()->SetLocalEulerAngles(Vector3(-10, 0, 0));
        cannon->PlayerPos = pose->transform();
        auto* pipe = ctx.Create("Barrel", root->transform());
        cannon->CannonPipe = pipe->transform();
        auto* anim = pipe->AddComponent<Animation>();
        anim->AddClip(AnimationClip::Named("Tests/CannonFire", 0.5f));
        anim->clip = AnimationClip::Named("Tests/CannonFire", 0.5f);
        anim->playAutomatically = false;
        cannon->HitAnim = anim;
        auto* blast = ctx.Create("MuzzleBlast", root->transform());
        // The blast starts switched off. The shot turns it on, and it is off again once the chase
        // camera is back.
        blast->SetActive(false);
        cannon->Blastpartical = blast;
        rig = ctx.Create("FlyByRig");
        auto* camGo = ctx.Create("FlyByCamera", rig->transform());
        camGo->AddComponent<Camera>();
        cannon->Camera_ = camGo->AddComponent<Lookat>();
        cannon->cameraPos = rig->transform();
        for (Vector3 p : {Vector3(-10, 6, -10), Vector3(-12, 4, 5), Vector3(0, 5, 25)}) {
            auto* w = ctx.Create("FlyBy");
            w->transform()->SetPosition(o + p);
            cannon->pathWaypoints.push_back(w->transform());
        }
        // The rig starts on the first waypoint. The fly-by test measures its way from here and
        // expects it back here at the end.
        rig->transform()->SetPosition(o + Vector3(-10, 6, -10));
        rig->SetActive(false);
        for (int i = 0; i < walls; ++i) {
            auto* wall = ctx.Create("Wall");
            // The walls stand 6 units apart, at 10, 16 and 22 along z for three of them, 1.5 above
            // the ground because their origin is their middle.
            wall->transform()->SetPosition(o + Vector3(0, 1.5f, 10.0f + 6.0f * static_cast<float>(i)));
            wall->AddComponent<BoxCollider>()->size = Vector3(6, 3, 0.5f);
            // The child lies 1.5 below the middle of the wall, on the ground, and marks the pose
            // for the wall's broken copy.
            ctx.Create("CopyPose", wall->transform())->transform()->SetLocalPosition(Vector3(0, -1.5f, 0));
            cannon->Walls.push_back(wall);
        }
        auto* piece = ctx.Create("WallPiece");
        auto* brick = ctx.Create("Brick", piece->transform());
        brick->AddComponent<BoxCollider>()->size = Vector3(1, 0.75f, 0.5f);
        brick->AddComponent<Rigidbody>()->mass = 6;
        // The piece is a pattern for the copies and is itself not to be seen or hit, so it stays
        // switched off.
        piece->SetActive(false);
        cannon->wallPiece = piece;
    }
    // Counts the copies that still exist. The list keeps its length when a copy is destroyed and
    // its Ref turns null, so the size alone would not tell.
    int Copies() const {
        int n = 0;
        for (auto& w : cannon->RigidWalls) n += w.get() != nullptr;
        return n;
    }
    Cannon* cannon = nullptr;
    BoxCollider* trigger = nullptr;
    GameObject *chase = nullptr, *rig = nullptr;
    Car car;
};

TEST_F(CannonTest, FiresTwoSecondsAfterItsLastWallAndNotBefore) {
    // Loading takes half a second per wall and then 2 s: 0.5 + 2 = 2.5 for one wall, 1.5 + 2 = 3.5
    // for three.
    const struct {
        int walls;
        float fireAt;
    } rows[] = {{1, 2.5f}, {2, 3.0f}, {3, 3.5f}};
    // SetUp has built a round of its own. Its car is removed, as the rows bring their own.
    Object::DestroyImmediate(car.go);
    float x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.walls) + " walls");
        // `x` grows before it is used, so the rounds stand at 200, 400 and 600, far from each
        // other and from the one at the origin.
        Build(row.walls, Vector3(x += 200, 0, 0));
        // The scene left the copies' list short: it is sized to the walls for the shot.
        cannon->RigidWalls.clear();
        cannon->OnTriggerEnter(*car.box);
        EXPECT_TRUE(cannon->SingleCall);
        EXPECT_FALSE(trigger->enabled);
        EXPECT_TRUE(car.rb->isKinematic);
        EXPECT_EQ(cannon->RigidWalls.size(), static_cast<size_t>(row.walls));
        EXPECT_LT(Vector3::Distance(car.rb->position(), cannon->PlayerPos.get()->position()), 1e-3f);
        // The state is read 0.05 s before the expected shot and again 0.05 s after it, which pins
        // the moment down to a tenth of a second.
        ctx.Seconds(row.fireAt - 0.05f);
        EXPECT_TRUE(car.rb->isKinematic) << "still loading";
        EXPECT_EQ(Copies(), row.walls);
        for (auto& w : cannon->Walls) EXPECT_FALSE(w.get()->activeSelf()) << "swapped for its copy";
        ctx.Seconds(0.1f);
        EXPECT_FALSE(car.rb->isKinematic) << "fired";
        const Vector3 along = cannon->PlayerPos.get()->forward() * 28;
        EXPECT_LT(Vector3::Distance(cannon->force, along), 1e-3f);
        EXPECT_LT(Vector3::Distance(car.rb->velocity(), along), 0.5f);
        EXPECT_TRUE(cannon->HitAnim.get()->isPlaying());
        EXPECT_TRUE(cannon->SingleCall);
        // The barrel bounces back from 0.8 over half a second once the car is out.
        ctx.Seconds(0.5f);
        EXPECT_LT(cannon->CannonPipe.get()->localScale().x, 1.0f);
        // By now 1.1 s have passed since the shot. The barrel has its full size again, and with
        // that the cannon is ready for the next car: the flag is down and the zone is on.
        ctx.Seconds(0.55f);
        EXPECT_NEAR(cannon->CannonPipe.get()->localScale().x, 1.0f, 1e-4f);
        EXPECT_FALSE(cannon->SingleCall);
        EXPECT_TRUE(trigger->enabled);
        EXPECT_TRUE(cannon->Blastpartical.get()->activeSelf());
    }
    // The count is shared by all cannons, and each of the three rows has fired once.
    EXPECT_EQ(DestructionCount::cannonShots, 3);
}

TEST_F(CannonTest, ASecondCarDuringTheShotIsIgnored) {
    cannon->OnTriggerEnter(*car.box);
    Car other = MakeCar("OtherCar", Vector3(3, 0.7f, -8));
    const Vector3 at = other.rb->position();
    // The zone is off by now, but the test calls the handler directly, so the cannon itself must
    // turn the second car away while SingleCall is up.
    cannon->OnTriggerEnter(*other.box);
    // Four seconds go past the shot at 3.5 s, so a second load or a second shot would show in the
    // count.
    ctx.Seconds(4);
    EXPECT_FALSE(other.rb->isKinematic);
    EXPECT_LT(Vector3::Distance(other.rb->position(), at), 1e-3f) << "never loaded";
    EXPECT_EQ(DestructionCount::cannonShots, 1);
}

// A layer-8 collider that has no body (a loose bumper) must not leave the cannon dead.
TEST_F(CannonTest, AColliderWithoutABodyLeavesTheCannonArmed) {
    auto* loose = ctx.Create("LooseBumper");
    loose->layer = Layers::PlayerCar;
    auto* box = loose->AddComponent<BoxCollider>();
    // The cannon must look for the body before it disarms. Were the zone switched off and the flag
    // set first, no shot would follow to undo it, and the next car would pass unnoticed.
    cannon->OnTriggerEnter(*box);
    EXPECT_TRUE(trigger->enabled);
    EXPECT_FALSE(cannon->SingleCall);
    // Other layers are no business of the cannon either.
    Car crate = MakeCar("Crate", Vector3(2, 0.7f, -8), Layers::LooseProps);
    cannon->OnTriggerEnter(*crate.box);
    EXPECT_TRUE(trigger->enabled);
    cannon->OnTriggerEnter(*car.box);
    EXPECT_TRUE(cannon->SingleCall) << "the next car is loaded";
}

TEST_F(CannonTest, TheFlyByHidesTheChaseCameraUntilItHasFlownAndZoomedIn) {
    cannon->OnTriggerEnter(*car.box);
    EXPECT_FALSE(chase->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_EQ(cannon->target.get(), car.go->transform());
    EXPECT_EQ(cannon->Camera_.get()->target.get(), car.go->transform());
    ctx.Seconds(2.5f);
    EXPECT_GT(Vector3::Distance(rig->transform()->position(), Vector3(-10, 6, -10)), 1) << "on its way";
    // The flight lasts 5 s from the entry: at 2.5 + 2.45 = 4.95 s the message must still be
    // absent, at 5.05 s it must be there.
    ctx.Seconds(2.45f);
    EXPECT_FALSE(ctx.log().ContainsAt(LogLevel::Info, "Cutscene complete"));
    ctx.Seconds(0.1f);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Info, "Cutscene complete"));
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), Vector3(0, 5, 25)), 0.01f)
        << "at the path's end";
    // Two seconds later the camera closes in on the car for half a second, then hands back.
    ctx.Seconds(2.3f);
    EXPECT_FALSE(chase->activeSelf());
    // The flight moves the rig, closing in moves the camera within the rig. A local position other
    // than zero therefore shows that the second part is under way.
    EXPECT_GT(cannon->Camera_.get()->transform()->localPosition().magnitude(), 0.1f) << "closing in";
    ctx.Seconds(0.3f);
    EXPECT_TRUE(chase->activeSelf());
    EXPECT_FALSE(rig->activeSelf());
    // Both the rig and the camera inside it have to go back to their start, or the next shot's
    // fly-by would begin where this one ended.
    EXPECT_EQ(rig->transform()->position(), Vector3(-10, 6, -10));
    EXPECT_EQ(cannon->Camera_.get()->transform()->localPosition(), Vector3());
    EXPECT_FALSE(cannon->Blastpartical.get()->activeSelf());
}

// DestroyWalls is timed 20 s after the walls are built, 1.5 s in: 21.5 s after
// entry and 18 s after the shot, not 20 s after it.
TEST_F(CannonTest, ItsWallsGoEighteenSecondsAfterTheShot) {
    cannon->OnTriggerEnter(*car.box);
    ctx.Seconds(21.45f);
    EXPECT_EQ(Copies(), 3);
    ctx.Seconds(0.1f);
    EXPECT_EQ(Copies(), 0);
    // When the copies go, the static walls return, ready for another shot.
    for (auto& w : cannon->Walls) EXPECT_TRUE(w.get()->activeSelf());
    // By name too.
    EXPECT_TRUE(cannon->OnMessage("DestroyWalls"));
    EXPECT_FALSE(cannon->OnMessage("Fire"));
}

TEST_F(CannonTest, ANewShotClearsTheLastOnesWallsAndItsTimedCall) {
    cannon->OnTriggerEnter(*car.box);
    // Five seconds are enough for the shot at 3.5 s and the barrel's bounce after it, so the
    // cannon takes a car again.
    ctx.Seconds(5);
    // The Refs are copied, because the new shot fills the cannon's own list anew and the old
    // copies could no longer be found through it.
    std::vector<Ref<GameObject>> first = cannon->RigidWalls;
    ASSERT_EQ(Copies(), 3);
    car.rb->isKinematic = false;
    car.rb->SetPosition(Vector3(0, 0.7f, -8));
    cannon->OnTriggerEnter(*car.box);
    ctx.Frames(1);
    for (auto& w : first) EXPECT_FALSE(w) << "the earlier copies went";
    // Asked a frame after the entry, before the new walls are complete. At this point a pending
    // call could only be the first shot's.
    EXPECT_FALSE(cannon->IsInvoking("DestroyWalls")) << "the first shot's call is cancelled";
    ctx.Seconds(1.6f);
    EXPECT_TRUE(cannon->IsInvoking("DestroyWalls")) << "one call, for the new walls";
    // 1.6 + 15.9 s after the second entry is 22.5 s after the first. The first shot's call was due
    // at 21.5 s, so it would have taken the new walls by now.
    ctx.Seconds(15.9f);
    EXPECT_EQ(Copies(), 3) << "the first shot's timer was cancelled";
    // The new call is due 21.5 s after the second entry, and the frame stepped above takes the
    // clock just past that.
    ctx.Seconds(4);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(CannonTest, ItsWallsStayWhileTheShotRunsHoweverFullTheBudget) {
    // The cap equals the number of copies, so the budget is full with the walls alone, and each
    // further piece asks for one to go.
    PieceBudget::cap = 3;
    cannon->OnTriggerEnter(*car.box);
    // The third copy is built at 1.5 s. The car is still loading, so the shot is running when the
    // shards are added.
    ctx.Seconds(1.6f);
    ASSERT_EQ(Copies(), 3);
    // Other pieces come loose meanwhile: the walls are not sent away for them.
    for (int i = 0; i < 3; ++i) PieceBudget::Add(ctx.Create("Shard"));
    EXPECT_EQ(Copies(), 3);
    for (auto& w : cannon->RigidWalls) EXPECT_TRUE(w.get()->activeSelf());
    // 4.6 s after the entry the shot and the barrel's bounce are over. The walls lose their
    // protection with SingleCall.
    ctx.Seconds(3);
    ASSERT_FALSE(cannon->SingleCall);
    // Once it ran they are loose pieces like any other.
    PieceBudget::Add(ctx.Create("Shard"));
    // A retired copy is switched off and not destroyed, so its Ref is still good to ask.
    EXPECT_FALSE(cannon->RigidWalls[0].get()->activeSelf()) << "the oldest went";
}

// ---------------------------------------------------------------- push props

class PushTest : public EngineTest {
protected:
    // The prop stands at x = -5 and the tests put the car at the origin, at the same height, so a
    // push away from the prop points along +x.
    ApplyForceOnCollision* MakeProp(bool trigger) {
        auto* go = ctx.Create("Puncher");
        go->transform()->SetPosition(Vector3(-5, 1, 0));
        auto* push = go->AddComponent<ApplyForceOnCollision>();
        push->isTrigger = trigger;
        return push;
    }
};

TEST_F(PushTest, InTriggerModeItPushesOncePerSevenSeconds) {
    ApplyForceOnCollision* push = MakeProp(true);
    Car car = MakeCar("Car", Vector3(0, 1, 0));
    // Gives the speed along x that one touch adds. The difference is taken within a frame, so what
    // the car already has from earlier touches doesn't count.
    auto kicks = [&] {
        const float before = car.rb->velocity().x;
        push->OnTriggerEnter(*car.box);
        return car.rb->velocity().x - before;
    };
    // An impulse of 1000 on 1200 kg gives about 0.83.
    EXPECT_NEAR(kicks(), 1000.0f / 1200, 1e-3f) << "away from the prop";
    EXPECT_EQ(push->forceDirection, Vector3(1, 0, 0));
    EXPECT_EQ(push->rb.get(), car.rb);
    // A touch is tried at each of the six seconds and adds nothing. These refused touches must not
    // start the wait again, or the one after 7.05 s would fail as well.
    for (int i = 0; i < 6; ++i) {
        ctx.Seconds(1);
        EXPECT_EQ(kicks(), 0) << "cooling down, " << i + 1 << " s";
    }
    ctx.Seconds(1.05f);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "Applied force again"));
    EXPECT_NEAR(kicks(), 1000.0f / 1200, 1e-3f);
    // A collision is only remembered in this mode.
    Physics::InjectCollision(*car.box, *push->gameObject()->AddComponent<BoxCollider>(), Vector3(),
                             Vector3(-1, 1, 0), Vector3(1, 0, 0), Vector3());
    // The contact is kept in CollisionPoints for reading and gives no push in trigger mode.
    EXPECT_EQ(push->CollisionPoints.contactCount(), 1);
}

TEST_F(PushTest, InCollisionModeEveryContactPointPushesAway) {
    ApplyForceOnCollision* push = MakeProp(false);
    auto* box = push->gameObject()->AddComponent<BoxCollider>();
    Car car = MakeCar("Car", Vector3(0, 1, 0), Layers::Default);
    const Vector3 before = car.rb->velocity();
    // The contact is handed in directly, with no simulation step. The normal points along -x, and
    // the car has to be pushed the other way, along +x.
    Physics::InjectCollision(*box, *car.box, Vector3(), Vector3(-4, 1, 0), Vector3(-1, 0, 0), Vector3());
    EXPECT_GT(car.rb->velocity().x - before.x, 1000.0f / 1200 * 0.99f) << "any body, not only the player's";
    EXPECT_EQ(push->rb.get(), car.rb);
}

TEST_F(PushTest, ThePunchIsSeenAndItsAnimationEventSwitchesItOff) {
    ApplyForceOnCollision* push = MakeProp(true);
    auto* arm = ctx.Create("Arm", push->transform());
    auto* clip = AnimationClip::Named("Tests/Punch", 0.6f);
    // The curve names the child "Arm" by its path, so the child must have that name. It is out by
    // 2 at 0.2 s, the moment of the check below, and back at 0 when the clip ends at 0.6 s.
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionZ,
                   {Keyframe(0, 0), Keyframe(0.2f, 2), Keyframe(0.6f, 0)});
    // The event calls a method of that name on the figure, which is how the prop learns that the
    // punch is over.
    clip->AddEvent(0.6f, "OffAnimation");
    auto* anim = push->gameObject()->AddComponent<Animation>();
    anim->clip = clip;
    anim->AddClip(clip);
    anim->playAutomatically = false;
    // The animation is off until the touch, which has to switch it on before it can be seen.
    anim->enabled = false;
    Car car = MakeCar("Car", Vector3(0, 1, 0));
    push->OnTriggerEnter(*car.box);
    EXPECT_TRUE(anim->enabled);
    ctx.Seconds(0.2f);
    EXPECT_GT(arm->transform()->localPosition().z, 1.8f) << "the arm is out";
    // 0.7 s after the touch, the clip of 0.6 s and the event at its end are over.
    ctx.Seconds(0.5f);
    EXPECT_FALSE(anim->enabled) << "switched off by the clip's event";
    EXPECT_NEAR(arm->transform()->localPosition().z, 0, 1e-4f) << "and back in";
}

// ---------------------------------------------------------------- ragdolls

class RagdollTest : public EngineTest {
protected:
    void SetUp() override {
        BuildScope scope;
        figure = ctx.Create("Dummy");
        figure->AddComponent<BoxCollider>()->isTrigger = true;
        figure->AddComponent<Animator>()->AddState("Walk", 1, true);
        spline = figure->AddComponent<SplineMover>();
        spline->points = {Vector3(0, 0, 0), Vector3(10, 0, 0)};
        spline->loop = true;
        for (const char* bone : {"Torso", "Head", "LegL"}) {
            auto* b = ctx.Create(bone, figure->transform());
            b->AddComponent<BoxCollider>();
            auto* rb = b->AddComponent<Rigidbody>();
            // The bones start out free, so the stiffness a frame later must be the effect's own
            // doing.
            rb->isKinematic = false;
        }
        ragdoll = figure->AddComponent<RagdollEffect>();
        // OnValidate with this switch set gathers the bones' bodies into AllRigidbodies, as the
        // editor would. It has to come after the bones are made, or the list would be short.
        ragdoll->GetRigidbody = true;
        ragdoll->OnValidate();
        ragdoll->splineMover = spline;
    }
    // True when no bone is kinematic. A single stiff bone makes it false, so "not limp" does not
    // say that all of them are stiff.
    bool Limp() const {
        for (auto& b : ragdoll->AllRigidbodies)
            if (b.get()->isKinematic) return false;
        return true;
    }
    // Tells the figure who touches it by the tag alone. A new object is made at each call.
    Collider* Toucher(const char* tag) {
        auto* go = ctx.Create("Toucher");
        go->tag = tag;
        return go->AddComponent<CapsuleCollider>();
    }
    GameObject* figure = nullptr;
    SplineMover* spline = nullptr;
    RagdollEffect* ragdoll = nullptr;
};

TEST_F(RagdollTest, WalksStiffUntilKnockedLimp) {
    EXPECT_FALSE(ragdoll->GetRigidbody) << "the editor switch clears itself";
    ASSERT_EQ(ragdoll->AllRigidbodies.size(), 3u);
    ctx.Frames(1);
    EXPECT_FALSE(Limp());
    EXPECT_TRUE(ragdoll->animator.get()->enabled);
    // The mover must stand still at first: its start is 0.2 s away, and a single frame has passed.
    EXPECT_FALSE(spline->isMoving());
    ctx.Seconds(0.25f);
    EXPECT_TRUE(spline->isMoving()) << "its movers start 0.2 s after it is enabled";

    const struct {
        const char* tag;
        bool once;
        bool limp;
    } rows[] = {
        {"Untagged", false, false}, {"Enemy", true, false}, {"Enemy", false, true}, {"Player", true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + (row.once ? " once" : ""));
        // The rows share one figure, and one that has gone limp stays so. Bones, flag, animator
        // and mover are therefore put back before each touch.
        for (auto& b : ragdoll->AllRigidbodies) b.get()->isKinematic = true;
        ragdoll->Once = row.once;
        ragdoll->animator.get()->enabled = true;
        spline->enabled = true;
        ragdoll->OnTriggerEnter(*Toucher(row.tag));
        EXPECT_EQ(Limp(), row.limp);
        EXPECT_EQ(ragdoll->animator.get()->enabled, !row.limp);
        EXPECT_EQ(spline->enabled, !row.limp);
        // Reads as: if the figure went limp, Once is set. Rows that stay stiff are let through.
        EXPECT_TRUE(ragdoll->Once || !row.limp);
    }
}

TEST_F(RagdollTest, AFigureWithoutMoversGoesLimpAllTheSame) {
    ragdoll->splineMover = nullptr;
    ragdoll->navMover = nullptr;
    // Half a second takes the figure past the moment its movers would start, so that step must get
    // by without them too, not only the knock.
    ctx.Seconds(0.5f);
    ragdoll->OnTriggerEnter(*Toucher("Player"));
    EXPECT_TRUE(Limp());
}

// ---------------------------------------------------------------- loose props

TEST_F(EngineTest, ALooseBinTurnsPhysicalWhenACarOrAPropBumpsItAndGoesFiveSecondsLater) {
    const struct {
        int layer;
        bool turns;
    } rows[] = {{Layers::PlayerCar, true},
                {Layers::LooseProps, true},
                {Layers::Default, false},
                {Layers::Ground, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layer);
        auto* bin = ctx.Create("Bin");
        bin->AddComponent<BoxCollider>();
        auto* prop = bin->AddComponent<AddRigidbody>();
        auto* other = ctx.Create("Other");
        other->layer = row.layer;
        // The handler is called by hand, with the other's collider on the layer of the row. A
        // car's layer or that of loose props turns the bin physical; the other two leave it as it
        // was.
        prop->OnTriggerEnter(*other->AddComponent<BoxCollider>());
        auto* rb = bin->GetComponent<Rigidbody>();
        ASSERT_EQ(rb != nullptr, row.turns);
        if (!rb) continue;
        EXPECT_EQ(rb->mass, 100);
        EXPECT_EQ(rb->drag, 1);
        EXPECT_EQ(rb->angularDrag, 2);
        EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotationY) << "no spin about y";
        // A second touch finds the body already there and must not add another one.
        prop->OnTriggerEnter(*other->GetComponent<BoxCollider>());
        EXPECT_EQ(bin->GetComponents<Rigidbody>().size(), 1u) << "one body";
        // The Ref turns null when the bin is destroyed. The checks at 4.9 s and 5.1 s enclose the
        // five seconds.
        Ref<GameObject> alive = bin;
        ctx.Seconds(4.9f);
        EXPECT_TRUE(alive);
        ctx.Seconds(0.2f);
        EXPECT_FALSE(alive);
    }
}

// ---------------------------------------------------------------- the blast

class BlastTest : public EngineTest {
protected:
    // Names are numbered in the order of making, so the first piece of a test is "Junk0", which
    // the blast test looks for in the log. Gravity is off, so that a speed can only come from the
    // blast.
    Rigidbody* Junk(Vector3 at, int layer) {
        auto* go = ctx.Create("Junk" + std::to_string(junk++));
        go->layer = layer;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 40;
        rb->useGravity = false;
        return rb;
    }
    impact* Charge() { return ctx.Create("Blast")->AddComponent<impact>(); }
    int junk = 0;
};

TEST_F(BlastTest, KnocksTheDebrisWithinTwentyAwayInSlowMotion) {
    // The three pieces part the two conditions: the first is near and on the debris layer, the
    // second is on the layer but 25 away, the third is near but on another layer.
    Rigidbody* near = Junk({5, 0, 0}, Layers::Debris);
    Rigidbody* far = Junk({25, 0, 0}, Layers::Debris);
    Rigidbody* crate = Junk({0, 0, 5}, Layers::LooseProps);
    // A frame lets the new bodies settle into the physics before the blast looks for them. None
    // follows the knock, so the speeds are read as the blast gave them.
    ctx.Frames(1);
    Charge()->knock();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.6f);
    EXPECT_GT(near->velocity().x, 0) << "away from the blast";
    EXPECT_GT(near->velocity().y, 0) << "and up";
    EXPECT_EQ(far->velocity(), Vector3());
    EXPECT_EQ(crate->velocity(), Vector3()) << "only layer 17";
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Info, "Junk0"));
}

// The blast's slow motion ends 2 s of game time later, but only its own.
TEST_F(BlastTest, ItsSlowMotionEndsAfterTwoSecondsOfGameTimeUnlessSomethingElseTookOver) {
    // Left alone: 2 s of game time are 3.3 s here.
    Charge()->knock();
    // The test's seconds are real ones, of which 0.6 pass in the game: 3.2 s make 1.92 and the
    // slow motion still holds, 3.4 s make 2.04 and it is over.
    ctx.Seconds(3.2f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.6f);
    ctx.Seconds(0.2f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    // A pause freezes its game time, and it goes on after.
    Charge()->knock();
    ctx.Seconds(1);
    Time::timeScale = 0;
    // At scale 0 no game time passes, so these five seconds use up nothing of the 0.6 s already
    // spent of the two.
    ctx.Seconds(5);
    EXPECT_EQ(Time::timeScale, 0);
    Time::timeScale = 0.6f;
    // 1.32 s more of game time make 1.92 in all, and the 0.2 s below bring it to 2.04. The count
    // went on from before the pause and did not start again.
    ctx.Seconds(2.2f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.6f);
    ctx.Seconds(0.2f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);

    // Another slow motion started meanwhile is not cut short.
    Charge()->knock();
    ctx.Seconds(1);
    // A scale other than the blast's own 0.6 marks a slow motion that belongs to something else.
    Time::timeScale = 0.45f;
    // 0.6 + 4 * 0.45 = 2.4 s of game time have passed, so the blast's end has come and gone and
    // has left the scale alone.
    ctx.Seconds(4);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.45f);
}
}  // namespace
