#pragma once
// The engine: scenes, the behaviour registry, routines, delayed calls and the
// frame loop. One engine per process; tests get a fresh one per test.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

struct RenderSnapshot;

// What the physics module plugs into the fixed step.
class PhysicsHooks {
public:
    virtual ~PhysicsHooks() = default;
    // Advance the world by dt and deliver collision and trigger callbacks.
    virtual void Step(float dt) = 0;
    // The engine is being reset or shut down.
    virtual void Clear() {}
};

class Engine {
public:
    static Engine& Get();
    // A fresh engine: every object is dropped without hooks, time, input and
    // the random seed are reset, and every registered static reset runs.
    // Scene and template registrations are kept.
    static void Reset();
    // Statics put back by every Reset (see StaticReset).
    static void AddStaticReset(void (*reset)());
    // Only the registered statics back to their start values (the scene stays).
    static void ResetStatics();

    // One frame of `realDelta` seconds of real time, in this order:
    //  1. input (key down/up edges), then work queued for the main thread
    //  2. Start for behaviours enabled since the last frame
    //  3. fixed steps, as many as the scaled frame time holds (at most 5,
    //     none at time scale 0); each: FixedUpdate, physics step with its
    //     collision and trigger callbacks
    //  4. Update
    //  5. delayed calls, then timed routines resume
    //  6. LateUpdate
    //  7. end-of-frame routines
    //  8. the GUI pass
    //  9. requested destructions take effect
    // 10. a finished scene load is swapped in
    // 11. the render snapshot: each camera drawn, in depth order, between
    //     its OnPreRender and OnPostRender (RenderSnapshot); values that
    //     waited long enough to be saved are written (Prefs::Tick)
    void RunFrame(float realDelta);
    // Frames of `dt` until `seconds` of real time have passed.
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f);
    void RunFrames(int frames, float dt = 1.0f / 60.0f);

    void SetPhysics(PhysicsHooks* hooks) { physics_ = hooks; }
    PhysicsHooks* physics() const { return physics_; }

    // The frame as a front end draws it, as of the end of the last frame.
    // Its contents are taken only while one is wanted; the cameras' pre- and
    // post-render calls run either way.
    const RenderSnapshot& renderSnapshot() const { return *snapshot_; }
    void SetRenderSnapshotWanted(bool wanted) { snapshotWanted_ = wanted; }

    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }
    // Where Create puts new objects: the scene being built, else the active one.
    Scene* creationScene() const;
    // Counts behaviours switching on or off (enable and disable hooks), so a
    // cache of "what is on screen" knows when to look again.
    uint64_t activationChanges() const { return activationChanges_; }

    // Queue work for the main thread (from any thread); runs at the next frame's start.
    void RunOnMainThread(std::function<void()> fn);

    int behaviourCount() const;
    uint64_t routineCount() const;

    // Internal, for the object model.
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void DeferAwake(GameObject* go);
    bool building() const { return buildDepth_ > 0; }
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    // Awake (once) and OnEnable for the behaviours of an object now active.
    void ActivateObject(GameObject* go);
    void ActivateBehaviour(Behaviour* b);
    void DeactivateBehaviour(Behaviour* b);
    Coroutine StartRoutine(Behaviour* owner, Routine routine, uint64_t parent = 0);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(const Behaviour* owner);
    bool RoutineAlive(uint64_t id) const;
    void AddInvoke(Behaviour* owner, std::function<void()> fn, Behaviour::MemberFn member, std::string name,
                   float delay, float repeat);
    void CancelInvokes(const Behaviour* owner, const std::string* name, Behaviour::MemberFn member);
    bool HasInvokes(const Behaviour* owner, const std::string* name) const;
    uint64_t endOfFramePhase() const { return endOfFramePhase_; }
    std::string pendingLoadName() const;
    std::shared_ptr<AsyncOperation> QueueLoad(std::string name, int buildIndex);
    void MakePersistent(GameObject* go);
    // Moves an object and its descendants to another scene.
    void MoveToScene(GameObject* go, Scene* scene);

    struct RoutineEntry {
        uint64_t id;
        Routine::Handle handle;
        Behaviour* owner;
        uint64_t parent;
        bool dead = false;
        bool running = false;
    };
    struct InvokeEntry {
        Behaviour* owner;
        std::function<void()> fn;
        Behaviour::MemberFn member;
        std::string name;
        double at;
        float repeat;
        bool dead = false;
    };
    struct PendingLoad {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        int framesWaited = 0;
    };

private:
    Engine();
    void Shutdown();
    void RunStarts();
    void FixedSteps();
    void RunInvokes();
    void ResumeRoutines(bool endOfFrame);
    bool WaitReady(const RoutineEntry& e, bool endOfFrame) const;
    void Resume(RoutineEntry& e);
    void FinishRoutine(RoutineEntry& e);
    void SweepRoutines();
    void ProcessDestroys();
    void SwapInLoad();
    void CompactRegistry();
    void CompactScene(Scene* s);
    void DestroyGameObject(GameObject* go, bool runHooks);
    void DestroyComponent(Component* c, bool runHooks);
    void DrainMainThreadQueue();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    Scene* building_ = nullptr;
    std::vector<Behaviour*> behaviours_;
    size_t liveBehaviours_ = 0;
    std::deque<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    uint64_t nextRoutineId_ = 0;
    uint64_t activationChanges_ = 0;
    uint64_t endOfFramePhase_ = 1;
    double fixedAccumulator_ = 0;
    struct DestroyRequest {
        std::weak_ptr<dw::detail::Life> life;
        double at;
    };
    std::vector<DestroyRequest> destroys_;
    std::vector<std::weak_ptr<dw::detail::Life>> deferredAwake_;
    int buildDepth_ = 0;
    std::deque<PendingLoad> loads_;
    PhysicsHooks* physics_ = nullptr;
    std::unique_ptr<RenderSnapshot> snapshot_;
    bool snapshotWanted_ = false;
    std::vector<std::function<void()>> mainThreadQueue_;
    struct QueueLock;
    std::shared_ptr<QueueLock> queueLock_;
};

// A class with statics puts them back itself: its source file holds one of
// these at namespace scope, `const StaticReset kStatics([] { Foo::instance.reset(); });`,
// and every Engine::Reset (a fresh run, each test) runs it.
struct StaticReset {
    explicit StaticReset(void (*reset)()) { Engine::AddStaticReset(reset); }
};
