// Construction defaults of the driving controls and vehicle effects, the reset
// of their statics, and what an operation still waiting for its build says.
#include <type_traits>
#include <vector>

#include "driving/CarParticleTrail.h"
#include "driving/CarShadow.h"
#include "driving/LongClickButton.h"
#include "driving/NewSpeedometer.h"
#include "driving/PoliceLights.h"
#include "driving/SirenImage.h"
#include "driving/SpeedCamRadar.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "driving/TVX_MobileButtons.h"
#include "driving/TVX_PedalButton.h"
#include "driving/TrailPooling.h"
#include "platform/GameObject.h"
#include "tests/support/FieldTable.h"
#include "tests/support/TestContext.h"

namespace {
using namespace fields;

using DrivingDeclarations = EngineTest;

// The components in these tables are plain locals without a GameObject, so no start code runs and
// the rows show what construction alone leaves behind.
TEST_F(DrivingDeclarations, ControllerHooksStartParkedAndUnlinked) {
    TVX_CarController car;
    // A row holds a field's name, its value and the expected value. Both values go through V,
    // which lets flags, numbers, vectors and rotations share one table.
    ExpectRows("TVX_CarController",
               {
                   {"controller", V(car.controller.assigned()), V(false)},
                   {"CarDamageControllerSC", V(car.CarDamageControllerSC.assigned()), V(false)},
                   {"thisCarDamage", V(car.thisCarDamage.assigned()), V(false)},
                   {"ThisCarShaddow", V(car.ThisCarShaddow.assigned()), V(false)},
                   {"startNos", V(car.startNos), V(false)},
                   {"recordDistance", V(car.recordDistance), V(false)},
                   {"distanceInKilometers", V(car.distanceInKilometers), V(0)},
                   {"StartPos", V(car.StartPos), V(Vector3{})},
                   {"StartRotation", V(car.StartRotation), V(Quaternion::identity())},
                   {"groundLayerMask", V(car.groundLayerMask), V(0)},
                   {"InAir", V(car.InAir), V(false)},
                   {"inAirTime", V(car.inAirTime), V(0)},
                   {"calculateJump", V(car.calculateJump), V(false)},
                   {"totaljump", V(car.totaljump), V(0)},
                   {"flipTimer", V(car.flipTimer), V(0)},
               });
    // Both links start empty and have to be set by whoever builds the camera; the blast test in
    // the hooks tests does so before it calls OnCarBlast.
    TVX_ChaseCamera chase;
    ExpectRows("TVX_ChaseCamera", {{"camera", V(chase.camera.assigned()), V(false)},
                                   {"CameraParent", V(chase.CameraParent.assigned()), V(false)}});
}

// A panel that has not started yet must not press anything: the pedal, wheel and tilt inputs are
// zero and no burn is under way. NOSInput is the exception and starts at 1, the level the boost
// also returns to once nitro is let go, so an idle panel neither adds boost nor takes any away.
TEST_F(DrivingDeclarations, PanelAndNitroStartIdle) {
    TVX_MobileButtons panel;
    ExpectRows("TVX_MobileButtons", {
                                        {"gasInput", V(panel.gasInput), V(0)},
                                        {"brakeInput", V(panel.brakeInput), V(0)},
                                        {"steeringWheelInput", V(panel.steeringWheelInput), V(0)},
                                        {"gyroInput", V(panel.gyroInput), V(0)},
                                        {"NOSInput", V(panel.NOSInput), V(1)},
                                        {"stopTVX", V(panel.stopTVX), V(false)},
                                        {"useNos", V(panel.useNos), V(false)},
                                        {"boostInput", V(panel.boostInput), V(0)},
                                        {"UsingNos", V(panel.UsingNos), V(false)},
                                    });
    // The gas and brake flags both start false, so a pedal has no role until one of them is set,
    // as the camera test does with Gas_.
    TVX_PedalButton pedal;
    LongClickButton hold;
    ExpectRows("TVX_PedalButton", {{"Gas_", V(pedal.Gas_), V(false)}, {"break_", V(pedal.break_), V(false)}});
    // A hold starts from the same state that a release returns it to: not pressed, with the timer
    // at zero.
    ExpectRows("LongClickButton", {{"pointerDown", V(hold.pointerDown), V(false)},
                                   {"pointerDownTimer", V(hold.pointerDownTimer), V(0)}});
}

// Pins the tuning values a component has when nothing overrides them. A changed default shows up
// here first, and cars or scenes that set no value of their own would change with it.
TEST_F(DrivingDeclarations, EffectsStartAtTheirDefaults) {
    NewSpeedometer speedo;
    CarParticleTrail trail;
    TrailPooling pool;
    CarShadow shadow;
    PoliceLights police;
    SirenImage siren;
    // Colours are red, green, blue and alpha from 0 to 1, so these are cyan, green and red, all
    // opaque.
    ExpectRows("NewSpeedometer", {{"color", V(speedo.color), V(Color{0, 1, 1, 1})},
                                  {"color1", V(speedo.color1), V(Color{0, 1, 0, 1})},
                                  {"color2", V(speedo.color2), V(Color{1, 0, 0, 1})}});
    // The pool is compared by its size and starts empty although maxParticles is 50: construction
    // sets the limit but creates no particles.
    ExpectRows("CarParticleTrail", {{"_minSpeed", V(trail._minSpeed), V(30)},
                                    {"raycastDistance", V(trail.raycastDistance), V(10)},
                                    {"maxParticles", V(trail.maxParticles), V(50)},
                                    {"particlePool", V(trail.particlePool.size()), V(0)},
                                    {"_ParticleLifeinterval", V(trail._ParticleLifeinterval), V(2.5f)}});
    ExpectRows("TrailPooling", {{"wait", V(pool.wait), V(1)}});
    // The time counter starts at 0 against a CheckDistanceTime of 3, and the plane is not linked
    // yet.
    ExpectRows("CarShadow", {{"distance", V(shadow.distance), V(10)},
                             {"newPosition", V(shadow.newPosition), V(Vector3{})},
                             {"ombrePlane", V(shadow.ombrePlane.assigned()), V(false)},
                             {"isOpenWorld", V(shadow.isOpenWorld), V(false)},
                             {"CheckDistanceTime", V(shadow.CheckDistanceTime), V(3)},
                             {"time", V(shadow.time), V(0)},
                             {"LowMemoryDevice", V(shadow.LowMemoryDevice), V(false)}});
    // The cast turns the routine's handle into a plain yes or no. It is false because construction
    // alone starts no blinking.
    ExpectRows("PoliceLights", {{"wait", V(police.wait), V(0.1f)},
                                {"routine", V(static_cast<bool>(police.routine)), V(false)}});
    ExpectRows("SirenImage", {{"wait", V(siren.wait), V(0.5f)}});
}

// The instance pointers are static and outlive the objects they point to. If the reset left them
// set, the next test would begin with pointers into a world that is gone.
TEST_F(DrivingDeclarations, ResetClearsThePanelAndRadarInstances) {
    GameObject* go = ctx.Create("Hud");
    TVX_MobileButtons::instance = go->AddComponent<TVX_MobileButtons>();
    SpeedCamRadar::instance = go->AddComponent<SpeedCamRadar>();
    // Makes sure both pointers were really set, since the checks after the reset would also pass
    // on pointers that had never been assigned.
    ASSERT_TRUE(TVX_MobileButtons::instance && SpeedCamRadar::instance);
    // The reset ends the world that the Hud belongs to, so go must not be used from here on.
    Engine::Reset();
    EXPECT_FALSE(TVX_MobileButtons::instance.assigned());
    EXPECT_FALSE(SpeedCamRadar::instance.assigned());
}
}  // namespace
