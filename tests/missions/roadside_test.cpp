// Through the real open world: a drive past the parked police car and the
// speed camera by the first start point. The light bar keeps its rhythm, the
// siren shows while near, and the radar icon and the flash answer the camera.
#include <vector>

#include "driving/PoliceLights.h"
#include "driving/SpeedCamRadar.h"
#include "driving/TVX_CarController.h"
#include "effects/DoFlash.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "tests/missions/OpenWorld.h"

namespace {
using Roadside = OpenWorld;

PedalButton* ActivePedal(const char* name) {
    for (auto* p : FindObjectsOfType<PedalButton>())
        if (p->gameObject()->name == name && p->gameObject()->activeInHierarchy()) return p;
    return nullptr;
}

TEST_F(Roadside, ADrivePastThePoliceCarAndTheSpeedCamera) {
    Enter();
    TVX_CarController* car = Drive(0);
    ASSERT_NE(car, nullptr);
    Rigidbody* body = car->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetPosition({0, 0.6f, -100});
    body->SetRotation(Quaternion::identity());
    ctx.Frames(2);
    PedalButton* gas = ActivePedal("Gas");
    ASSERT_NE(gas, nullptr);
    gas->Hold(1);

    auto* bar = FindObjectOfType<PoliceLights>();
    ASSERT_NE(bar, nullptr);
    GameObject* red = bar->light1.get();
    GameObject* blue = bar->light2.get();
    ASSERT_TRUE(red && blue);
    SpeedCamRadar* radar = SpeedCamRadar::instance.get();
    ASSERT_NE(radar, nullptr);
    Image* icon = radar->sprite.get();
    GameObject* siren = GameObject::Find("RoadsideHud")->transform()->Find("SirenIcon")->gameObject();
    const Sprite* idle = radar->sprites[0];
    const Sprite* lit = radar->sprites[1];

    struct Frame {
        double t;
        float z;
        bool red, blue, siren, flash;
        const Sprite* radar;
    };
    std::vector<Frame> frames;
    const double start = Time::timeAsDouble;
    while (Time::timeAsDouble - start < 20 && car->transform()->position().z < -20) {
        ctx.Frames(1);
        DoFlash* flash = DoFlash::Instance.get();
        frames.push_back({Time::timeAsDouble - start, car->transform()->position().z, red->activeSelf(),
                          blue->activeSelf(), siren->activeInHierarchy(),
                          flash && flash->gameObject()->activeSelf(), icon->sprite});
    }
    gas->Release();
    ASSERT_GT(car->transform()->position().z, -20) << "the car did not get past the camera";

    // The bar: one red flash and two blue ones every 0.6 s, never both at once.
    double redOn = 0, blueOn = 0, span = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const double dt = frames[i].t - frames[i - 1].t;
        span += dt;
        redOn += frames[i].red ? dt : 0;
        blueOn += frames[i].blue ? dt : 0;
        EXPECT_FALSE(frames[i].red && frames[i].blue) << "at " << frames[i].t;
    }
    ASSERT_GT(span, 1.2);
    EXPECT_NEAR(redOn / span, 1.0 / 6, 0.04);
    EXPECT_NEAR(blueOn / span, 2.0 / 6, 0.04);

    // Near the police car the siren shows; the camera lights the radar and flashes, then lets go.
    bool sirenNear = false, litAtCamera = false, flashed = false;
    for (const Frame& f : frames) {
        if (f.z > -75 && f.z < -50) sirenNear |= f.siren;
        if (f.radar == lit) {
            litAtCamera = true;
            EXPECT_GT(f.z, -50) << "lit before the camera";
        }
        flashed |= f.flash;
    }
    EXPECT_TRUE(sirenNear);
    EXPECT_TRUE(litAtCamera);
    EXPECT_TRUE(flashed);
    EXPECT_EQ(frames.back().radar, idle) << "back to idle past the camera";
    EXPECT_FALSE(frames.back().siren) << "gone away from the police car";
}
}  // namespace
