/*
 * Plays missions as a player would, with an AutoDriver on the layout's routes and buttons pressed
 * by name. SetUp loads the layout that PointLayout reads, so it must succeed first. DriveInto
 * chains the pieces: start a driver, wait for the offer, stop the driver, then halt the car.
 */
#include "tests/missions/ThroughTheOpenWorld.h"

#include <cmath>

#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/UI.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"

void ThroughTheOpenWorld::SetUp() {
    OpenWorld::SetUp();
    std::string error;
    ASSERT_TRUE(content::LoadOpenWorldMissions(content::OpenWorldMissionsFile(), layout, error)) << error;
}

const content::MissionPointLayout& ThroughTheOpenWorld::PointLayout(MissionType m) const {
    for (const auto& p : layout.points)
        if (p.mission == m) return p;
    // A type missing from the layout gets the first point, so the layout must not be empty.
    return layout.points.front();
}

AutoDriver* ThroughTheOpenWorld::StartDriver(const content::DriveRoute& route) {
    // Only one test driver may hold the pedals, so an earlier one goes first.
    if (auto* old = driver.get()) Object::Destroy(old->gameObject());
    auto* d = GameObject::Create("TestDriver")->AddComponent<AutoDriver>();
    d->checkpoints = route.checkpoints;
    d->speeds = route.speeds;
    driver = d;
    return d;
}

void ThroughTheOpenWorld::StopDriver() {
    if (auto* d = driver.get()) Object::Destroy(d->gameObject());
    driver.reset();
    // The frame lets the destroyed driver go before its pedals are released; otherwise it could
    // press them again.
    ctx.Frames(1);
    for (const char* name : {"Gas", "Left", "Right"})
        if (auto* p = AutoDriver::FindPedal(name)) p->Release();
}

void ThroughTheOpenWorld::Halt() {
    auto* handbrake = AutoDriver::FindPedal("Handbrake");
    if (handbrake) handbrake->Hold(1);
    // The result is not used: after 10 s Halt carries on regardless. Having no car also ends the
    // wait.
    RunUntil(
        [] {
            auto* car = Car();
            auto* vc = car ? car->controller.get() : nullptr;
            return !vc || std::fabs(vc->speed) < 0.2f;
        },
        10);
    ctx.Seconds(0.5f);
    if (handbrake) handbrake->Release();
}

void ThroughTheOpenWorld::DriveInto(MissionType mission) {
    StartDriver(PointLayout(mission).route);
    ASSERT_TRUE(RunUntil([mission] { return Car() && Offering(mission); }, 120))
        << content::MissionName(mission) << " point not reached; car at "
        << (Car() ? ToString(Car()->transform()->position()) : std::string("none"));
    // On into the portal a little before stopping.
    ctx.Seconds(0.5f);
    StopDriver();
    Halt();
    ASSERT_TRUE(Offering(mission)) << "the car stopped inside the portal";
}

bool ThroughTheOpenWorld::Click(const char* name) {
    Button* b = FindButton(name);
    return b && b->Press();
}

void ThroughTheOpenWorld::WinLevel() {
    auto* level = LM().Level.get();
    ASSERT_NE(level, nullptr);
    auto* own = level->GetComponent<AutoDriver>();
    ASSERT_NE(own, nullptr);
    // The level's driver does nothing until it is switched on here.
    own->enabled = true;
    ASSERT_TRUE(RunUntil([] { return Ui().isLevelComplete && Shown(Ui().completePanel.get()); }, 300))
        << LM().LevelPath << " not won";
}
