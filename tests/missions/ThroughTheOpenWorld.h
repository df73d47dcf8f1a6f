#pragma once
// Missions played through the real open world: the layouts' routes for our
// own autodriver, and what a player does with the car and the buttons.
#include <string>

#include "content/levels/OpenWorldMissions.h"
#include "tests/missions/OpenWorld.h"

class AutoDriver;

class ThroughTheOpenWorld : public OpenWorld {
protected:
    void SetUp() override;

    const content::MissionPointLayout& PointLayout(MissionType m) const;
    // A driver of our own on `route`, as --autodrive places one.
    AutoDriver* StartDriver(const content::DriveRoute& route);
    void StopDriver();
    // Runs until `done` holds or `limit` seconds of game time have passed.
    template <class F>
    bool RunUntil(F done, float limit) {
        for (float t = 0; t < limit; t += TestContext::kFrame) {
            if (done()) return true;
            ctx.Frames(1);
        }
        return done();
    }
    // Holds the handbrake until the car stands still (the brake pedal would
    // go on into reverse).
    void Halt();
    // From the first start point, on foot: to the car, then along the point's route into its portal.
    void DriveInto(MissionType mission);
    static bool Click(const char* name);
    // Lets the level's own driver play it to the reward panel.
    void WinLevel();

    content::OpenWorldMissionsLayout layout;
    Ref<AutoDriver> driver;
};
