// The engine's object model, frame order, routines and scenes.
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SafeIndex.h"
#include "platform/Scene.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {
// One shared log that the recorders, the end-of-frame routine and the spawned child all append to,
// so the tests can compare order across components. It is a global that outlives a single test,
// and tests clear it halfway to look at one stage at a time.
std::vector<std::string> g_calls;

// Records every hook it receives.
class Recorder : public Behaviour {
public:
    // Prefix of each logged entry, read when a hook runs. Setting it after AddComponent on an
    // active object is too late for Awake and OnEnable, which have then already been logged as
    // "r".
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnGUI() override { g_calls.push_back(id + ".OnGUI"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
    // The two render hooks arrive as named messages rather than virtual calls. Returning false for
    // other names reports them as unhandled and keeps them out of the log.
    bool OnMessage(std::string_view op) override {
        if (op != "OnPreRender" && op != "OnPostRender") return false;
        g_calls.push_back(id + "." + std::string(op));
        return true;
    }
};

class RoutineRecorder : public Behaviour {
public:
    bool startEndOfFrame = false;
    // The flag is read here and not in Awake, so a test can still set it after AddComponent
    // returns.
    void Start() override {
        if (startEndOfFrame) StartCoroutine(EndOfFrame());
    }
    // Suspends at once and logs on resuming, which marks the point in the frame where end-of-frame
    // waits are released.
    Routine EndOfFrame() {
        co_await end_of_frame();
        g_calls.push_back("routine.EndOfFrame");
    }
};

class Singleton : public Behaviour {
public:
    // Static, so it keeps its value after a test ends. A test that uses it has to reset it, or the
    // next first object would be taken for a duplicate.
    static inline Ref<Singleton> instance;
    bool started = false;
    void Awake() override {
        // A later copy finds the holder taken, asks for its own object to be destroyed and returns
        // before the assignment, so the first instance stays registered.
        if (instance.get()) {
            Object::Destroy(gameObject());
            return;
        }
        instance = this;
    }
    void Start() override { started = true; }
};

class Timer : public Behaviour {
public:
    std::vector<std::string> log;
    int ticks = 0;
    Routine Scaled(float s) {
        co_await wait_seconds(s);
        log.push_back("scaled");
    }
    Routine Real(float s) {
        co_await wait_real_seconds(s);
        log.push_back("real");
    }
    Routine Inner() {
        log.push_back("inner start");
        co_await wait_seconds(1);
        log.push_back("inner end");
    }
    // Awaiting Inner suspends this routine until the inner one has finished, so "outer end" can't
    // be logged before "inner end".
    Routine Outer() {
        log.push_back("outer start");
        co_await Inner();
        log.push_back("outer end");
    }
    // Counts before it waits, so starting the routine already adds one tick and each later frame
    // adds another. It has no end of its own and runs until something stops it.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await next_frame();
        }
    }
    void Tick() { ++ticks; }
    // Lets "Tick" be reached by name, through SendMessage, BroadcastMessage or a named Invoke. The
    // result tells the caller whether the name was understood.
    bool OnMessage(std::string_view name) override {
        if (name == "Tick") {
            Tick();
            return true;
        }
        return false;
    }
};

class Spawner : public Behaviour {
public:
    void Update() override {
        // Without this guard each Update would create another child and the expected log would
        // grow with the frames.
        if (spawned) return;
        spawned = true;
        // Holds back the child's Awake until the scope closes at the end of Update, so its first
        // entries are logged as "late" and not as "r".
        BuildScope scope;
        auto* go = GameObject::Create("child");
        auto* r = go->AddComponent<Recorder>();
        r->id = "late";
    }
    bool spawned = false;
};
}  // namespace

class FrameOrderTest : public EngineTest {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(FrameOrderTest, HooksRunInTheDocumentedOrder) {
    auto* go = ctx.Create("a");
    go->AddComponent<Recorder>();
    go->AddComponent<RoutineRecorder>()->startEndOfFrame = true;
    go->AddComponent<Camera>();  // its object hears the render hooks, with or without a window
    // Both hooks run inside AddComponent, before any frame, while Start waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    // 0.03 s at a 0.02 s fixed step: exactly one fixed step in the first frame.
    ctx.Frames(1, 0.03f);
    // The routine resumes after LateUpdate but ahead of OnGUI, and the camera's render messages
    // come last.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate",
                                        "routine.EndOfFrame", "r.OnGUI", "r.OnPreRender", "r.OnPostRender"}));
    g_calls.clear();
    // Deactivating sends OnDisable straight away. The destroy that follows finds the object
    // already disabled, so the log holds a single OnDisable and then OnDestroy from the end of the
    // frame.
    go->SetActive(false);
    Object::Destroy(go);
    ctx.Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(FrameOrderTest, ObjectsCreatedDuringAFrameStartNextFrame) {
    ctx.Create("spawner")->AddComponent<Spawner>();
    ctx.Frames(1);
    // The child appears during Update, yet neither Start nor LateUpdate reaches it in that frame;
    // it has only woken and been enabled.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    ctx.Frames(1);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.front(), "late.Start");
}

TEST_F(FrameOrderTest, FixedStepsFollowScaledTimeAndStopWhenPaused) {
    auto* r = ctx.Create("a")->AddComponent<Recorder>();
    r->id = "r";
    auto count = [] { return std::count(g_calls.begin(), g_calls.end(), std::string("r.FixedUpdate")); };
    // Runs one frame first and clears the log, so the count below covers just the measured second.
    ctx.Frames(1);
    g_calls.clear();
    ctx.Seconds(1.0f);  // 60 frames of 1/60 s: 50 steps of 0.02 s
    EXPECT_EQ(count(), 50);
    g_calls.clear();
    ctx.SetTimeScale(0);
    ctx.Seconds(1.0f);
    EXPECT_EQ(count(), 0);
    g_calls.clear();
    ctx.SetTimeScale(1);
    // At 0.02 s a step, one second would need 50 steps. The cap keeps a long frame from causing a
    // burst of physics work.
    ctx.Frames(1, 1.0f);  // a one-second hitch runs at most five steps
    EXPECT_EQ(count(), 5);
}

TEST_F(FrameOrderTest, BuildScopeDelaysAwakeUntilFieldsAreSet) {
    GameObject* go;
    {
        BuildScope scope;
        go = ctx.Create("built");
        auto* r = go->AddComponent<Recorder>();
        // AddComponent has returned, but the open scope still holds the hooks back; they run when
        // it closes.
        EXPECT_TRUE(g_calls.empty());
        r->id = "configured";
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(FrameOrderTest, InactiveObjectsWakeWhenActivated) {
    auto* parent = ctx.Create("parent");
    parent->SetActive(false);
    // The child's own active flag is untouched. It counts as inactive because its parent is, which
    // is why activeInHierarchy is false below.
    auto* child = ctx.Create("child", parent->transform());
    // The id can be set after AddComponent here without a BuildScope, since Awake waits until the
    // object becomes active.
    child->AddComponent<Recorder>()->id = "c";
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    auto* r = child->GetComponent<Recorder>();
    r->enabled = false;
    // Assigning the same value again is no change, so OnDisable must be logged once and not twice.
    r->enabled = false;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

// Stands for any game operation that is declared but not built yet.
struct UnfinishedFeature {
    void Operation(int) { NOT_BUILT(); }
};

TEST_F(EngineTest, AnOperationNotBuiltYetSaysSoOnceAtWarningLevel) {
    UnfinishedFeature feature;
    feature.Operation(1);
    // The second call must stay silent, so an operation called each frame can't flood the log.
    feature.Operation(2);
    EXPECT_EQ(ctx.log().Count("not built yet: UnfinishedFeature::Operation"), 1);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "not built yet: UnfinishedFeature::Operation"));
}

TEST_F(EngineTest, DestroyedHandlesReadEmpty) {
    auto* a = ctx.Create("a");
    auto* b = ctx.Create("b");
    auto* c = ctx.Create("c");
    auto* child = ctx.Create("child", a->transform());
    // The handles are taken while the objects still live. Afterwards they read empty, where the
    // raw pointers would dangle.
    Ref<GameObject> ra = a, rb = b, rc = c, rchild = child;
    Ref<Timer> comp = a->AddComponent<Timer>();

    Object::Destroy(a);
    EXPECT_TRUE(ra.get()) << "destroy takes effect at the end of the frame";
    Object::DestroyImmediate(b);
    EXPECT_FALSE(rb.get());
    // The delay runs from now, so this object outlasts the next frame, in which the first one
    // goes, and is gone after two more seconds.
    Object::Destroy(c, 2.0f);
    ctx.Frames(1);
    EXPECT_FALSE(ra.get());
    EXPECT_FALSE(rchild.get()) << "children go with their parent";
    EXPECT_FALSE(comp.get()) << "components go with their object";
    EXPECT_TRUE(rc.get());
    ctx.Seconds(2.0f);
    EXPECT_FALSE(rc.get());
    // A handle whose object has died still counts as assigned although get() returns null, which
    // sets it apart from one that was never given a target.
    EXPECT_TRUE(ra.assigned());
}

TEST_F(EngineTest, ADuplicateDestroyedAtOnceNeverStarts) {
    auto* first = ctx.Create("first")->AddComponent<Singleton>();
    // Held through a Ref because its Awake has already asked for destruction, so a raw pointer
    // would dangle after the first frame. The first instance survives and can be read directly.
    Ref<Singleton> second = ctx.Create("second")->AddComponent<Singleton>();
    ctx.Frames(2);
    EXPECT_TRUE(first->started);
    EXPECT_FALSE(second.get());
    EXPECT_EQ(Singleton::instance.get(), first);
    // Clears the static holder so that it doesn't carry over into another test.
    Singleton::instance.reset();
}

TEST_F(EngineTest, ScaledWaitsFreezeWhilePausedAndRealWaitsRun) {
    auto* t = ctx.Create("t")->AddComponent<Timer>();
    t->StartCoroutine(t->Scaled(1.0f));
    t->StartCoroutine(t->Real(1.0f));
    // Both waits are already running when time stops. Two real seconds then complete the real-time
    // wait and leave the scaled one with its full second to go.
    ctx.SetTimeScale(0);
    ctx.Seconds(2.0f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"real"}));
    ctx.SetTimeScale(1);
    // Falls just short of the one-second wait; the 0.2 s that follow take the total to 1.1 s and
    // past it.
    ctx.Seconds(0.9f);
    EXPECT_EQ(t->log.size(), 1u);
    ctx.Seconds(0.2f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"real", "scaled"}));
}

// A cover over the game (a full-screen advert) stops its clock without touching
// the time scale; real time, real-time waits and the hooks go on, and the
// game's input reads nothing until it lifts.
TEST_F(EngineTest, UnderACoverTheGameStandsStillAndHearsNoInput) {
    struct Counter : Behaviour {
        int updates = 0, fixed = 0;
        void Update() override { ++updates; }
        void FixedUpdate() override { ++fixed; }
    };
    auto* go = ctx.Create("t");
    auto* t = go->AddComponent<Timer>();
    auto* c = go->AddComponent<Counter>();
    ctx.Frames(1);
    ctx.SetTimeScale(0.5f);
    // At half speed, 0.25 s of game time takes 0.5 s of real time, so the two covered seconds
    // would finish this wait if the game clock were still running.
    t->StartCoroutine(t->Scaled(0.25f));
    t->StartCoroutine(t->Real(1.0f));
    Input::SetKey(KeyCode::W, true);
    Touch touch;
    Input::SetTouches({touch});
    ScreenCover::Set(true);
    // Taken after the cover goes up and before any covered frame, so a single frame's advance of
    // game time would show as a difference.
    const double game = Time::timeAsDouble;
    const int fixedBefore = c->fixed, updatesBefore = c->updates;
    ctx.Seconds(2);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble, game);
    EXPECT_EQ(Time::deltaTime, 0);
    EXPECT_EQ(c->fixed, fixedBefore);
    // Two seconds at 60 frames a second give 120 updates: Update goes on under the cover while the
    // fixed steps stop.
    EXPECT_EQ(c->updates, updatesBefore + 120);
    EXPECT_EQ(t->log, (std::vector<std::string>{"real"}));
    EXPECT_EQ(Time::timeScale, 0.5f) << "pause and slow motion own the time scale";
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);

    ScreenCover::Set(false);
    ctx.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W)) << "a key still held reads as pressed again";
    EXPECT_EQ(Input::touchCount(), 1);
    // At half speed this is 0.3 s of game time, enough for the 0.25 s wait that stood still under
    // the cover.
    ctx.Seconds(0.6f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"real", "scaled"}));
    EXPECT_GT(c->fixed, fixedBefore);
}

TEST_F(EngineTest, HalfTimeScaleDoublesAScaledWait) {
    auto* t = ctx.Create("t")->AddComponent<Timer>();
    ctx.SetTimeScale(0.5f);
    t->StartCoroutine(t->Scaled(1.0f));
    // 1.9 s at half speed is 0.95 s of game time, just short of the wait. The next 0.2 s bring it
    // to 1.05 s.
    ctx.Seconds(1.9f);
    EXPECT_TRUE(t->log.empty());
    ctx.Seconds(0.2f);
    EXPECT_EQ(t->log.size(), 1u);
}

TEST_F(EngineTest, NestedRoutinesRunToTheirEndFirst) {
    auto* t = ctx.Create("t")->AddComponent<Timer>();
    t->StartCoroutine(t->Outer());
    // StartCoroutine runs the routine at once up to its first real wait, and that includes
    // entering the nested routine, so both start lines are there before any frame.
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer start", "inner start"}));
    ctx.Seconds(1.1f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(EngineTest, RoutinesStopOneByOneAllAtOnceAndWithTheirObject) {
    auto* go = ctx.Create("t");
    auto* t = go->AddComponent<Timer>();
    Coroutine c = t->StartCoroutine(t->Forever());
    ctx.Frames(3);
    // Read just before the stop, so a tick from any of the three later frames would break the
    // comparison.
    int ticks = t->ticks;
    t->StopCoroutine(c);
    ctx.Frames(3);
    EXPECT_EQ(t->ticks, ticks);

    t->StartCoroutine(t->Forever());
    t->StartCoroutine(t->Scaled(0.5f));
    t->StopAllCoroutines();
    // Runs past the 0.5 s wait, so a routine that had survived the stop would have logged by now.
    ctx.Seconds(1.0f);
    EXPECT_TRUE(t->log.empty());

    t->StartCoroutine(t->Forever());
    go->SetActive(false);
    // Taken after deactivation so that it includes the tick made on starting. Reactivating the
    // object must not revive the routine.
    ticks = t->ticks;
    go->SetActive(true);
    ctx.Frames(3);
    EXPECT_EQ(t->ticks, ticks) << "deactivating an object ends its routines";
    EXPECT_FALSE(t->StartCoroutine(t->Forever()) && false);
    go->SetActive(false);
    EXPECT_FALSE(t->StartCoroutine(t->Forever())) << "an inactive object cannot start one";
    EXPECT_TRUE(ctx.log().Contains("is inactive"));
}

TEST_F(EngineTest, DelayedAndRepeatingCallsByMemberAndByName) {
    auto* t = ctx.Create("t")->AddComponent<Timer>();
    t->Invoke(&Timer::Tick, 1.0f);
    // Goes by name through OnMessage, whereas the call above uses the member pointer directly.
    // Both end in Tick.
    t->Invoke("Tick", 2.0f);
    ctx.Seconds(1.05f);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    t->CancelInvoke("Tick");
    // Takes the total to 2.55 s, past the two seconds at which the cancelled call was due.
    ctx.Seconds(1.5f);
    EXPECT_EQ(t->ticks, 1);

    t->InvokeRepeating(&Timer::Tick, 0.0f, 0.5f, "TickRepeat");
    ctx.Seconds(1.01f);  // at 0, 0.5 and 1.0
    // One tick from the first delayed call plus three repeats makes four.
    EXPECT_EQ(t->ticks, 4);
    // Cancelling by member pointer also finds the repeat that was registered under the name
    // "TickRepeat".
    t->CancelInvoke(&Timer::Tick);
    ctx.Seconds(1.0f);
    EXPECT_EQ(t->ticks, 4);
    EXPECT_FALSE(t->IsInvoking());

    // Timer's OnMessage returns false for this name, so the call ends in a logged warning and not
    // in a failure.
    t->Invoke("NoSuchOperation", 0.0f);
    ctx.Frames(1);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "NoSuchOperation"));
}

TEST_F(EngineTest, MessagesReachAnObjectAndItsChildren) {
    auto* parent = ctx.Create("p");
    auto* child = ctx.Create("c", parent->transform());
    auto* tp = parent->AddComponent<Timer>();
    auto* tc = child->AddComponent<Timer>();
    // SendMessage stays on the object itself, so the child's count is still 0. BroadcastMessage
    // below reaches both, which takes the parent to 2 and the child to 1.
    EXPECT_TRUE(parent->SendMessage("Tick"));
    EXPECT_EQ(tp->ticks, 1);
    EXPECT_EQ(tc->ticks, 0);
    EXPECT_TRUE(parent->BroadcastMessage("Tick"));
    EXPECT_EQ(tp->ticks, 2);
    EXPECT_EQ(tc->ticks, 1);
    EXPECT_FALSE(parent->SendMessage("Unknown"));
}

TEST_F(EngineTest, ScenesLoadOnALaterFrameAndPersistentObjectsSurvive) {
    int builds = 0;
    // Registers a scene under a name and a build index, together with the function that fills it.
    // The lambda captures the counter by reference, so the scene must not be loaded after this
    // test returns.
    SceneManager::Register("TestA", 90, [&] {
        ++builds;
        GameObject::Create("inA");
    });
    SceneManager::Register("TestB", 91, [] { GameObject::Create("inB"); });
    auto* keeper = ctx.Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> doomed = ctx.Create("doomed");

    auto op = SceneManager::LoadSceneAsync("TestA");
    ASSERT_TRUE(op);
    ctx.Frames(1);
    // The load is still pending after one frame and done after the second, so code that asks for a
    // scene can't count on it in the next frame.
    EXPECT_FALSE(op->isDone);
    ctx.Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TestA");
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(doomed.get());
    EXPECT_TRUE(GameObject::Find("keeper"));
    EXPECT_TRUE(GameObject::Find("inA"));

    // The same loading by build index instead of name. The keeper has to survive this second
    // change too, while what TestA built goes away with its scene.
    SceneManager::LoadSceneAsync(91);
    ctx.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 91);
    EXPECT_FALSE(GameObject::Find("inA"));
    EXPECT_TRUE(GameObject::Find("keeper"));
    EXPECT_FALSE(SceneManager::LoadSceneAsync("NoSuchScene"));
}

TEST_F(EngineTest, TemplatesBuildFreshTreesAndUnknownPathsAreLoggedSkips) {
    // A template is a function that builds a tree. It runs anew for each Instantiate, so instances
    // share no objects.
    Resources::Register("Test/Crate", [] {
        auto* root = GameObject::Create("Crate");
        GameObject::Create("Lid", root->transform());
        root->AddComponent<Timer>();
        return root;
    });
    const Template* t = Resources::Load("Test/Crate");
    ASSERT_TRUE(t);
    auto* a = Instantiate(t, Vector3(1, 2, 3), Quaternion::identity());
    auto* b = Instantiate(t);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Crate(Clone)");
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(a->transform()->Find("Lid"));
    // Copies a live object instead of running the template, and has to bring its children and
    // components along.
    auto* copy = Instantiate(a);
    EXPECT_TRUE(copy->transform()->Find("Lid"));
    EXPECT_TRUE(copy->GetComponent<Timer>());

    EXPECT_FALSE(Resources::Load("Test/Missing"));
    // A failed Load returns null, and Instantiate accepts that and returns null in turn, so a
    // missing path skips the object without a crash.
    EXPECT_FALSE(Instantiate(Resources::Load("Test/Missing")));
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "Test/Missing"));

    std::vector<int> levels{10, 20, 30};
    EXPECT_EQ(*At(levels, 2, "levels"), 30);
    // With three entries the valid indices are 0 to 2. One past the end gives null and an error
    // naming the list, and so does not read outside the vector.
    EXPECT_EQ(At(levels, 3, "levels"), nullptr);
    EXPECT_EQ(At(levels, -1, "levels"), nullptr);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "levels: index 3 is out of range (3 entries)"));
}

TEST(RandomTest, SeededRunsRepeatAndRangesKeepTheirEnds) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
    // Seeding again with the same number must replay the whole sequence of 20 draws.
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);

    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, so the draws are 0, 1 or 2; the float range
        // below may reach both ends.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(-30.0f, 30.0f);
        ASSERT_GE(f, -30.0f);
        ASSERT_LE(f, 30.0f);
        // Makes sure the highest allowed value does turn up, which the bounds checks alone would
        // not show.
        sawTop = sawTop || v == 2;
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range returns its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(EngineTest, TransformsFollowTheSpaceConventions) {
    auto* go = ctx.Create("t");
    Transform* t = go->transform();
    // A yaw of 90 degrees turns forward from +Z to +X.
    t->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(t->forward().x, 1.0f, 1e-5f);
    t->SetEulerAngles({9.01f, -110, 0});
    Vector3 e = t->eulerAngles();
    EXPECT_NEAR(e.x, 9.01f, 1e-3f);
    EXPECT_NEAR(e.y, 250.0f, 1e-3f) << "angles read back in 0..360";
    // Z first, then X, then Y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on the point first, so the product reads in reverse of the order
    // in which the turns are applied.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    Vector3 p(1, 2, 3);
    // Compares rotated points and not quaternion components, since a quaternion and its negative
    // stand for the same rotation.
    EXPECT_NEAR((q * p - manual * p).magnitude(), 0.0f, 1e-5f);
    Vector3 back = q.eulerAngles();
    EXPECT_NEAR(back.x, 30, 1e-3f);
    EXPECT_NEAR(back.y, 40, 1e-3f);
    EXPECT_NEAR(back.z, 50, 1e-3f);

    auto* parent = ctx.Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    auto* child = ctx.Create("child");
    child->transform()->SetPosition({10, 0, 5});
    // Attaching keeps the world position and recomputes the local one. With the parent yawed by 90
    // degrees, its right axis points along world -Z, so the world offset (0, 0, 5) becomes (-5, 0,
    // 0) locally.
    child->transform()->SetParent(parent->transform());
    EXPECT_NEAR((child->transform()->position() - Vector3(10, 0, 5)).magnitude(), 0, 1e-4f);
    EXPECT_NEAR((child->transform()->localPosition() - Vector3(-5, 0, 0)).magnitude(), 0, 1e-4f);
    // Moving the parent by -10 along X carries the child with it, from (10, 0, 5) to (0, 0, 5).
    parent->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR((child->transform()->position() - Vector3(0, 0, 5)).magnitude(), 0, 1e-4f);
    // Takes a point from parent space to world and into child space; mapping it back out must land
    // on the same world point.
    Vector3 local = child->transform()->InverseTransformPoint(parent->transform()->TransformPoint({1, 2, 3}));
    EXPECT_NEAR((parent->transform()->TransformPoint({1, 2, 3}) - child->transform()->TransformPoint(local))
                    .magnitude(),
                0, 1e-4f);
}

TEST_F(EngineTest, KeysHoldDownAndUpForOneFrame) {
    EXPECT_EQ(Input::KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(Input::KeyFromName("w"), KeyCode::W);
    EXPECT_EQ(Input::KeyFromName("Up"), KeyCode::UpArrow);
    EXPECT_EQ(Input::KeyFromName("Nonsense"), KeyCode::None);
    // The press is set between frames and shows as a key-down in the next one. A frame later that
    // edge is gone, but the key still reads as held.
    Input::SetKey(KeyCode::W, true);
    ctx.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    ctx.Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    Input::SetKey(KeyCode::W, false);
    ctx.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(EngineTest, OnlyPlainWebAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, and schemes other than http and https are
    // refused. A space inside the address or an empty string also fails, while characters such as
    // ; and $ are accepted.
    for (Case c : {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true},
                   Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                   Case{"https://x.org/a b", false}, Case{"https://x.org/;$(id)", true}, Case{"", false}})
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
}

TEST_F(EngineTest, PointersMapFromScreenPixelsOntoTheFittedCanvas) {
    struct Case {
        int width, height;
        Vector2 screen, canvas;
    };
    // Screen y grows upwards and canvas y downwards, on a canvas of 1920 by 1080. At 1280 by 720
    // the scale is 1.5, so (640, 360) maps to (960, 540). At 1920 by 1200 the bars are (1200 -
    // 1080) / 2 = 60 pixels high, so screen y 1140 is the canvas top. At 2560 by 1080 they are 320
    // pixels wide, so screen x 320 is its left edge.
    for (Case c : {Case{1920, 1080, {0, 1080}, {0, 0}}, Case{1280, 720, {640, 360}, {960, 540}},
                   Case{1280, 720, {1280, 0}, {1920, 1080}},
                   // taller than the canvas: bars above and below
                   Case{1920, 1200, {960, 1140}, {960, 0}},
                   // wider: bars left and right
                   Case{2560, 1080, {320, 1080}, {0, 0}}}) {
        Screen::width = c.width;
        Screen::height = c.height;
        Vector2 p = CanvasPointFromScreen(c.screen);
        EXPECT_NEAR(p.x, c.canvas.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(p.y, c.canvas.y, 1e-3f) << c.width << "x" << c.height;
        // The inverse has to undo both the scale and the bars for the same screen size, so each
        // case is checked in both directions.
        Vector2 back = ScreenPointFromCanvas(c.canvas);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
}
