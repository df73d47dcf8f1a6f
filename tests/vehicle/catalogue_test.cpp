// The car catalogue file and the car template built from it.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/cars/CarBuilder.h"
#include "content/cars/CarCatalogue.h"
#include "content/cars/CarMeshes.h"
#include "core/LayerTable.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestContext.h"

namespace {
// Name, price, drive and minRPM are left out, so one test can see defaults filled in and another
// can add bad values. Edited looks for exact fragments of this text, so a change of spacing or
// figures here must be carried into the cases below.
const char* kGoodCar = R"({"id": "Car9", "mass": 1000, "engine": {"torque": 250, "maxRPM": 6500},
    "gears": [3, 2, 1.4], "wheels": {"wheelbase": 2.5, "track": 1.5, "radius": 0.32},
    "body": {"length": 4, "width": 1.7, "height": 1.3, "color": [0.1, 0.2, 0.3]}})";

// The text goes in as it is, unchecked, which lets a case pass a bare 3 or two cars joined by a
// comma.
std::string WithCar(const std::string& car) { return std::string(R"({"cars": [)") + car + "]}"; }

// kGoodCar with one fragment replaced.
std::string Edited(const std::string& from, const std::string& to) {
    std::string s = kGoodCar;
    auto at = s.find(from);
    // A fragment that no longer matches fails the test here; otherwise the case would go on with
    // an unedited, valid car and fail with a puzzling message.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return WithCar(s);
}

TEST(CarCatalogue, ShippedFileParsesWithAFirstCar) {
    std::vector<CarModel> cars;
    std::string error;
    ASSERT_TRUE(LoadCarCatalogue(DW_SOURCE_DIR "/content/cars.json", cars, error)) << error;
    // Has to be an ASSERT, because cars[0] on an empty vector is undefined.
    ASSERT_FALSE(cars.empty());
    EXPECT_EQ(cars[0].id, "Car1");
    EXPECT_EQ(cars[0].mass, 1200);
}

TEST(CarCatalogue, ReadsFiguresAndFillsDefaults) {
    std::vector<CarModel> cars;
    std::string error;
    ASSERT_TRUE(ParseCarCatalogue(WithCar(kGoodCar), cars, error)) << error;
    ASSERT_EQ(cars.size(), 1u);
    const CarModel& c = cars[0];
    // The text has no name, so the id stands in for it.
    EXPECT_EQ(c.name, "Car9");
    EXPECT_EQ(c.engineTorque, 250);
    EXPECT_EQ(c.maxRPM, 6500);
    EXPECT_EQ(c.gears, (std::vector<float>{3, 2, 1.4f}));
    EXPECT_EQ(c.drive, CarModel::Drive::Rear);
    // The body's length runs along z, the car's forward axis.
    EXPECT_FLOAT_EQ(c.bodySize.z, 4);
    EXPECT_FLOAT_EQ(c.color.b, 0.3f);
    // Three colour numbers were given, so alpha falls back to 1.
    EXPECT_EQ(c.color.a, 1);
}

TEST(CarCatalogue, BadFilesGiveAReasonNamingTheField) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each Edited case changes one thing in a car that otherwise parses, so the reason can be
    // traced to that change. Some rules compare two fields: minRPM 4000 is over half of maxRPM,
    // 6500 / 2 = 3250, and a wheelbase of 5.5 does not fit a body 4 long.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "\"cars\" list"},
        {R"({"cars": []})", "empty"},
        {WithCar("3"), "cars[0] must be an object"},
        {Edited(R"("mass": 1000, )", ""), "cars[0] (Car9): \"mass\" is missing"},
        {Edited(R"("mass": 1000)", R"("mass": "heavy")"), "\"mass\" must be a number"},
        {Edited(R"("mass": 1000)", R"("mass": 50)"), "\"mass\" must be from 200 to 20000, not 50"},
        {Edited(R"("torque": 250)", R"("torque": -1)"), "engine: \"torque\" must be from"},
        {Edited(R"("engine": {"torque": 250, "maxRPM": 6500})", R"("engine": 7)"),
         "\"engine\" must be an object"},
        {Edited(R"("maxRPM": 6500)", R"("maxRPM": 6500, "minRPM": 4000)"), "\"minRPM\" must be below half"},
        {Edited(R"([3, 2, 1.4])", "[]"), "\"gears\" must be a list"},
        {Edited(R"([3, 2, 1.4])", R"([3, "two"])"), "gears[1] must be a ratio"},
        {Edited(R"([3, 2, 1.4])", R"([2, 3])"), "gears must go down"},
        {Edited(R"("radius": 0.32)", R"("radius": 0.32, "drive": "sideways")"), "\"drive\" must be"},
        {Edited(R"("wheelbase": 2.5)", R"("wheelbase": 5.5)"), "wheelbase is longer than the body"},
        {Edited(R"([0.1, 0.2, 0.3])", R"([0.1, 0.2])"), "\"color\" must be 3 or 4 numbers"},
        {Edited(R"([0.1, 0.2, 0.3])", R"([0.1, 0.2, 3])"), "\"color\" must be 3 or 4 numbers"},
        {Edited(R"("id": "Car9")", R"("id": "")"), "\"id\" must be a non-empty string"},
        {Edited(R"("mass": 1000)", R"("mass": 1000, "price": 1.5)"), "\"price\" must be a whole number"},
        {WithCar(std::string(kGoodCar) + "," + kGoodCar), "the id \"Car9\" is used twice"},
    };
    for (const Case& c : cases) {
        std::vector<CarModel> cars;
        std::string error;
        EXPECT_FALSE(ParseCarCatalogue(c.text, cars, error)) << c.text;
        // The reason is looked for anywhere in the message, so wording around it may change
        // without breaking the case.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nwanted: " << c.reason;
        // A failed parse must not leave behind cars it had already read, as in the last case,
        // where the first of the two is good by itself.
        EXPECT_TRUE(cars.empty());
    }
}

TEST(CarCatalogue, MissingFileIsAnErrorNotACrash) {
    std::vector<CarModel> cars;
    std::string error;
    EXPECT_FALSE(LoadCarCatalogue("/nonexistent/cars.json", cars, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Every triangle of a convex part faces away from the part's middle.
int InwardTriangles(const Mesh& m, Vector3 centre) {
    // Works by comparing each triangle's normal with the direction from the centre to the
    // triangle's own middle. In a concave shape a correct face can point back towards the centre,
    // so the count means something for convex parts alone.
    int bad = 0;
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // The normal's squared length is four times the squared area, so the cutoff passes over
        // slivers whose direction is mostly rounding error.
        if (n.sqrMagnitude() > 1e-12f && Vector3::Dot(n, (a + b + c) / 3.0f - centre) < 0) ++bad;
    }
    return bad;
}

TEST(CarMeshes, BodyIsDenseDynamicAndFacesOutwards) {
    auto body = MakeCarBodyMesh(Vector3(1.8f, 1.35f, 4.3f));
    EXPECT_GT(body->vertexCount(), 2000);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_EQ(body->normals().size(), body->vertices().size());
    Bounds b = body->bounds();
    // The body stands on y = 0 rather than being centred on its height.
    EXPECT_NEAR(b.min().y, 0, 1e-4);
    EXPECT_NEAR(b.size().x, 1.8f, 1e-3);
    EXPECT_NEAR(b.size().y, 1.35f, 1e-3);
    EXPECT_NEAR(b.size().z, 4.3f, 1e-3);
    // Normals at the front of the nose point forwards, on the roof upwards.
    int forward = 0, up = 0;
    // With the body centred along z the nose ends at 4.3 / 2 = 2.15, so z > 2.14 picks its last
    // centimetre; y > 1.34 does the same for a roof at 1.35. One vertex with a good normal is
    // enough for each count, since vertices at an edge may lean another way.
    for (size_t i = 0; i < body->vertices().size(); ++i) {
        Vector3 p = body->vertices()[i], n = body->normals()[i];
        if (p.z > 2.14f && std::fabs(p.x) < 0.3f && std::fabs(p.y - 0.35f) < 0.1f) forward += n.z > 0.9f;
        if (p.y > 1.34f) up += n.y > 0.9f;
    }
    EXPECT_GT(forward, 0);
    EXPECT_GT(up, 0);

    auto wheel = MakeWheelMesh(0.34f, 0.24f);
    EXPECT_EQ(InwardTriangles(*wheel, Vector3::zero()), 0);
    auto box = MakeBoxMesh(Vector3(2, 1, 3));
    EXPECT_EQ(InwardTriangles(*box, Vector3::zero()), 0);
    EXPECT_NEAR(box->bounds().size().z, 3, 1e-4);
}

class CarTemplate : public EngineTest {};

TEST_F(CarTemplate, RegisteredCarIsWiredLikeAnEditorWould) {
    // Registration has to come before the lookups by path that follow.
    RegisterContent();
    ASSERT_TRUE(Resources::Exists("PlayerCars/Car1"));
    GameObject* car = Instantiate(Resources::Load("PlayerCars/Car1"));
    ASSERT_NE(car, nullptr);
    auto* vc = car->GetComponent<VehicleController>();
    auto* rb = car->GetComponent<Rigidbody>();
    ASSERT_TRUE(vc && rb);
    EXPECT_EQ(vc->rigid.get(), rb);
    EXPECT_EQ(rb->mass, 1200);
    EXPECT_EQ(car->layer, Layers::PlayerCar);
    EXPECT_EQ(vc->gearRatios.size(), 6u);
    EXPECT_TRUE(vc->engineOffSound);

    // The centre of mass sits low: below the middle of the body's height.
    auto* body = car->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    Bounds bodyBounds = body->gameObject()->GetComponent<MeshRenderer>()->bounds();
    // The centre of mass is in the car's own space and the renderer's bounds are in world space,
    // so it is transformed before the heights are compared.
    EXPECT_LT(car->transform()->TransformPoint(rb->centerOfMass).y, bodyBounds.center.y - 0.2f);
    EXPECT_FALSE(rb->automaticCenterOfMass);
    EXPECT_GT(body->gameObject()->GetComponent<MeshFilter>()->mesh->vertexCount(), 2000);
    EXPECT_NE(car->GetComponent<BoxCollider>(), nullptr);

    ASSERT_EQ(vc->wheels.size(), 4u);
    int front = 0, powered = 0, handbrake = 0;
    for (auto& w : vc->wheels) {
        // Stops the test on a missing part, because the next lines dereference all three.
        ASSERT_TRUE(w.wheelCollider && w.wheelTransform && w.wheelModel);
        EXPECT_EQ(w.wheelCollider.get()->gameObject(), w.wheelTransform.get()->gameObject());
        EXPECT_NE(w.wheelModel.get()->GetComponent<MeshFilter>(), nullptr);
        front += w.isFront;
        powered += w.isPowered;
        handbrake += w.isHandbrake;
        EXPECT_EQ(w.isSteering, w.isFront);
        EXPECT_NE(w.isHandbrake, w.isFront);
        EXPECT_EQ(w.isPowered, !w.isFront);  // the shipped car is rear-driven
    }
    // The checks inside the loop would also pass if all four wheels were marked front. The totals
    // rule that out.
    EXPECT_EQ(front, 2);
    EXPECT_EQ(powered, 2);
    EXPECT_EQ(handbrake, 2);

    // Two instances are separate trees.
    GameObject* other = Instantiate(Resources::Load("PlayerCars/Car1"));
    // References inside an instance must point into its own copy of the tree; if both shared a
    // collider, driving one car would turn the other's wheels.
    EXPECT_NE(other->GetComponent<VehicleController>()->wheels[0].wheelCollider.get(),
              vc->wheels[0].wheelCollider.get());
}
}  // namespace
