// Construction defaults of the camera rigs, and the reset of their statics.
#include <type_traits>
#include <vector>

#include "camera/CamRotate.h"
#include "camera/CameraDemolishSC.h"
#include "camera/CameraMove.h"
#include "camera/CameraRaycast.h"
#include "camera/CameraRaycast1.h"
#include "camera/CameraShaker.h"
#include "camera/CarFollowCamera.h"
#include "camera/CustomCameraAngle.h"
#include "camera/camrapath.h"
#include "camera/carcamera.h"
#include "platform/GameObject.h"
#include "tests/support/FieldTable.h"
#include "tests/support/TestContext.h"

namespace {
using namespace fields;

using CameraDeclarations = EngineTest;

// The rig is a plain local variable with no game object and no scene behind it, so the rows see
// what construction alone leaves in the fields, before a scene can write its own values. A default
// changed on purpose needs its row changed here too.
TEST_F(CameraDeclarations, GameplayCameraStartsAtItsDefaults) {
    CameraMove m;
    // A row is the field's name for the failure message, the value read and the value wanted. The
    // reference is compared through assigned(), because there is no object to compare it with.
    // layerMask is a set of bits: 8 is 1 << 3, which selects layer 3 and no other.
    ExpectRows("CameraMove", {
                                 {"target", V(m.target.assigned()), V(false)},
                                 {"DistanceDefault", V(m.DistanceDefault), V(9)},
                                 {"AngleDefault", V(m.AngleDefault), V(19)},
                                 {"UpDefault", V(m.UpDefault), V(3)},
                                 {"minAngle", V(m.minAngle), V(-22)},
                                 {"heightDamping", V(m.heightDamping), V(0.1f)},
                                 {"rotationDamping", V(m.rotationDamping), V(0.13f)},
                                 {"DynamicCam", V(m.DynamicCam), V(true)},
                                 {"isFollowPitch", V(m.isFollowPitch), V(false)},
                                 {"isRotation", V(m.isRotation), V(true)},
                                 {"isRetourAngleNormal", V(m.isRetourAngleNormal), V(true)},
                                 {"defaultrotation", V(m.defaultrotation), V(true)},
                                 {"TargetRotation", V(m.TargetRotation), V(0.69f)},
                                 {"rotateView", V(m.rotateView), V(Vector3{9.01f, -110, 0})},
                                 {"ModeAngle", V(m.ModeAngle), V(0)},
                                 {"layerMask", V(m.layerMask), V(8)},
                                 {"radiusCam", V(m.radiusCam), V(0.6f)},
                                 {"velocity", V(m.velocity), V(Vector3{})},
                                 {"isDecroching", V(m.isDecroching), V(false)},
                                 {"timeFade", V(m.timeFade), V(0)},
                             });
    // cameraXRotation starts at 0.69, the same as CameraMove's TargetRotation above. The play
    // camera tests expect the first to end up in the second once a car is driven, so change the
    // two defaults together or know why they differ.
    CustomCameraAngle a;
    ExpectRows("CustomCameraAngle", {
                                        {"cameraXRotation", V(a.cameraXRotation), V(0.69f)},
                                        {"TpsPitchAngle", V(a.TpsPitchAngle), V(0.5f)},
                                        {"ArenaTvxTpsDistance", V(a.ArenaTvxTpsDistance), V(9.5f)},
                                        {"ArenaTvxTpsHeight", V(a.ArenaTvxTpsHeight), V(2.19f)},
                                        {"AdjustInCareerMode", V(a.AdjustInCareerMode), V(false)},
                                        {"elapsedTime", V(a.elapsedTime), V(0)},
                                    });
}

// Wanted fractions carry the f suffix where rounding matters: 0.7 as a double is a different
// number from 0.7f, while 0.125 and 0.5 are exact in both.
TEST_F(CameraDeclarations, SmallRigsStartAtTheirDefaults) {
    CameraDemolishSC demolish;
    CameraShaker shaker;
    CarFollowCamera follow;
    carcamera simple;
    camrapath path;
    CamRotate orbit;
    CameraRaycast ray;
    ExpectRows("CameraDemolishSC", {{"smoothSpeed", V(demolish.smoothSpeed), V(0.125f)}});
    ExpectRows("CameraShaker", {{"shakeAmount", V(shaker.shakeAmount), V(0.7f)},
                                {"decreaseMultiplier", V(shaker.decreaseMultiplier), V(1)},
                                {"shakeRadius", V(shaker.shakeRadius), V(1)},
                                {"amount", V(shaker.amount), V(0.5f)},
                                {"speed", V(shaker.speed), V(5)}});
    ExpectRows("CarFollowCamera", {{"distance", V(follow.distance), V(6.4f)},
                                   {"height", V(follow.height), V(1.4f)},
                                   {"rotationDamping", V(follow.rotationDamping), V(3)},
                                   {"heightDamping", V(follow.heightDamping), V(2)},
                                   {"zoomRatio", V(follow.zoomRatio), V(0.5f)},
                                   {"defaultFOV", V(follow.defaultFOV), V(60)}});
    // The smoothSpeed here equals the one of CameraDemolishSC, but it is a field of its own;
    // tuning one rig leaves the other at 0.125, and each keeps its own row.
    ExpectRows("carcamera", {{"offset", V(simple.offset), V(Vector3{0, 5, -10})},
                             {"smoothSpeed", V(simple.smoothSpeed), V(0.125f)}});
    ExpectRows("camrapath", {{"moveDuration", V(path.moveDuration), V(5)}});
    ExpectRows("CamRotate", {{"cameraSpeedTouch", V(orbit.cameraSpeedTouch), V(10)}});
    ExpectRows("CameraRaycast", {{"raycastDistance", V(ray.raycastDistance), V(100)}});
}

// A static Instance belongs to the class and lives as long as the process, so without the reset a
// reference set in one test would still be there in the next.
TEST_F(CameraDeclarations, ResetClearsTheRaycastInstances) {
    GameObject* go = ctx.Create("Raycasts");
    // The statics are set by hand, which keeps the test independent of whether the components
    // register themselves.
    CameraRaycast::Instance = go->AddComponent<CameraRaycast>();
    CameraRaycast1::Instance = go->AddComponent<CameraRaycast1>();
    // Both must be set before the reset. If one were still empty, its check at the end would pass
    // without the reset having done anything.
    ASSERT_TRUE(CameraRaycast::Instance && CameraRaycast1::Instance);
    Engine::Reset();
    // Only the statics are read from here on; go and its two components must not be used after the
    // reset.
    EXPECT_FALSE(CameraRaycast::Instance.assigned());
    EXPECT_FALSE(CameraRaycast1::Instance.assigned());
}
}  // namespace
