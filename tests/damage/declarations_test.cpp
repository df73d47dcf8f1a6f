// Construction defaults of the damage classes, as the scenes and the later
// builds of each class rely on them.
#include <type_traits>
#include <vector>

#include "damage/ApplyForceOnCollision.h"
#include "damage/BreakGlass.h"
#include "damage/Cannon.h"
#include "damage/CarDamageController.h"
#include "damage/Damage.h"
#include "damage/DestroyableWall.h"
#include "damage/DynamicFracture.h"
#include "damage/KeepUpright.h"
#include "damage/RigidRotate.h"
#include "damage/TVXP_CrashPress.h"
#include "damage/TVXP_CrashPressMy.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "tests/support/FieldTable.h"
#include "tests/support/TestContext.h"

namespace {
using namespace fields;

using DamageDeclarations = EngineTest;

// Each row gives a field's name, the value found and the value wanted. A default changed in a
// class must change here too, and the dent tests work out some of their distances from the radius
// of 0.75 and the limit of 0.5.
TEST_F(DamageDeclarations, DeformationSettingsStartAtTheirDefaults) {
    // Built directly, on no game object and with no frame stepped, so the rows see what
    // construction alone leaves behind. That is why the mesh lists are still empty.
    TVX_Damage d;
    // A filter of -1 has every bit set, so no layer is masked out; the dent tests clear bits to
    // have contacts ignored. A maximumDamage of 0 would mean no limit, not no damage. The minimum
    // is compared with the impulse divided by 1000: in the open world a hit of 400 becomes 0.4 and
    // is dropped, while 700 becomes 0.7 and dents. The flags must agree with one another:
    // repaired, not deformed and nothing under way, the same state that Reload restores.
    ExpectRows("TVX_Damage",
               {
                   {"damageFilter", V(d.damageFilter), V(-1)},
                   {"maximumDamage", V(d.maximumDamage), V(0.5f)},
                   {"meshDeformation", V(d.meshDeformation), V(true)},
                   {"deformationMode", V(d.deformationMode), V(DeformationMode::Fast)},
                   {"deformationRadius", V(d.deformationRadius), V(0.75f)},
                   {"deformationMultiplier", V(d.deformationMultiplier), V(1)},
                   {"minimumCollisionImpulse", V(d.minimumCollisionImpulse), V(0.5f)},
                   {"minimumVertDistanceForDamagedMesh", V(d.minimumVertDistanceForDamagedMesh), V(0.002f)},
                   {"IsAi", V(d.IsAi), V(false)},
                   {"repairNow", V(d.repairNow), V(false)},
                   {"repaired", V(d.repaired), V(true)},
                   {"deformingNow", V(d.deformingNow), V(false)},
                   {"deformed", V(d.deformed), V(false)},
                   {"deformationTime", V(d.deformationTime), V(0)},
                   {"recalculateNormals", V(d.recalculateNormals), V(false)},
                   {"recalculateBounds", V(d.recalculateBounds), V(false)},
                   {"wheelDamage", V(d.wheelDamage), V(true)},
                   {"wheelDamageRadius", V(d.wheelDamageRadius), V(0.75f)},
                   {"wheelDamageMultiplier", V(d.wheelDamageMultiplier), V(1)},
                   {"wheelDetachment", V(d.wheelDetachment), V(true)},
                   {"partDamage", V(d.partDamage), V(true)},
                   {"partDamageMultiplier", V(d.partDamageMultiplier), V(1)},
                   {"originalMeshData", V(d.originalMeshData.size()), V(0)},
                   {"damagedMeshData", V(d.damagedMeshData.size()), V(0)},
                   {"damageData.lightData", V(d.damageData.lightData.size()), V(0)},
                   {"ThisCar", V(d.ThisCar.assigned()), V(false)},
               });
    // This is the prefix of the stored key: with Car1, Delete removes Car1_DamageData.
    EXPECT_EQ(d.saveName, "");

    // The prop copy shares the settings and adds its two scene values.
    Damage p;
    // Radius_ and stregnth_ multiply into the push at the contact, so a prop needs both set before
    // it can dent. With 0.6 and 0.5 a vertex right at the hit point moves 0.5 * 0.6 = 0.3.
    ExpectRows("Damage", {
                             {"maximumDamage", V(p.maximumDamage), V(0.5f)},
                             {"deformationMode", V(p.deformationMode), V(DeformationMode::Fast)},
                             {"deformationRadius", V(p.deformationRadius), V(0.75f)},
                             {"repaired", V(p.repaired), V(true)},
                             {"Radius_", V(p.Radius_), V(0)},
                             {"stregnth_", V(p.stregnth_), V(0)},
                         });
    // The rows above compare enumerator with enumerator, so they would still pass if the two were
    // swapped. Only these casts hold the numbers themselves in place.
    EXPECT_EQ(static_cast<int>(DeformationMode::Accurate), 0);
    EXPECT_EQ(static_cast<int>(DeformationMode::Fast), 1);
}

TEST_F(DamageDeclarations, HealthControllerStartsIntact) {
    CarDamageController c;
    // A crash adds its impulse divided by 1000 to totalDamage, so 2500 adds 2.5, and a wheel torn
    // off adds one to brokenWheelCount. The dent tests read both as absolute figures, which works
    // only from a start of 0.
    ExpectRows("CarDamageController", {
                                          {"brokenWheelCount", V(c.brokenWheelCount), V(0)},
                                          {"totalDamage", V(c.totalDamage), V(0)},
                                          {"healthPercentage", V(c.healthPercentage), V(100)},
                                          {"isSingleCall", V(c.isSingleCall), V(false)},
                                          {"CameraFarCheck", V(c.CameraFarCheck), V(false)},
                                          {"cameraIsFar", V(c.cameraIsFar), V(false)},
                                          {"ActiveCarparts", V(c.ActiveCarparts.size()), V(0)},
                                          {"duration", V(c.duration), V(0)},
                                      });
}

TEST_F(DamageDeclarations, PartsAndPressesStartAtTheirDefaults) {
    TVX_DetachablePart part;
    // The numbers keep an order, 100 > 50 > 0: a new part's strength lies above loosePoint, and
    // loosePoint above detachPoint. strength and orgStrength must start equal.
    ExpectRows("TVX_DetachablePart", {
                                         {"lockAtStart", V(part.lockAtStart), V(true)},
                                         {"strength", V(part.strength), V(100)},
                                         {"orgStrength", V(part.orgStrength), V(100)},
                                         {"isDetachable", V(part.isDetachable), V(true)},
                                         {"broken", V(part.broken), V(false)},
                                         {"loosePoint", V(part.loosePoint), V(50)},
                                         {"detachPoint", V(part.detachPoint), V(0)},
                                         {"deactiveAfterSeconds", V(part.deactiveAfterSeconds), V(5)},
                                         {"addTorqueAfterLoose", V(part.addTorqueAfterLoose), V(Vector3{})},
                                     });
    // One value from the middle and a later one are enough to notice an enumerator slipped in
    // ahead of them, which would shift the implicit numbers after it.
    EXPECT_EQ(static_cast<int>(DetachablePartType::Door), 2);
    EXPECT_EQ(static_cast<int>(DetachablePartType::Other), 5);

    TVXP_CrashPress press;
    ExpectRows("TVXP_CrashPress", {
                                      {"length", V(press.length), V(1)},
                                      {"speed", V(press.speed), V(1)},
                                      {"UseDefultPress", V(press.UseDefultPress), V(true)},
                                      {"startCustomMovment", V(press.startCustomMovment), V(false)},
                                      {"duration", V(press.duration), V(5)},
                                      {"PingPongduration", V(press.PingPongduration), V(1)},
                                      {"ResetTime", V(press.ResetTime), V(1)},
                                      {"PingPongResetTime", V(press.PingPongResetTime), V(0.5f)},
                                  });
    TVXP_CrashPressMy wave;
    // The member has the same name as its enum type. Outside the class the plain name still means
    // the type, so the found value goes through the object and the wanted one through the enum.
    ExpectRows("TVXP_CrashPressMy", {
                                        {"length", V(wave.length), V(1)},
                                        {"speed", V(wave.speed), V(1)},
                                        {"ForceWaveType", V(wave.ForceWaveType), V(ForceWaveType::Sin)},
                                    });
    EXPECT_EQ(static_cast<int>(ForceWaveType::CustomCurve), 3);
}

// None of these props is attached to a game object either, so the values come from their
// constructors and not from a scene.
TEST_F(DamageDeclarations, PropsStartAtTheirDefaults) {
    DestroyableWall wall;
    DynamicFracture fracture;
    BreakGlass glass;
    Cannon cannon;
    ApplyForceOnCollision push;
    KeepUpright upright;
    RigidRotate spin;
    // Unlike the car's damageFilter, this mask starts with no bit set, so it selects no layer
    // until one is assigned.
    ExpectRows("DestroyableWall",
               {{"layerMask", V(wall.layerMask), V(0)}, {"TenSec", V(wall.TenSec), V(10)}});
    ExpectRows("DynamicFracture", {{"impactForceThreshold", V(fracture.impactForceThreshold), V(10)},
                                   {"impactRadius", V(fracture.impactRadius), V(1)}});
    ExpectRows("BreakGlass", {{"SoundEmitterLifetime", V(glass.SoundEmitterLifetime), V(2)},
                              {"ShardsLifetime", V(glass.ShardsLifetime), V(3)}});
    ExpectRows("Cannon", {
                             {"HalfSec", V(cannon.HalfSec), V(0.5f)},
                             {"SingleCall", V(cannon.SingleCall), V(false)},
                             {"duration", V(cannon.duration), V(5)},
                             {"pathType", V(cannon.pathType), V(PathType::CatmullRom)},
                         });
    ExpectRows("ApplyForceOnCollision", {{"forceMagnitude", V(push.forceMagnitude), V(1000)},
                                         {"appliedForceAlready", V(push.appliedForceAlready), V(false)}});
    // WantedRot starts as the identity although KeepRot already holds angles, so construction does
    // not derive one from the other. The f suffix on 0.0102f matters, because the nearest float
    // and the nearest double to 0.0102 are different numbers.
    ExpectRows("KeepUpright", {{"KeepRot", V(upright.KeepRot), V(Vector3{0, 180, 90})},
                               {"multiplaxer", V(upright.multiplaxer), V(0.0102f)},
                               {"WantedRot", V(upright.WantedRot), V(Quaternion::identity())}});
    ExpectRows("RigidRotate", {{"torque", V(spin.torque), V(Vector3{0, 10, 0})}});
}
}  // namespace
