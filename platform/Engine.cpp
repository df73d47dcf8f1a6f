/*
 * Runs the game frame by frame and owns what lasts between frames: the scenes and their objects,
 * the behaviour list, routines, delayed calls, pending destructions and queued scene loads.
 * RunFrame takes them through a fixed order, ending with destructions, the scene swap and
 * compaction. Hooks may add or remove entries while a pass is running, so the passes go by index
 * up to a count taken beforehand, and removal marks or nulls an entry that is swept later. Code
 * that calls hooks holds Life handles and checks their target afterwards, since a hook may destroy
 * its own object.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RenderSettings.h"
#include "platform/RenderSnapshot.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/store/KeyValueStore.h"

namespace {
// Slack, in seconds, for comparing summed times, so that a rounding error does not push something
// due now into the next frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 5;

struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};
std::vector<SceneEntry>& SceneRegistry() {
    static std::vector<SceneEntry> r;
    return r;
}
const SceneEntry* FindScene(std::string_view name) {
    for (auto& s : SceneRegistry())
        if (s.name == name) return &s;
    return nullptr;
}
const SceneEntry* FindScene(int index) {
    for (auto& s : SceneRegistry())
        if (s.buildIndex == index) return &s;
    return nullptr;
}

template <class T>
T* Target(const std::weak_ptr<dw::detail::Life>& w) {
    auto l = w.lock();
    // The cast gives null for a target of another type as well as for a dead one, so one list of
    // handles can be walked for different kinds of component.
    return l && l->target ? dynamic_cast<T*>(l->target) : nullptr;
}
}  // namespace

// Guards mainThreadQueue_; the other engine lists here are used without a lock.
struct Engine::QueueLock {
    std::mutex mutex;
};

Engine::Engine() : snapshot_(std::make_unique<RenderSnapshot>()), queueLock_(std::make_shared<QueueLock>()) {
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine& Engine::Get() {
    // Never destroyed: objects torn down at exit may still ask for it.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::Shutdown() {
    // Destroying a suspended coroutine runs the destructors of its locals, so this happens while
    // the scenes and their objects still exist.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
    destroys_.clear();
    deferredAwake_.clear();
    loads_.clear();
    if (physics_) physics_->Clear();
    // The scenes go before the behaviour list is cleared, because ~Scene calls back into the
    // engine to unregister its behaviours.
    active_.reset();
    persistent_.reset();
    behaviours_.clear();
    liveBehaviours_ = 0;
    fixedAccumulator_ = 0;
    buildDepth_ = 0;
    building_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(queueLock_->mutex);
        mainThreadQueue_.clear();
    }
    // creationScene() falls back to active_, so empty scenes take the place of the old ones at
    // once.
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

namespace {
std::vector<void (*)()>& StaticResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void Engine::AddStaticReset(void (*reset)()) { StaticResets().push_back(reset); }

void Engine::ResetStatics() {
    for (auto* reset : StaticResets()) reset();
}

// Brings the engine and the global state back to fixed defaults. Shutdown comes first, so the
// objects are gone before the state they use is reset; the registered resets run last.
void Engine::Reset() {
    Engine& e = Get();
    e.Shutdown();
    Time::Reset();
    Input::Reset();
    ScreenCover::Set(false);
    Random::InitState(0);
    Application::quitRequested = false;
    Application::openedURLCount = 0;
    Application::internetReachability = Application::Reachability::ViaLocalAreaNetwork;
    Application::targetFrameRate = -1;
    Application::touchOnly = false;
    SystemInfo::systemMemorySize = SystemInfo::kPinnedMemorySize;
    Screen::refreshRate = 60;
    Screen::width = 1920;
    Screen::height = 1080;
    Screen::sleepTimeout = -2;
    QualitySettings::level = 2;
    e.snapshotWanted_ = false;
    *e.snapshot_ = RenderSnapshot{};
    GUI::Reset();
    ResetRenderStatics();
    SceneManager::sceneLoaded.RemoveAllListeners();
    ResetStatics();
}

// While SwapInLoad sets building_, new objects go to that scene instead of the active one.
Scene* Engine::creationScene() const { return building_ ? building_ : active_.get(); }

// ---------------------------------------------------------------- frame loop

void Engine::RunFrame(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    Time::unscaledDeltaTime = realDelta;
    // Times are summed in double and then copied to float, because a float sum would lose small
    // deltas once the total grows large.
    Time::realtimeAsDouble += realDelta;
    Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
    // A cover over the game (a full-screen advert) stops its clock without touching the time scale.
    float scaled = ScreenCover::Up() ? 0.0f : realDelta * std::max(0.0f, Time::timeScale);
    Time::deltaTime = scaled;
    Time::timeAsDouble += scaled;
    Time::time = static_cast<float>(Time::timeAsDouble);
    ++Time::frameCount;

    // 1. input, and work queued for the main thread
    Input::BeginFrame();
    DrainMainThreadQueue();
    // 2. Start
    RunStarts();
    // 3. fixed steps
    FixedSteps();
    // 4. Update
    size_t n = behaviours_.size();
    // Behaviours registered during the pass lie beyond n and are left out. Unregistered ones
    // become null in their slot, which is why the pointer is tested first.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && !b->destroyPending_ && b->isActiveAndEnabled()) b->Update();
    }
    // 5. delayed calls, then routines
    RunInvokes();
    // Runs after the delayed calls, so a routine sees what they changed in this frame.
    ResumeRoutines(false);
    // 6. LateUpdate
    n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && !b->destroyPending_ && b->isActiveAndEnabled()) b->LateUpdate();
    }
    // 7. end of frame
    ++endOfFramePhase_;
    ResumeRoutines(true);
    // 8. GUI
    GUI::BeginPass();
    n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && !b->destroyPending_ && b->isActiveAndEnabled()) b->OnGUI();
    }
    // 9. destructions
    ProcessDestroys();
    // Follows the destructions, so routines stopped by them are freed in the same frame.
    SweepRoutines();
    // 10. scene load
    SwapInLoad();
    // Compaction moves entries to other indices, so it waits until the index-based passes of the
    // frame are over.
    CompactRegistry();
    CompactScene(active_.get());
    CompactScene(persistent_.get());
    // 11. what the cameras see, for the front end
    snapshot_->Fill(snapshotWanted_);
    // Values that may wait a moment are saved once they have waited it.
    Prefs::Tick(Time::realtimeAsDouble);
}

void Engine::CompactScene(Scene* s) {
    if (!s) return;
    auto& v = s->objects_;
    size_t live = 0;
    for (auto& go : v)
        if (go) ++live;
    // Compacts only when fewer than about half the slots are live, with 64 slots of slack. With 30
    // live objects the bound is 124: a list of 100 is left alone, a list of 200 is packed.
    if (live * 2 + 64 > v.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        if (!v[r]) continue;
        if (w != r) v[w] = std::move(v[r]);
        // The index must match the slot, because DestroyGameObject and MoveToScene find the owning
        // pointer through it.
        v[w]->sceneIndex_ = static_cast<int>(w);
        ++w;
    }
    v.resize(w);
}

void Engine::RunSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame, so 1 second at a dt of 0.3 runs 3 frames. dt must not be
    // zero.
    int frames = static_cast<int>(std::lround(seconds / dt));
    RunFrames(frames, dt);
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) RunFrame(dt);
}

void Engine::RunStarts() {
    // A behaviour created by another's Start is beyond this count and gets its own Start in the
    // next frame.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->awoken_ || b->destroyPending_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so the behaviour already counts as started while its Start runs.
        b->started_ = true;
        b->Start();
    }
}

void Engine::FixedSteps() {
    // With the clock stopped nothing accumulates, so no burst of steps follows when it runs again.
    if (Time::timeScale <= 0 || Time::deltaTime <= 0) return;
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    double step = Time::fixedDeltaTime;
    if (step <= 0) return;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame.
    while (fixedAccumulator_ + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
        Time::inFixedStep = true;
        // FixedUpdate code that reads deltaTime gets the step length; the frame's own value is put
        // back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && !b->destroyPending_ && b->isActiveAndEnabled()) b->FixedUpdate();
        }
        // Physics steps after the FixedUpdate hooks, so what they set takes effect in the same
        // step.
        if (physics_) physics_->Step(Time::fixedDeltaTime);
        Time::fixedTime += Time::fixedDeltaTime;
        fixedAccumulator_ -= step;
        ++steps;
    }
    // A frame too long for five steps drops the rest rather than spiralling.
    if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta;
}

// ---------------------------------------------------------------- behaviours

void Engine::RegisterBehaviour(Behaviour* b) {
    // The index is the behaviour's slot in the list, which lets UnregisterBehaviour find it
    // without a search.
    b->registryIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    ++liveBehaviours_;
}

void Engine::UnregisterBehaviour(Behaviour* b) {
    if (b->registryIndex_ < 0) return;
    size_t i = static_cast<size_t>(b->registryIndex_);
    if (i < behaviours_.size() && behaviours_[i] == b) {
        // The slot is nulled rather than erased, so a pass in progress does not skip the next
        // behaviour. CompactRegistry closes the gaps.
        behaviours_[i] = nullptr;
        --liveBehaviours_;
    }
    b->registryIndex_ = -1;
}

int Engine::behaviourCount() const { return static_cast<int>(liveBehaviours_); }

void Engine::CompactRegistry() {
    // Same rule as in CompactScene: a half-empty list with 64 slots of slack.
    if (liveBehaviours_ * 2 + 64 > behaviours_.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        behaviours_[w]->registryIndex_ = static_cast<int>(w);
        ++w;
    }
    behaviours_.resize(w);
}

void Engine::ActivateBehaviour(Behaviour* b) {
    // Keeps the Life record, not the behaviour, so its target can be checked after Awake even if
    // Awake destroyed the behaviour.
    auto life = b->life();
    // Awake runs once, and also for a disabled behaviour; only OnEnable depends on the flag.
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        if (!life->target) return;
    }
    // Checked after Awake, which may have disabled the behaviour, requested its destruction or
    // switched its object off. enableHookRan_ keeps OnEnable from running twice in a row.
    if (b->enabled && !b->enableHookRan_ && !b->destroyPending_ && b->gameObject()->activeInHierarchy()) {
        b->enableHookRan_ = true;
        ++activationChanges_;
        b->OnEnable();
    }
}

void Engine::DeactivateBehaviour(Behaviour* b) {
    // OnDisable answers an earlier OnEnable. The flag is cleared before the hook, so disabling
    // again from inside it does nothing.
    if (!b->enableHookRan_) return;
    b->enableHookRan_ = false;
    ++activationChanges_;
    b->OnDisable();
}

void Engine::ActivateObject(GameObject* go) {
    std::vector<std::weak_ptr<dw::detail::Life>> lives;
    // The hooks may add or remove components, so the loop walks a copy made of handles.
    for (auto& c : go->components_) lives.push_back(c->life());
    auto goLife = go->life();
    for (auto& l : lives) {
        // An earlier component's hook may have destroyed or deactivated the object; the remaining
        // components are then not activated.
        if (!goLife->target || !go->activeInHierarchy_) return;
        if (auto* b = Target<Behaviour>(l)) ActivateBehaviour(b);
    }
}

void Engine::DeferAwake(GameObject* go) { deferredAwake_.push_back(go->life()); }

void Engine::EndBuild() {
    // Builds may nest, and only the end of the outermost one wakes the objects.
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    // Objects of the build wake in creation order; parents come before children.
    auto pending = std::move(deferredAwake_);
    // A moved-from vector has no guaranteed content. Emptying it lets a build started by one of
    // the hooks below collect its own objects.
    deferredAwake_.clear();
    for (auto& w : pending)
        if (auto* go = Target<GameObject>(w); go && go->activeInHierarchy_) ActivateObject(go);
}

// ---------------------------------------------------------------- destruction

void Engine::RequestDestroy(Object* obj, float delay) {
    // An immediate request still leaves the object in memory until ProcessDestroys. The flag set
    // here keeps it, and for a game object its whole subtree, out of the hook passes until then.
    if (delay <= 0) {
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            go->VisitDepthFirst(true, [](const GameObject& g) {
                auto& m = const_cast<GameObject&>(g);
                m.destroyPending_ = true;
                for (auto& c : m.components_) c->destroyPending_ = true;
                return true;
            });
        } else {
            obj->destroyPending_ = true;
        }
        // Minus infinity makes the request due at any clock value, even while game time stands
        // still.
        destroys_.push_back({obj->life(), -std::numeric_limits<double>::infinity()});
    } else {
        // No flag is set for a delayed request, so the object goes on as usual until it is due.
        // The delay counts in scaled game time.
        destroys_.push_back({obj->life(), Time::timeAsDouble + delay});
    }
}

void Engine::ProcessDestroys() {
    // The size is read on every turn, so requests added by the hooks of this pass are also looked
    // at in it.
    for (size_t i = 0; i < destroys_.size(); ++i) {
        auto& req = destroys_[i];
        auto life = req.life.lock();
        if (!life || !life->target) {
            req.life.reset();
            continue;
        }
        if (req.at > Time::timeAsDouble + kTimeEpsilon) continue;
        // An emptied handle marks the entry for the erase below. This comes before DestroyNow,
        // whose hooks may grow destroys_ and leave req dangling.
        req.life.reset();
        DestroyNow(life->target);
    }
    std::erase_if(destroys_, [](const DestroyRequest& r) { return r.life.expired(); });
}

void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObject(go, true);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("a Transform cannot be destroyed on its own; destroy its object");
            // RequestDestroy had set the flag; the transform stays, so the flag is taken back.
            c->destroyPending_ = false;
            return;
        }
        DestroyComponent(c, true);
    }
}

void Engine::DestroyComponent(Component* c, bool runHooks) {
    GameObject* go = c->gameObject();
    auto life = c->life();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (runHooks) {
            // OnDisable comes before OnDestroy. Either hook may destroy the component, hence the
            // check of the handle after each.
            DeactivateBehaviour(b);
            if (!life->target) return;
            if (b->awoken_) b->OnDestroy();
            if (!life->target) return;
        }
        // Comes after the hooks, so routines and calls they started are withdrawn too.
        StopRoutinesOf(b);
        CancelInvokes(b, nullptr, nullptr);
        UnregisterBehaviour(b);
    }
    c->MarkDead();
    if (!go) return;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (go->components_[i].get() == c) {
            // components_ and cloners_ run in parallel and lose the same index. Moving the
            // component out first delays its destructor until both lists match again.
            auto owned = std::move(go->components_[i]);
            go->components_.erase(go->components_.begin() + static_cast<long>(i));
            go->cloners_.erase(go->cloners_.begin() + static_cast<long>(i));
            break;  // `owned` frees it here
        }
    }
}

void Engine::DestroyGameObject(GameObject* go, bool runHooks) {
    // Stops a second entry for an object whose destruction is already under way.
    if (go->destroying_) return;
    go->destroying_ = true;
    go->destroyPending_ = true;
    auto goLife = go->life();
    auto children = go->transform_->children();
    std::vector<std::weak_ptr<dw::detail::Life>> childLives;
    for (auto* c : children) childLives.push_back(c->gameObject()->life());
    // Children go before their parent, through handles, because the hooks of one child may affect
    // its siblings.
    for (auto& w : childLives)
        if (auto* child = Target<GameObject>(w)) DestroyGameObject(child, runHooks);

    std::vector<std::weak_ptr<dw::detail::Life>> lives;
    for (auto& c : go->components_) lives.push_back(c->life());
    if (runHooks) {
        // Two passes, so the object's behaviours all get OnDisable before the first OnDestroy.
        for (auto& l : lives)
            if (auto* b = Target<Behaviour>(l)) DeactivateBehaviour(b);
        for (auto& l : lives)
            if (auto* b = Target<Behaviour>(l); b && b->awoken_) b->OnDestroy();
    }
    for (auto& l : lives) {
        Component* c = Target<Component>(l);
        if (!c) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            StopRoutinesOf(b);
            CancelInvokes(b, nullptr, nullptr);
            UnregisterBehaviour(b);
        }
        // From here handles read empty, although the memory is freed only at the end, when the
        // scene slot gives up the object.
        c->MarkDead();
    }
    go->MarkDead();
    Transform* t = go->transform_;
    // The links are cut after the hooks, so those could still reach the parent.
    if (Transform* p = t->parent()) std::erase(p->children_, t);
    t->parent_ = nullptr;
    t->children_.clear();
    Scene* s = go->scene_;
    if (s && go->sceneIndex_ >= 0 && go->sceneIndex_ < static_cast<int>(s->objects_.size()) &&
        s->objects_[static_cast<size_t>(go->sceneIndex_)].get() == go) {
        // The slot stays behind as null, which keeps the indices of the other objects valid until
        // CompactScene.
        auto owned = std::move(s->objects_[static_cast<size_t>(go->sceneIndex_)]);
        // `owned` frees the object and its components here
    }
}

// ---------------------------------------------------------------- routines

Coroutine Engine::StartRoutine(Behaviour* owner, Routine routine, uint64_t parent) {
    // The engine owns the coroutine from here, so a refused one has to be destroyed by hand.
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (!owner || !owner->alive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogWarning("a routine cannot start: " +
                          (owner && owner->gameObject() ? owner->gameObject()->name : std::string("?")) +
                          " is inactive");
        h.destroy();
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId_;
    entry->handle = h;
    entry->owner = owner;
    entry->parent = parent;
    h.promise().owner = owner;
    h.promise().id = entry->id;
    // The entry lives on the heap, so the reference stays valid when routines started inside
    // Resume make the list grow.
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    Coroutine c{e.id};
    // The routine runs at once up to its first wait, so it may already be finished when the caller
    // gets the result.
    Resume(e);
    return c;
}

bool Engine::RoutineAlive(uint64_t id) const {
    for (auto& r : routines_)
        if (r->id == id) return !r->dead;
    return false;
}

uint64_t Engine::routineCount() const {
    uint64_t n = 0;
    for (auto& r : routines_)
        if (!r->dead) ++n;
    return n;
}

void Engine::StopRoutine(uint64_t id) {
    for (auto& r : routines_) {
        if (r->dead) continue;
        if (r->id == id) {
            // Only marked, as a routine may stop itself while it runs; SweepRoutines frees it
            // later. Routines started as its children are stopped with it, at any depth.
            r->dead = true;
            for (auto& c : routines_)
                if (!c->dead && c->parent == id) StopRoutine(c->id);
            return;
        }
    }
}

void Engine::StopRoutinesOf(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) r->dead = true;
}

void Engine::Resume(RoutineEntry& e) {
    // Resuming a coroutine that is already running is undefined behaviour, so nested calls end
    // here.
    if (e.dead || e.running) return;
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) FinishRoutine(e);
}

void Engine::FinishRoutine(RoutineEntry& e) {
    e.dead = true;
    if (!e.parent) return;
    for (auto& p : routines_) {
        // A parent that is itself running cannot be resumed from here and is passed over.
        if (p->id != e.parent || p->dead || p->running) continue;
        auto& w = p->handle.promise().wait;
        if (w.kind == dw::detail::WaitKind::Child && w.child == e.id) {
            // The wait is cleared first, then the parent goes on in the same frame in which its
            // child ended.
            w.kind = dw::detail::WaitKind::None;
            Resume(*p);
        }
        return;
    }
}

bool Engine::WaitReady(const RoutineEntry& e, bool endOfFrame) const {
    using dw::detail::WaitKind;
    const auto& w = e.handle.promise().wait;
    // The counter goes up just before the end-of-frame pass. A wait with an older phase is ready;
    // one that carries the current phase is held for the next frame.
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame && w.phase < endOfFramePhase_;
    // These two are woken elsewhere: end-of-frame waits by their own pass, child waits by
    // FinishRoutine.
    if (w.kind == WaitKind::EndOfFrame || w.kind == WaitKind::Child) return false;
    // A wait does not end in the frame it recorded, even if its time or condition is already met.
    if (static_cast<uint64_t>(Time::frameCount) <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::Seconds:
            return Time::timeAsDouble + kTimeEpsilon >= w.until;
        case WaitKind::RealSeconds:
            return Time::realtimeAsDouble + kTimeEpsilon >= w.until;
        case WaitKind::Until:
            // A missing predicate counts as met, so the routine is not stuck.
            return !w.predicate || w.predicate();
        default:
            return true;
    }
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Routines started during the pass have already run their first stretch and are not visited
    // again.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.running || e.handle.done()) continue;
        if (WaitReady(e, endOfFrame)) Resume(e);
    }
}

void Engine::SweepRoutines() {
    for (auto& r : routines_)
        if (r->dead && !r->running && r->handle) {
            // A routine still on the call stack is left for a later sweep, since its frame must
            // not be destroyed while running.
            r->handle.destroy();
            r->handle = {};
        }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return !r->handle; });
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddInvoke(Behaviour* owner, std::function<void()> fn, Behaviour::MemberFn member,
                       std::string name, float delay, float repeat) {
    // A positive rate repeats and a negative one means a single call. Zero is refused.
    if (repeat == 0) {
        Debug::LogError("a repeating call needs a positive rate: " + name);
        return;
    }
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->fn = std::move(fn);
    e->member = member;
    e->name = std::move(name);
    // A negative delay counts as none. An entry added from inside RunInvokes waits for the next
    // frame even with no delay, because the pass has a fixed count.
    e->at = Time::timeAsDouble + std::max(0.0f, delay);
    e->repeat = repeat;
    invokes_.push_back(std::move(e));
}

// A null name or member leaves that filter out, so null for both cancels everything the owner has.
// RunInvokes erases the marked entries.
void Engine::CancelInvokes(const Behaviour* owner, const std::string* name, Behaviour::MemberFn member) {
    for (auto& e : invokes_) {
        if (e->owner != owner) continue;
        if (name && e->name != *name) continue;
        if (member && e->member != member) continue;
        e->dead = true;
    }
}

bool Engine::HasInvokes(const Behaviour* owner, const std::string* name) const {
    for (auto& e : invokes_)
        if (!e->dead && e->owner == owner && (!name || e->name == *name)) return true;
    return false;
}

void Engine::RunInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = *invokes_[i];
        if (e.dead || Time::timeAsDouble + kTimeEpsilon < e.at) continue;
        // The next time counts from the due time, not from now, so lateness does not add up: due
        // at 1.0 with a rate of 0.5 and run at 1.02, it is next due at 1.5. An entry runs at most
        // once per frame and catches up over several.
        if (e.repeat > 0)
            e.at += e.repeat;
        else
            e.dead = true;
        auto fn = e.fn;  // the call may add or cancel entries
        fn();
    }
    std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return e->dead; });
}

// ---------------------------------------------------------------- main-thread queue

void Engine::RunOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueLock_->mutex);
    mainThreadQueue_.push_back(std::move(fn));
}

void Engine::DrainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueLock_->mutex);
        // The work is taken under the lock but run outside it, so a function may queue more
        // without deadlock; that runs in the next frame.
        work.swap(mainThreadQueue_);
    }
    for (auto& fn : work) fn();
}

// ---------------------------------------------------------------- scenes

void Engine::MoveToScene(GameObject* go, Scene* scene) {
    if (go->scene_ == scene) return;
    Scene* from = go->scene_;
    if (from && go->sceneIndex_ >= 0 && go->sceneIndex_ < static_cast<int>(from->objects_.size()) &&
        from->objects_[static_cast<size_t>(go->sceneIndex_)].get() == go) {
        // Ownership moves to the new scene while the old slot stays null, so the indices of the
        // other objects there still hold.
        auto owned = std::move(from->objects_[static_cast<size_t>(go->sceneIndex_)]);
        go->sceneIndex_ = static_cast<int>(scene->objects_.size());
        scene->objects_.push_back(std::move(owned));
    }
    go->scene_ = scene;
    for (auto* c : go->transform_->children()) MoveToScene(c->gameObject(), scene);
}

void Engine::MakePersistent(GameObject* go) {
    // The whole tree moves, so asking for a child also keeps its root and siblings across scene
    // loads.
    Transform* root = go->transform()->root();
    MoveToScene(root->gameObject(), persistent_.get());
}

std::shared_ptr<AsyncOperation> Engine::QueueLoad(std::string name, int buildIndex) {
    // The operation is shared, so the caller can follow its progress while the queue holds on to
    // it.
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->progress = 0.0f;
    loads_.push_back({std::move(name), buildIndex, op, 0});
    return op;
}

std::string Engine::pendingLoadName() const { return loads_.empty() ? "" : loads_.front().name; }

void Engine::SwapInLoad() {
    if (loads_.empty()) return;
    PendingLoad& load = loads_.front();
    // Requested in one frame, swapped in at the end of the next.
    if (++load.framesWaited < 2) {
        load.op->progress = 0.9f;
        return;
    }
    // load refers into the queue, so its content is moved out before the entry is popped.
    PendingLoad done = std::move(load);
    loads_.pop_front();
    const SceneEntry* entry = FindScene(done.name);
    if (!entry) {
        Debug::LogError("scene " + done.name + " is not registered");
        return;
    }
    // The old scene goes with its hooks, as an unload would; what waits to be saved goes first.
    Prefs::Commit();
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::make_unique<Scene>(entry->name, entry->buildIndex);
    building_ = old.get();  // anything its hooks create goes with it
    for (auto* root : old->GetRootGameObjects())
        if (root->alive()) DestroyGameObject(root, true);
    old.reset();
    ProcessDestroys();
    building_ = active_.get();
    BeginBuild();
    // Runs between BeginBuild and EndBuild, so Awake and OnEnable wait until the builder has
    // created its objects.
    if (entry->builder) entry->builder();
    // Cleared before EndBuild, so objects created by Awake hooks go to active_, which is the new
    // scene by now.
    building_ = nullptr;
    EndBuild();
    done.op->progress = 1.0f;
    // Set after the Awake hooks and before the sceneLoaded listeners; the Start hooks follow in
    // the next frame.
    done.op->isDone = true;
    Debug::Log("scene loaded: " + entry->name);
    SceneManager::sceneLoaded.Invoke(*active_);
}

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Mass teardown: no hooks, no links followed.
    for (auto& go : objects_) {
        if (!go) continue;
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                Engine::Get().StopRoutinesOf(b);
                Engine::Get().CancelInvokes(b, nullptr, nullptr);
                // Sets the registry index to -1, so ~Behaviour skips its own withdrawal when
                // clear() frees the object.
                Engine::Get().UnregisterBehaviour(b);
            }
            c->MarkDead();
        }
        go->MarkDead();
        // Links are cut on the objects first and the memory is freed in one go afterwards, so no
        // destructor finds a link to an object already freed.
        go->transform_->parent_ = nullptr;
        go->transform_->children_.clear();
    }
    objects_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go && !go->transform()->parent()) out.push_back(go.get());
    return out;
}

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    for (auto& s : SceneRegistry())
        if (s.name == name) {
            // Registering a known name replaces its index and builder instead of adding a second
            // entry.
            s.buildIndex = buildIndex;
            s.builder = std::move(builder);
            return;
        }
    SceneRegistry().push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) { return FindScene(name) != nullptr; }

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    const SceneEntry* e = FindScene(buildIndex);
    return e ? e->name : std::string();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const SceneEntry* e = FindScene(name);
    // An unknown scene gives null and queues nothing, so callers must test the result.
    if (!e) {
        Debug::LogError("cannot load scene " + std::string(name) + ": no such scene");
        return nullptr;
    }
    return Engine::Get().QueueLoad(e->name, e->buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const SceneEntry* e = FindScene(buildIndex);
    if (!e) {
        Debug::LogError("cannot load scene with build index " + std::to_string(buildIndex) +
                        ": no such scene");
        return nullptr;
    }
    return Engine::Get().QueueLoad(e->name, e->buildIndex);
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

int SceneManager::sceneCountInBuildSettings() {
    int n = 0;
    for (auto& s : SceneRegistry())
        if (s.buildIndex >= 0) ++n;
    return n;
}

bool SceneManager::loadPending() { return !Engine::Get().pendingLoadName().empty(); }

void DontDestroyOnLoad(GameObject* go) {
    if (go) Engine::Get().MakePersistent(go);
}
