// The window's renderer on its own, under a virtual display: a small scene
// built with the engine's components, drawn from its render snapshot, and
// its pixels read back. Each test runs itself again under Xvfb.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Gl.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/Window.h"
#include "content/scenes/Textures.h"
#include "effects/MirrorReflection.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/RenderSnapshot.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
constexpr int kSize = 128;

bool Inside() { return std::getenv("DW_PIXELS_INSIDE") != nullptr; }

// Outside: runs this one test again under its own virtual display.
void RunUnderXvfb() {
    if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    ProcessResult r =
        RunProcess({"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "DW_PIXELS_INSIDE=1",
                    "LSAN_OPTIONS=detect_leaks=0", "/usr/bin/xvfb-run", "-a", "-s", "-screen 0 640x480x24",
                    std::filesystem::read_symlink("/proc/self/exe").string(), filter});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

struct Pixels {
    std::vector<unsigned char> rgb;
    // x, y from the bottom left.
    Color At(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    float Brightness(int x, int y) const {
        const Color c = At(x, y);
        return c.r + c.g + c.b;
    }
};

std::shared_ptr<Mesh> Plane(float half) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}});
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    return m;
}

// A grey ground under a camera looking straight down, ambient light only.
class GlScene : public EngineTest {
protected:
    std::unique_ptr<Window> window;
    GlRenderer renderer;
    GameObject* ground = nullptr;

    void SetUp() override {
        if (!Inside()) return;
        std::string why;
        window = Window::Open("pixels", kSize, kSize, false, why);
        ASSERT_TRUE(window) << why;
        ASSERT_TRUE(renderer.Init(why)) << why;
        Engine::Get().SetRenderSnapshotWanted(true);
        RenderSettings::ambientLight = {0.15f, 0.15f, 0.15f, 1};
        RenderSettings::ambientIntensity = 1;
        ground = ctx.Create("Ground");
        ground->AddComponent<MeshFilter>()->mesh = Plane(20);
        ground->AddComponent<MeshRenderer>()->materials = {
            std::make_shared<Material>("Ground", Color(0.6f, 0.6f, 0.6f))};
        auto* cam = ctx.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 20, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::black();
        c->SetAspect(1);
    }
    Pixels Draw() {
        ctx.Frames(1);
        renderer.DrawScene(Engine::Get().renderSnapshot(), kSize, kSize);
        Pixels px;
        px.rgb.resize(kSize * kSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, px.rgb.data());
        return px;
    }
    // The pixel over a ground point (the camera sees x right, z up the image).
    static void PixelOf(Vector3 p, int& x, int& y) {
        const float halfView = 20 * std::tan(30 * Mathf::Deg2Rad);
        x = static_cast<int>((p.x / halfView * 0.5f + 0.5f) * kSize);
        y = static_cast<int>((p.z / halfView * 0.5f + 0.5f) * kSize);
    }
    Light* Lamp(LightType type, Vector3 at, Vector3 euler, float range, int mask = -1) {
        auto* go = ctx.Create("Lamp");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        auto* l = go->AddComponent<Light>();
        l->type = type;
        l->color = {1, 0.9f, 0.8f, 1};
        l->intensity = 2;
        l->range = range;
        l->spotAngle = 40;
        l->cullingMask = mask;
        return l;
    }
};

TEST_F(GlScene, PointAndSpotLightsBrightenTheGroundTheyReachAndOnlyThat) {
    if (!Inside()) return RunUnderXvfb();
    const Vector3 near(4, 0, 3), far(-6, 0, -5);
    struct Case {
        const char* name;
        std::function<void()> build;
        bool brighterNear;
    } cases[] = {
        {"no lamp", [] {}, false},
        {"point light over the spot",
         [&] {
             Lamp(LightType::Point, {4, 1, 3}, {}, 4);
         },
         true},
        {"point light for another layer",
         [&] {
             Lamp(LightType::Point, {4, 1, 3}, {}, 4, 1 << 9);
         },
         false},
        {"spot shining down on it",
         [&] {
             Lamp(LightType::Spot, {4, 3, 3}, {90, 0, 0}, 8);
         },
         true},
        {"spot shining up away from it",
         [&] {
             Lamp(LightType::Spot, {4, 3, 3}, {-90, 0, 0}, 8);
         },
         false},
        {"switched off",
         [&] {
             Lamp(LightType::Point, {4, 1, 3}, {}, 4)->enabled = false;
         },
         false},
    };
    int nx, ny, fx, fy;
    PixelOf(near, nx, ny);
    PixelOf(far, fx, fy);
    for (const Case& c : cases) {
        std::vector<Light*> before = FindObjectsOfType<Light>(true);
        for (Light* l : before) Object::Destroy(l->gameObject());
        ctx.Frames(1);
        c.build();
        const Pixels px = Draw();
        const float lit = px.Brightness(nx, ny), dark = px.Brightness(fx, fy);
        EXPECT_GT(dark, 0.2f) << c.name << ": the ground shows in ambient light";
        if (c.brighterNear)
            EXPECT_GT(lit, dark * 2) << c.name;
        else
            EXPECT_NEAR(lit, dark, 0.05f) << c.name;
    }
}

TEST_F(GlScene, ARoadShowsItsMarkingsWhereItsTextureOffsetPutsThem) {
    if (!Inside()) return RunUnderXvfb();
    // A 10 m road across the view: its centre line on x = 0, dashed every 8 m along z.
    const Color asphalt(0.25f, 0.25f, 0.27f);
    content::Wear(ground, content::RoadTexture(asphalt), {0.1f, 0.125f}, {0.5f, 0}, true);
    struct Case {
        float offsetU;
        float lineX;  // where the centre line lies now
    } cases[] = {{0.5f, 0}, {0.75f, -2.5f}, {0.25f, 2.5f}};
    for (const Case& c : cases) {
        ground->GetComponent<MeshRenderer>()->material()->SetTextureOffset("_MainTex", {c.offsetU, 0});
        const Pixels px = Draw();
        int lx, ly, ax, ay, gx, gy;
        PixelOf({c.lineX, 0, 2}, lx, ly);      // on a dash
        PixelOf({c.lineX + 2, 0, 2}, ax, ay);  // asphalt beside it
        PixelOf({c.lineX, 0, 6}, gx, gy);      // the gap between two dashes
        EXPECT_GT(px.Brightness(lx, ly), px.Brightness(ax, ay) * 2) << "line at " << c.lineX;
        EXPECT_LT(px.Brightness(gx, gy), px.Brightness(lx, ly) * 0.5f) << "gap at " << c.lineX;
    }
    // Without pixels the same material draws in its plain colour.
    ground->GetComponent<MeshRenderer>()->material()->SetTexture("_MainTex", Texture::Named("NoPixels"));
    const Pixels plain = Draw();
    int lx, ly, ax, ay;
    PixelOf({0, 0, 2}, lx, ly);
    PixelOf({2, 0, 2}, ax, ay);
    EXPECT_NEAR(plain.Brightness(lx, ly), plain.Brightness(ax, ay), 0.05f);
}

TEST_F(GlScene, WaterShowsWhatStandsOverItOnlyWithReflectionOn) {
    if (!Inside()) return RunUnderXvfb();
    // The ground becomes blue water; a red box hangs 10 m over it off to the
    // side. Seen from 20 m straight above, its mirror image lies on the
    // water around x = 4 (the box itself covers x = 5..7 of the view).
    ground->layer = 4;
    ground->GetComponent<MeshRenderer>()->material()->SetColor("_Color", Color(0.1f, 0.2f, 0.6f));
    auto* box = ctx.Create("Car");
    box->transform()->SetPosition({6, 10, 0});
    box->AddComponent<MeshFilter>()->mesh = Plane(1.5f);
    box->transform()->SetEulerAngles({180, 0, 0});  // its face looks down at the water
    box->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>("Red", Color(1, 0, 0))};
    auto* sun = ctx.Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->SetEulerAngles({50, 30, 0});
    auto* mirror = ground->AddComponent<MirrorReflection>();
    int wx, wy, ox, oy;
    PixelOf({4, 0, 0}, wx, wy);
    PixelOf({-4, 0, 0}, ox, oy);  // open water with nothing over it
    struct Case {
        bool reflect;
        bool red;
    } cases[] = {{true, true}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        mirror->enableMirrorReflection = c.reflect;
        Draw();  // the reflection camera draws into its texture the frame before the water shows it
        const Pixels px = Draw();
        const Color w = px.At(wx, wy), open = px.At(ox, oy);
        EXPECT_EQ(w.r > w.b + 0.1f, c.red)
            << "reflection " << c.reflect << ": " << w.r << "," << w.g << "," << w.b;
        EXPECT_GT(open.b, open.r) << "open water stays blue";
    }
}

TEST_F(GlScene, SeveralLightsAddUp) {
    if (!Inside()) return RunUnderXvfb();
    int x, y;
    PixelOf({0, 0, 0}, x, y);
    std::vector<float> seen;
    for (int lamps = 0; lamps < 3; ++lamps) {
        if (lamps > 0)
            Lamp(LightType::Point, {static_cast<float>(lamps) - 1.5f, 1.5f, 0}, {}, 5)->intensity = 0.5f;
        seen.push_back(Draw().Brightness(x, y));
    }
    EXPECT_LT(seen[0], seen[1]);
    EXPECT_LT(seen[1], seen[2]);
}
}  // namespace
