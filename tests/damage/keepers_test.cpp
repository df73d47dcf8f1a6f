// Objects that hold their orientation, follow another's, or spin.
#include <cmath>

#include "core/LayerTable.h"
#include "damage/KeepItStraight.h"
#include "damage/KeepUpright.h"
#include "damage/RigidRotate.h"
#include "damage/stable.h"
#include "platform/Camera.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestContext.h"

namespace {
// In degrees, so the 0.01 limits below allow a hundredth of a degree.
float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

TEST_F(EngineTest, KeepUprightSizesByTheFarPlaneAndHoldsItsRotationWhateverItRides) {
    const struct {
        float far;
        // For far = 1000 the half is 500, its diagonal 500 x 1.4142 = 707.1, and 0.0102 x 707.1 =
        // 7.2125. The value grows in proportion to the far plane.
        float num;
    } rows[] = {{1000, 7.2125f}, {500, 3.6062f}, {2000, 14.4250f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.far);
        auto* camGo = ctx.Create("Camera");
        auto* cam = camGo->AddComponent<Camera>();
        cam->farClipPlane = row.far;
        KeepUpright* keeper = nullptr;
        {
            // Cam is assigned before the scope closes, and num is checked right after it with no
            // frame in between, so the first sizing must already have used this camera.
            BuildScope scope;
            keeper = ctx.Create("Backdrop", camGo->transform())->AddComponent<KeepUpright>();
            keeper->Cam = cam;
        }
        EXPECT_NEAR(keeper->num, row.num, 2e-3f) << "0.0102 x the half-diagonal of far / 2";
        const Vector3 s = keeper->transform()->localScale();
        // Only x is narrowed, to 0.8 of num; the other two axes take it whole.
        EXPECT_NEAR(s.x, row.num * 0.8f, 2e-3f);
        EXPECT_NEAR(s.y, row.num, 2e-3f);
        EXPECT_NEAR(s.z, row.num, 2e-3f);
        // The camera turns and rolls; at the end of the frame the backdrop stands as it was told.
        camGo->transform()->SetRotation(Quaternion::Euler(20, 75, 30));
        ctx.Frames(2);
        // The backdrop is a child of the camera, so without the component's correction it would
        // have turned along with it.
        EXPECT_LT(AngleBetween(keeper->transform()->rotation(), Quaternion::Euler(0, 180, 90)), 0.01f);
        EXPECT_LT(AngleBetween(keeper->WantedRot, Quaternion::Euler(0, 180, 90)), 0.01f);
        // A new far plane is taken each frame.
        cam->farClipPlane = row.far * 2;
        ctx.Frames(1);
        // Doubling the far plane doubles num, and the tolerance is doubled to match.
        EXPECT_NEAR(keeper->num, row.num * 2, 4e-3f);
    }
}

TEST_F(EngineTest, StableFollowsItsParentWithItsOffsetAndKeepsItsLastRotationWhenTheParentGoes) {
    auto* parent = ctx.Create("Car");
    parent->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    auto* marker = ctx.Create("Stabler");
    // The marker is not a child of the car, so only the component can make it follow. Against the
    // car's 30 degrees about y, its offset is a tilt of 10 degrees about x.
    marker->transform()->SetRotation(Quaternion::Euler(10, 30, 0));
    auto* keeper = marker->AddComponent<stable>();
    keeper->parentObject = parent->transform();
    // This frame must run before the car turns, because the offset is taken from how the two stand
    // at the start.
    ctx.Frames(1);
    parent->transform()->SetRotation(Quaternion::Euler(0, 120, 0));
    ctx.Frames(1);
    EXPECT_LT(AngleBetween(marker->transform()->rotation(),
                           Quaternion::Euler(0, 120, 0) * Quaternion::Euler(10, 0, 0)),
              0.01f);
    const Quaternion last = marker->transform()->rotation();
    Object::Destroy(parent);
    // With the car destroyed the reference turns empty, and the frames that follow must neither
    // fail nor disturb the last rotation.
    ctx.Frames(3);
    EXPECT_FALSE(keeper->parentObject);
    EXPECT_LT(AngleBetween(marker->transform()->rotation(), last), 1e-4f);
}

TEST_F(EngineTest, KeepItStraightMovesToLayer14AndHoldsItsWorldAngles) {
    auto* carriage = ctx.Create("Carriage");
    auto* sign = ctx.Create("Sign", carriage->transform());
    auto* keeper = sign->AddComponent<KeepItStraight>();
    // Despite its name, pos holds Euler angles in degrees, as the final check shows.
    keeper->pos = Vector3(0, 90, 0);
    ctx.Frames(1);
    EXPECT_EQ(sign->layer, Layers::KeptStraight);
    // Turns the parent on all three axes, which would carry the sign along if its world rotation
    // were not restored.
    carriage->transform()->SetRotation(Quaternion::Euler(-15, 40, 8));
    ctx.Frames(1);
    EXPECT_LT(AngleBetween(sign->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(EngineTest, RigidRotateSpinsItsBodyWithAWorldTorqueEachStep) {
    auto* arm = ctx.Create("Arm");
    // The long box sets the moment of inertia about y: 80 x (36 + 0.16) / 12, about 241.
    arm->AddComponent<BoxCollider>()->size = Vector3(6, 0.4f, 0.4f);
    auto* rb = arm->AddComponent<Rigidbody>();
    rb->mass = 80;
    rb->useGravity = false;
    // Drag would slow the spin and gravity would let the arm fall, so both are off to leave the
    // torque as the sole influence.
    rb->angularDrag = 0;
    rb->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    auto* spin = arm->AddComponent<RigidRotate>();
    // Checks the default before it is replaced by a torque large enough to measure.
    EXPECT_EQ(spin->torque, Vector3(0, 10, 0));
    spin->torque = Vector3(0, 240, 0);
    ctx.Seconds(1);
    // The test does not assign rb, so the component has to find the body on its own object.
    EXPECT_EQ(spin->rb.get(), rb);
    // About y only, at 240 / (80 x 6.04^2 / 12) rad/s^2 for a second.
    const Vector3 w = rb->angularVelocity();
    // 240 / 241.07 gives about 0.996 rad/s after one second. The torque has to be applied in each
    // physics step, as a single push would leave the arm far slower.
    EXPECT_NEAR(w.y, 240.0f / (80 * (36 + 0.16f) / 12), 0.1f);
    EXPECT_NEAR(w.x, 0, 1e-3f);
    EXPECT_NEAR(w.z, 0, 1e-3f);
}
}  // namespace
