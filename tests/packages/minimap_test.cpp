// Minimap cameras, renderers and markers.
#include <vector>

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapRenderer.h"
#include "tests/support/TestContext.h"

namespace {
using MinimapTest = EngineTest;

// Checks how markers, the minimap camera and the renderer behave together when components are
// toggled, objects are destroyed or the followed car moves and turns. Each test builds its objects
// through the shared context, and those that depend on per-frame work run frames before reading
// results. The camera turns a world position into map fractions, and the renderer scales these to
// its rectangle to place an icon for each live marker that falls on the map.
MinimapMarker* AddMarker(TestContext& ctx, const char* name, int order, Vector3 at = {}) {
    GameObject* go = ctx.Create(name);
    go->transform()->SetPosition(at);
    auto* m = go->AddComponent<MinimapMarker>();
    m->order = order;
    return m;
}

// Disabling takes the marker off the live list at once, without a frame passing, and enabling it
// must bring back the same sprite, size and order rather than defaults.
TEST_F(MinimapTest, MarkerKeepsItsSpriteSizeAndOrderThroughDisableAndEnable) {
    MinimapMarker* m = AddMarker(ctx, "car", 0);
    m->sprite = Sprite::Named("playerSprite");
    m->size = {28, 0, 28};
    m->order = 4;
    ctx.Frames(2);
    m->enabled = false;
    EXPECT_TRUE(MinimapMarker::LiveMarkers().empty());
    m->enabled = true;
    ctx.Frames(2);
    auto live = MinimapMarker::LiveMarkers();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->sprite, Sprite::Named("playerSprite"));
    EXPECT_EQ(live[0]->size, Vector3(28, 0, 28));
    EXPECT_EQ(live[0]->order, 4);
}

// The list is sorted by ascending order. The two parked cars share order 3 and must come out in
// the sequence they were added, so the sort has to be stable.
TEST_F(MinimapTest, LiveMarkersAreShownOnesInDrawingOrder) {
    MinimapMarker* player = AddMarker(ctx, "player", 4);
    MinimapMarker* parkedA = AddMarker(ctx, "parkedA", 3);
    MinimapMarker* hidden = AddMarker(ctx, "hidden", 1);
    MinimapMarker* parkedB = AddMarker(ctx, "parkedB", 3);
    MinimapMarker* gone = AddMarker(ctx, "gone", 0);
    hidden->gameObject()->SetActive(false);
    // Immediate destruction matters here, because the list is read next with no frame in between.
    Object::DestroyImmediate(gone->gameObject());
    EXPECT_EQ(MinimapMarker::LiveMarkers(), (std::vector<MinimapMarker*>{parkedA, parkedB, player}));
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(MinimapMarker::LiveMarkers().front(), hidden);
}

TEST_F(MinimapTest, RendererIsShownOnlyWithAnEnabledCameraAndPlacesIconsFromIt) {
    GameObject* car = ctx.Create("car");
    car->transform()->SetPosition({100, 0, 100});
    auto* cam = ctx.Create("minimapCamera")->AddComponent<MinimapCamera>();
    cam->target = car->transform();
    cam->size = 60;
    GameObject* mapObj = ctx.Create("miniMapObj");
    mapObj->AddComponent<RectTransform>()->SetRect({0, 0, 200, 200});
    auto* map = mapObj->AddComponent<MinimapRenderer>();
    EXPECT_FALSE(map->shown());
    map->camera = cam;
    EXPECT_TRUE(map->shown());

    MinimapMarker* east = AddMarker(ctx, "east", 0, {130, 0, 100});
    AddMarker(ctx, "faraway", 0, {500, 0, 100});
    ctx.Frames(1);
    // The camera hangs 100 above the car, which is at height 0, and shares its x and z.
    EXPECT_EQ(cam->transform()->position(), Vector3(100, 100, 100));
    auto icons = map->Icons();
    ASSERT_EQ(icons.size(), 1u);  // the far one is off the map
    EXPECT_EQ(icons[0].marker, east);
    // East is 30 from the centre and size 60 is a half extent, so x is 0.5 + 30 / 120 = 0.75 of a
    // 200 wide map, or 150.
    EXPECT_NEAR(icons[0].centre.x, 150, 1e-3f);
    EXPECT_NEAR(icons[0].centre.y, 100, 1e-3f);

    // Turning with a car heading east puts what is east of it straight up the map.
    cam->rotateWithTarget = true;
    car->transform()->SetEulerAngles({0, 90, 0});
    east->transform()->SetEulerAngles({0, 90, 0});
    ctx.Frames(1);
    icons = map->Icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NEAR(icons[0].centre.x, 100, 1e-3f);
    EXPECT_NEAR(icons[0].centre.y, 50, 1e-3f);
    // An icon's rotation is relative to the camera's: both are turned by 90 degrees, which leaves
    // 0.
    EXPECT_NEAR(icons[0].rotation, 0, 1e-3f);

    cam->enabled = false;
    EXPECT_FALSE(map->shown());
    EXPECT_TRUE(map->Icons().empty());
    // The camera goes back on so that the inactive map object is the only thing left to hide the
    // map.
    cam->enabled = true;
    mapObj->SetActive(false);
    EXPECT_FALSE(map->shown());
}

// Map fractions start at the top left, so going forward lowers y. For the last case x is 0.5 - 5 /
// 20 = 0.25 and y is 0.5 + 5 / 20 = 0.75, while the height of 3 changes nothing.
TEST_F(MinimapTest, WorldToMapPutsForwardUpAndRightRight) {
    auto* cam = ctx.Create("cam")->AddComponent<MinimapCamera>();
    cam->size = 10;
    ctx.Frames(1);
    struct Case {
        Vector3 world;
        Vector2 map;
    };
    const Case cases[] = {{{0, 0, 0}, {0.5f, 0.5f}},
                          {{10, 0, 0}, {1, 0.5f}},
                          {{0, 0, 10}, {0.5f, 0}},
                          {{-5, 3, -5}, {0.25f, 0.75f}}};
    for (const Case& c : cases) {
        Vector2 m = cam->WorldToMap(c.world);
        EXPECT_NEAR(m.x, c.map.x, 1e-5f) << ToString(c.world);
        EXPECT_NEAR(m.y, c.map.y, 1e-5f) << ToString(c.world);
    }
}
}  // namespace
