// The car on real physics: acceleration, top speed, braking, turning, drifts,
// reverse, nitro, engine start and the speed write the game relies on.
#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/vehicle/VehicleWorld.h"

namespace {
using Driving = VehicleWorldTest;

// Height is dropped, so movement on the suspension does not count as distance travelled.
float FlatDistance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, 0, a.z - b.z).magnitude(); }

TEST_F(Driving, ShippedCarPassesEightyWithinTenSecondsAndKeepsUnderItsTopSpeed) {
    CarModel model = ShippedCar();
    // The figures below belong to this mass, so a changed car model stops the test here instead of
    // failing later with puzzling numbers.
    ASSERT_EQ(model.mass, 1200);
    auto* car = SpawnCar({0, 0, 0}, model);
    float t80 = -1, top = 0, rpmTop = 0;
    int gearTop = 0;
    float elapsed = 0;
    car->gasInput = 1;
    // The callback runs as the simulation advances. Returning true lets the run go on for its full
    // time, while false ends it early, as other tests here do.
    Run(45, [&] {
        top = std::max(top, car->speed);
        rpmTop = std::max(rpmTop, car->engineRPM);
        gearTop = std::max(gearTop, car->currentGear);
        // The -1 marks 80 km/h as not reached yet, so only the first crossing is stored.
        if (t80 < 0 && car->speed >= 80) t80 = elapsed;
        elapsed += TestContext::kFrame;
        return true;
    });
    std::printf("[ figures  ] 0-80 km/h %.2f s, top speed %.1f km/h (limit %.0f), top gear %d\n", t80, top,
                car->maxspeed, gearTop);
    ASSERT_GT(t80, 0) << "never reached 80 km/h; top speed " << top;
    EXPECT_LT(t80, 10);
    EXPECT_LE(top, car->maxspeed + 1);
    // It shifted up on its way and never over-revved.
    EXPECT_GE(gearTop, 3);
    EXPECT_LE(rpmTop, car->maxEngineRPM);
}

TEST_F(Driving, SpeedLimitHoldsTheCarAtItsMaximum) {
    CarModel model = ShippedCar();
    // With the limit at 90, the peak may reach 91 at most, and the final speed must still be above
    // 80. Together they show that the car is held near the limit and doesn't drop away from it.
    model.maxSpeed = 90;
    auto* car = SpawnCar({0, 0, 0}, model);
    float top = 0;
    car->gasInput = 1;
    Run(25, [&] {
        top = std::max(top, car->speed);
        return true;
    });
    EXPECT_GT(car->speed, 80);
    EXPECT_LE(top, 91);
}

TEST_F(Driving, FullBrakeFromEightyStopsWithinFortyMetresAndShiftsDown) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    ASSERT_TRUE(DriveUpTo(car, 80));
    const int gearAtSpeed = car->currentGear;
    Vector3 start = car->transform()->position();
    float distance = -1;
    car->brakeInput = 1;
    Run(10, [&] {
        // The run must end as soon as the car has practically stopped. A brake held at a
        // standstill selects reverse, which would spoil both the distance and the gear check.
        if (car->speed <= 0.5f) {
            distance = FlatDistance(start, car->transform()->position());
            return false;
        }
        return true;
    });
    std::printf("[ figures  ] braking from 80 km/h: %.1f m\n", distance);
    // The distance is still -1 if ten seconds were not enough to stop.
    ASSERT_GT(distance, 0) << "still moving at " << car->speed << " km/h";
    EXPECT_LT(distance, 40);
    // It stopped in a straight line.
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(0, Heading(car))), 5);
    EXPECT_LT(car->currentGear, gearAtSpeed);
}

TEST_F(Driving, FullLockTurnsAFullCircleAndComesBackNearItsStart) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    ASSERT_TRUE(DriveUpTo(car, 15));
    const Vector3 start = car->transform()->position();
    float last = Heading(car), turned = 0, diameter = 0;
    car->steerInput = 1;
    Run(30, [&] {
        // Cruise at about 15 km/h.
        car->gasInput = car->speed < 15 ? 0.5f : 0.0f;
        float h = Heading(car);
        // Summing the small wrapped steps lets the total pass 180 degrees. Going from 350 to 2
        // adds 12, not -348, so a full circle adds up to 360.
        turned += Mathf::DeltaAngle(last, h);
        last = h;
        // The point of a circle farthest from the start lies straight across it, so the largest
        // distance seen is the diameter.
        diameter = std::max(diameter, FlatDistance(start, car->transform()->position()));
        return turned < 360;
    });
    const float back = FlatDistance(start, car->transform()->position());
    std::printf("[ figures  ] turning circle at 15 km/h: %.1f m across, back within %.1f m\n", diameter,
                back);
    ASSERT_GE(turned, 360) << "turned only " << turned << " degrees";
    EXPECT_LT(back, 3);
    EXPECT_GT(diameter, 4);
    EXPECT_LT(diameter, 16);
}

TEST_F(Driving, HandbrakeTurnYawsFarMoreThanTheSameTurnWithout) {
    // Two identical cars side by side, the same inputs but for the handbrake.
    CarModel model = ShippedCar();
    // The cars start 60 metres apart so that neither gets in the other's way.
    auto* plain = SpawnCar({-30, 0, 0}, model);
    auto* drift = SpawnCar({30, 0, 0}, model);
    plain->gasInput = drift->gasInput = 1;
    // The run goes on until both cars have reached 60 km/h, so the slower one decides when it
    // ends.
    Run(20, [&] { return plain->speed < 60 || drift->speed < 60; });
    plain->gasInput = drift->gasInput = 0;
    const float h0Plain = Heading(plain), h0Drift = Heading(drift);
    float yawPlain = 0, yawDrift = 0, lastPlain = h0Plain, lastDrift = h0Drift;
    plain->steerInput = drift->steerInput = 0.6f;
    drift->handbrakeInput = 1;
    Run(1.2f, [&] {
        // Yaw is summed step by step, so a spin of more than half a turn is still measured in
        // full.
        yawPlain += Mathf::DeltaAngle(lastPlain, Heading(plain));
        yawDrift += Mathf::DeltaAngle(lastDrift, Heading(drift));
        lastPlain = Heading(plain);
        lastDrift = Heading(drift);
        return true;
    });
    std::printf("[ figures  ] 1.2 s turn from 60 km/h: %.0f degrees, with handbrake %.0f degrees\n", yawPlain,
                yawDrift);
    EXPECT_GT(yawPlain, 5);
    // If the plain car turns 30 degrees, the one with the handbrake must turn more than 42.
    EXPECT_GT(yawDrift, yawPlain * 1.4f);
}

TEST_F(Driving, BrakeAtAStandstillReversesAndGasGoesForwardAgain) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    car->brakeInput = 1;
    Run(3);
    EXPECT_EQ(car->currentGear, -1);
    EXPECT_LT(car->speed, -5);
    // Speed is negative in reverse while the limit is a positive number, hence the minus sign. The
    // extra 1 km/h allows a slight overshoot.
    EXPECT_GE(car->speed, -car->maxReverseSpeed - 1);
    car->brakeInput = 0;
    car->gasInput = 1;
    // Four seconds have to cover both stopping the backward roll and pulling away forwards.
    Run(4);
    EXPECT_GE(car->currentGear, 1);
    EXPECT_GT(car->speed, 5);
}

TEST_F(Driving, WritingSpeedZeroStopsTheCar) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    ASSERT_TRUE(DriveUpTo(car, 60));
    car->speed = 0;  // a plain write, as the game's triggers do
    // The written speed has to reach the physics body during these few steps, so the body's own
    // velocity is checked as well as the field.
    Run(0.1f);
    auto* rb = car->rigid.get();
    ASSERT_NE(rb, nullptr);
    Vector3 v = rb->velocity();
    EXPECT_LT(Vector3(v.x, 0, v.z).magnitude(), 1.0f);
    // The two limits roughly agree, since 1 m/s is 3.6 km/h.
    EXPECT_LT(std::fabs(car->speed), 4);

    ASSERT_TRUE(DriveUpTo(car, 40));
    car->SetSpeed(20);
    // No time is run after SetSpeed, so both the field and the body must have changed at once. The
    // body moves in metres per second, so 20 km/h is about 5.6 along the car's forward axis.
    EXPECT_NEAR(car->speed, 20, 0.01);
    EXPECT_NEAR(Vector3::Dot(rb->velocity(), car->transform()->forward()) * 3.6f, 20, 0.5);
}

TEST_F(Driving, WithoutControlTheCarIgnoresItsInputsAndCoasts) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    car->canControl = false;
    car->gasInput = 1;
    car->steerInput = 1;
    Run(3);
    EXPECT_LT(std::fabs(car->speed), 1);

    car->canControl = true;
    // The steering left over from the first part would act again once control is back, and the
    // drive up to 50 would not be straight.
    car->steerInput = 0;
    ASSERT_TRUE(DriveUpTo(car, 50));
    car->canControl = false;
    car->gasInput = 1;
    const float h = Heading(car);
    // Gas is held here with control off, so a speed below 50 shows that it was ignored.
    Run(3);
    EXPECT_LT(car->speed, 50);
    EXPECT_GT(car->speed, 5);  // coasting, not braked to a halt
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(h, Heading(car))), 5);
}

TEST_F(Driving, NitroBurnsItsTankForExtraPullOnlyWhenSwitchedOn) {
    CarModel model = ShippedCar();
    auto* plain = SpawnCar({-30, 0, 0}, model);
    auto* boosted = SpawnCar({30, 0, 0}, model);
    auto* idle = SpawnCar({90, 0, 0}, model);
    // From a rolling start, where the engine and not the tyres holds the car back.
    plain->gasInput = boosted->gasInput = idle->gasInput = 1;
    Run(20, [&] { return plain->speed < 60 || boosted->speed < 60 || idle->speed < 60; });
    // The plain car's gain from here is the yardstick. If it goes from 60 to 90, the boosted car
    // must be more than 9 km/h faster.
    const float start = plain->speed;
    boosted->useNOS = true;
    boosted->boostInput = 1;
    idle->boostInput = 1;  // boost pressed, switch off: nothing
    Run(3);
    EXPECT_GT(boosted->speed - plain->speed, (plain->speed - start) * 0.3f);
    EXPECT_LT(boosted->NoS, 100);
    // Three seconds may use at most three times the consumption rate, with one unit to spare. The
    // idle car's tank must not change at all.
    EXPECT_GT(boosted->NoS, 100 - boosted->nosConsumption * 3 - 1);
    EXPECT_EQ(idle->NoS, 100);
    EXPECT_NEAR(idle->speed, plain->speed, 1);

    // An empty tank gives nothing more.
    boosted->NoS = 0;
    Run(0.5f);
    EXPECT_FALSE(boosted->nosActive);
}

TEST_F(Driving, StartingTheEngineTakesItsTimeBeforeTheCarDrives) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    car->StartEngine();
    EXPECT_FALSE(car->engineRunning);
    car->gasInput = 1;
    // Gas is held through the whole start, so a car that stays still shows that the engine is not
    // pulling yet.
    Run(car->engineStartTime * 0.8f);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_EQ(car->engineSoundVolume, 0);
    // The two runs add up to 120 percent of the start time plus 1.5 seconds. For a start of one
    // second, the checks fall at 0.8 and 2.7 seconds, with the latter part left for pulling away.
    Run(car->engineStartTime * 0.4f + 1.5f);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_GT(car->speed, 5);
    EXPECT_GT(car->engineSoundVolume, 0.5f);
    EXPECT_GT(car->engineSoundPitch, car->minEngineSoundPitch);
}

TEST_F(Driving, DisablingTheControllerTakesThePowerOffTheWheels) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    ASSERT_TRUE(DriveUpTo(car, 30));
    car->gasInput = 1;
    Run(0.2f);
    car->enabled = false;
    // No frame runs between disabling and this check, so the act of disabling must clear the
    // torque itself. A wheel collider keeps its last torque until it is changed, and a leftover
    // value would go on driving the car.
    for (auto& w : car->wheels) EXPECT_EQ(w.wheelCollider.get()->motorTorque, 0);
    const float before = car->speed;
    Run(2);
    auto* rb = car->rigid.get();
    // Speed is taken from the body, so the result does not depend on a disabled controller
    // updating its own field.
    EXPECT_LT(Vector3::Dot(rb->velocity(), car->transform()->forward()) * 3.6f, before);
}

TEST_F(Driving, WheelModelsFollowTheirCollidersAndSteerWithTheFrontWheels) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    ASSERT_EQ(car->wheels.size(), 4u);
    car->steerInput = -1;
    Run(1);
    for (auto& w : car->wheels) {
        auto* wc = w.wheelCollider.get();
        auto* model = w.wheelModel.get();
        ASSERT_TRUE(wc && model);
        EXPECT_TRUE(wc->isGrounded());
        Vector3 pos;
        Quaternion rot;
        // The collider's pose includes suspension travel, steering and spin, so a model left at
        // its rest position would not match.
        wc->GetWorldPose(pos, rot);
        EXPECT_LT(Vector3::Distance(pos, model->transform()->position()), 1e-3f);
        // Full left input must turn the steering wheels to the negative of the car's steering
        // angle, within half a degree. The other wheels must stay at exactly 0.
        if (w.isSteering)
            EXPECT_NEAR(wc->steerAngle, -car->steerAngle, 0.5f);
        else
            EXPECT_EQ(wc->steerAngle, 0);
    }
}
}  // namespace
