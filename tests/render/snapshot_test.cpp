// The render snapshot the engine fills at the end of each frame: what each
// camera sees (bracketed by its own pre- and post-render hooks), meshes with
// their versions and changed vertices, and the registries it reads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/Registry.h"
#include "platform/RenderSnapshot.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {

// Builds small scenes through ctx, runs whole frames and compares what the engine left in its
// render snapshot with what the scene should give. Meshes are followed by address: a test keeps
// its own shared pointer, and Sees walks from a view to its draw list and on to the mesh entries.
// The tests on the Snapshot fixture need the snapshot switched on before a frame runs, while the
// registry test reads the registries directly and does without it. State carries over from step to
// step inside a test, so the tables of steps and cases work only in the order written.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    // Six vertices make two unit squares side by side that share the edge between vertices 1 and
    // 2. The version test counts on six: a fully changed mesh is reported there as first 0, count
    // 6.
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}});
    // Triangles 0-1-2 and 0-2-3 fill the left square, 1-4-5 and 1-5-2 the right one.
    m->SetTriangles({0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2});
    return m;
}

// The caller passes a copy of its shared pointer and keeps its own, so it can later look the mesh
// up by address or change it. The renderer comes back so that a test can switch it off and on.
MeshRenderer* Shape(TestContext& ctx, const std::string& name, std::shared_ptr<Mesh> mesh) {
    GameObject* go = ctx.Create(name);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    return go->AddComponent<MeshRenderer>();
}

// The view holds an index into drawLists and each draw an index into meshes, so v must come from
// the same snapshot s. Two meshes from Quad have equal geometry but different addresses and are
// told apart.
bool Sees(const RenderSnapshot& s, const RenderSnapshot::View& v, const Mesh* mesh) {
    for (const auto& d : s.drawLists[v.draws])
        if (s.meshes[d.mesh].mesh.get() == mesh) return true;
    return false;
}

// Hides one renderer for its own camera's draw only, as a mirror camera
// hides what it must not see; counts its hooks.
class HidesForItself : public Behaviour {
public:
    Ref<MeshRenderer> hidden;
    int pre = 0, post = 0;
    // Answers true for the two render hooks and false for any other message. The counters rise
    // even when no renderer is set, so they count hooks, not hidden renderers.
    bool OnMessage(std::string_view op) override {
        if (op == "OnPreRender") {
            ++pre;
            if (auto* r = hidden.get()) r->enabled = false;
            return true;
        }
        if (op == "OnPostRender") {
            ++post;
            // Switches the renderer on without remembering how it was before, so hidden should
            // name one that is enabled when the frame starts.
            if (auto* r = hidden.get()) r->enabled = true;
            return true;
        }
        return false;
    }
};

class Snapshot : public EngineTest {
protected:
    void SetUp() override { Engine::Get().SetRenderSnapshotWanted(true); }
    // The engine refills the snapshot at the end of a frame, so the tests call this again after
    // ctx.Frames and use pointers into it only before the next frame.
    const RenderSnapshot& snap() const { return Engine::Get().renderSnapshot(); }
};

TEST_F(Snapshot, EachCameraSeesWhatItSwitchedForItself) {
    auto secret = Quad(), plain = Quad();
    MeshRenderer* hidden = Shape(ctx, "Secret", secret);
    Shape(ctx, "Plain", plain);
    auto* main = ctx.Create("Main")->AddComponent<Camera>();
    main->transform()->SetPosition({0, 0, -10});
    GameObject* mirrorObject = ctx.Create("Mirror");
    auto* mirror = mirrorObject->AddComponent<Camera>();
    // A higher depth draws later, which puts Mirror after Main in the list of views.
    mirror->depth = 1;
    mirror->rect = {0.7f, 0.7f, 0.3f, 0.3f};
    // Clearing only depth, in a corner that starts at 0.7 and is 0.3 wide and high, leaves Main's
    // picture standing, so Main still counts as seen.
    mirror->clearFlags = CameraClearFlags::Depth;
    auto* hooks = mirrorObject->AddComponent<HidesForItself>();
    hooks->hidden = hidden;
    // A camera before the full-screen one that clears is painted over: not drawn.
    auto* behind = ctx.Create("Behind")->AddComponent<Camera>();
    behind->depth = -1;
    ctx.Frames(1);

    // Stops the test here if a view is missing, since the next lines index views 0 and 1.
    ASSERT_EQ(snap().views.size(), 2u);
    EXPECT_EQ(snap().views[0].name, "Main");
    EXPECT_EQ(snap().views[1].name, "Mirror");
    EXPECT_TRUE(Sees(snap(), snap().views[0], secret.get()));
    EXPECT_FALSE(Sees(snap(), snap().views[1], secret.get())) << "hidden for the mirror's own draw";
    EXPECT_TRUE(Sees(snap(), snap().views[1], plain.get()));
    EXPECT_TRUE(hidden->enabled) << "and back for everyone else";
    EXPECT_EQ(behind->renderCount(), 0);
    EXPECT_EQ(main->renderCount(), 1);

    // Without a front end asking, the hooks still run, frame by frame.
    Engine::Get().SetRenderSnapshotWanted(false);
    ctx.Frames(3);
    EXPECT_FALSE(snap().hasContents);
    // One frame with the snapshot and three without it make four calls of each hook.
    EXPECT_EQ(hooks->pre, 4);
    EXPECT_EQ(hooks->post, 4);
    EXPECT_EQ(mirror->renderCount(), 4);
}

TEST_F(Snapshot, MeshesCarryTheirVersionAndWhatChangedSince) {
    auto mesh = Quad();
    MeshRenderer* r = Shape(ctx, "Body", mesh);
    ctx.Create("Cam")->AddComponent<Camera>();
    // Checks that Body's mesh is the only one listed, then fetches the entry anew, as each frame
    // fills the snapshot again.
    auto entry = [&]() -> const RenderSnapshot::MeshEntry& {
        EXPECT_EQ(snap().meshes.size(), 1u);
        return snap().meshes.at(0);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int first, count;  // what the next snapshot says changed (count 0: nothing)
    };
    // Each step is measured against the frame of the step before, so the order matters: the first
    // row works only while the mesh has not been drawn yet.
    const Step steps[] = {
        {"first seen: all of it", [] {}, 0, 6},
        {"nothing changed", [] {}, 0, 0},
        {"a dent", [&] { mesh->MarkChanged(2, 2); }, 2, 2},
        {"two dents in one frame",
         [&] {
             mesh->MarkChanged(1, 1);
             // Ranges 1..1 and 4..5 are reported as one span from 1 to 5, so first is 1 and count
             // 5, with the untouched vertices 2 and 3 included.
             mesh->MarkChanged(4, 2);
         },
         1, 5},
        {"new triangles: all of it",
         [&] {
             // Fewer triangles do not shrink the vertex range: all six vertices are reported,
             // although none of them moved.
             mesh->SetTriangles({0, 1, 2});
         },
         0, 6},
    };
    for (const Step& s : steps) {
        // Read before the change, this is the version the previous frame saw, and so the one the
        // next entry should name in since.
        const uint64_t before = mesh->version();
        s.change();
        ctx.Frames(1);
        EXPECT_EQ(entry().version, mesh->version()) << s.what;
        EXPECT_EQ(entry().changed.count, s.count) << s.what;
        // With a count of 0 the range is empty and its start is not checked.
        if (s.count) {
            EXPECT_EQ(entry().changed.first, s.first) << s.what;
        }
        // A since of 0 means there is no earlier version to compare with, as when the mesh is
        // first seen.
        if (entry().since) {
            EXPECT_EQ(entry().since, before) << s.what;
        }
    }
    // Not drawn for a frame: the next sight of it knows nothing of the frames between.
    r->enabled = false;
    ctx.Frames(1);
    EXPECT_TRUE(snap().meshes.empty());
    // Only vertex 0 changes, yet the entry after the gap has since 0 and count 6: a missed frame
    // makes the whole mesh new again.
    mesh->MarkChanged(0, 1);
    r->enabled = true;
    ctx.Frames(1);
    EXPECT_EQ(entry().since, 0u);
    EXPECT_EQ(entry().changed.count, 6);
}

TEST_F(Snapshot, CanvasWidgetsInDrawingOrderWithTheirButtons) {
    auto canvas = [&](const std::string& name, int order) {
        GameObject* go = ctx.Create(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        go->AddComponent<RectTransform>()->SetRect({0, 0, kCanvasWidth, kCanvasHeight});
        return go;
    };
    // The canvas with the higher sortingOrder is made first, so creation order alone would give
    // the wrong drawing order.
    GameObject* top = canvas("Top", 5);
    GameObject* bottom = canvas("Bottom", 0);
    GameObject* label = ctx.Create("Label", top->transform());
    label->AddComponent<RectTransform>()->SetRect({10, 10, 200, 50});
    label->AddComponent<Text>()->text = "Top label";
    GameObject* play = ctx.Create("Play", bottom->transform());
    play->AddComponent<RectTransform>()->SetRect({100, 100, 300, 80});
    play->AddComponent<Image>();
    auto* button = play->AddComponent<Button>();
    GameObject* hiddenChild = ctx.Create("Hidden", bottom->transform());
    hiddenChild->AddComponent<RectTransform>();
    hiddenChild->AddComponent<Text>()->text = "not shown";
    hiddenChild->SetActive(false);
    ctx.Frames(1);

    std::vector<std::string> labels;
    const RenderSnapshot::Widget* playWidget = nullptr;
    for (const auto& w : snap().widgets) {
        if (w.text) labels.push_back(w.label);
        if (w.button.get() == button) playWidget = &w;
    }
    EXPECT_EQ(labels, std::vector<std::string>{"Top label"});
    // Must hold before the pointer is used below; it points into the snapshot and is valid for
    // this frame's widgets only.
    ASSERT_TRUE(playWidget);
    EXPECT_EQ(playWidget->rect.x, 100);
    EXPECT_TRUE(playWidget->image);
    EXPECT_EQ(playWidget->handler.get(), play) << "the button answers the pointer itself";
    // The pointer difference is the widget's index. With Play at 0 and the label at 1 this reads 0
    // < 1; were Play drawn last, it would fail.
    EXPECT_LT(playWidget - snap().widgets.data(), static_cast<long>(snap().widgets.size()) - 1)
        << "the lower canvas first";

    button->interactable = false;
    ctx.Frames(1);
    for (const auto& w : snap().widgets) EXPECT_NE(w.button.get(), button) << "no longer clickable";
}

// Registries list what the frame and the front end need as it comes and goes.
TEST_F(EngineTest, RegistriesFollowEnablingActivationAndDestruction) {
    auto listed = [](const Light* l) {
        for (const Light* x : Registry<Light>::All())
            if (x == l) return true;
        return false;
    };
    GameObject* parent = ctx.Create("Parent");
    auto* light = ctx.Create("Sun", parent->transform())->AddComponent<Light>();
    auto* source = ctx.Create("Horn", parent->transform())->AddComponent<AudioSource>();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool light, source;
    };
    // The rows act on the same light and source in turn. A light leaves its registry when disabled
    // or under an inactive parent, while an audio source stays listed through both.
    const Case cases[] = {
        {"made", [] {}, true, true},
        {"switched off", [&] { light->enabled = false; }, false, true},
        {"on again", [&] { light->enabled = true; }, true, true},
        {"the parent goes inactive: sources stay listed", [&] { parent->SetActive(false); }, false, true},
        {"active again", [&] { parent->SetActive(true); }, true, true},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(listed(light), c.light) << c.what;
        bool heard = false;
        for (const AudioSource* s : Registry<AudioSource>::All()) heard = heard || s == source;
        EXPECT_EQ(heard, c.source) << c.what;
    }
    Object::Destroy(parent);
    // A frame runs before the checks, and both components must be gone although only their parent
    // was destroyed.
    ctx.Frames(1);
    EXPECT_TRUE(Registry<Light>::All().empty());
    EXPECT_TRUE(Registry<AudioSource>::All().empty());

    // A reset drops whole scenes without their hooks: nothing is left listed.
    ctx.Create("Lamp")->AddComponent<Light>();
    ctx.Create("Quad")->AddComponent<MeshRenderer>();
    // No frame follows, so the registries must be empty as soon as Reset returns.
    Engine::Reset();
    EXPECT_TRUE(Registry<Light>::All().empty());
    EXPECT_TRUE(Registry<MeshRenderer>::All().empty());
}

}  // namespace
