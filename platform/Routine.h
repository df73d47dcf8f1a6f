#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the behaviour that
// started it and stops when that behaviour's object is deactivated or destroyed.
//
//   Routine Door::Open() {
//       co_await wait_seconds(1);      // game time: frozen while paused
//       co_await wait_real_seconds(2); // real time: runs while paused
//       co_await next_frame();
//       co_await end_of_frame();
//       co_await wait_until([&] { return ready; });
//       co_await Other();              // runs Other to its end first
//   }
//   StartCoroutine(Open());
//
// A lambda written inside a co_await captures only references and pointers:
// GCC 12 destroys that temporary twice, so a captured shared_ptr or string
// would be released twice.
#include <coroutine>
#include <cstdint>
#include <functional>

class Behaviour;

namespace dw::detail {
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;    // Seconds: game time; RealSeconds: real time
    uint64_t frame = 0;  // frame in which the wait began
    uint64_t phase = 0;  // end-of-frame pass in which the wait began
    std::function<bool()> predicate;
    uint64_t child = 0;  // routine id for Child
};
}  // namespace dw::detail

class Routine;

// A running routine, as returned by StartCoroutine; empty when none started.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct ChildAwaiter;
    struct promise_type {
        dw::detail::RoutineWait wait;
        Behaviour* owner = nullptr;
        uint64_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class A>
        A&& await_transform(A&& a) {
            return static_cast<A&&>(a);
        }
        ChildAwaiter await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    struct ChildAwaiter {
        uint64_t child = 0;
        bool done = false;
        bool await_ready() const { return done; }
        void await_suspend(Handle h);
        void await_resume() {}
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

namespace dw::detail {
struct TimedWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct PredicateWait {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const {}
};
}  // namespace dw::detail

// Game-time wait: frozen at time scale 0.
inline dw::detail::TimedWait wait_seconds(float s) { return {dw::detail::WaitKind::Seconds, s}; }
// Real-time wait: runs while the game is paused.
inline dw::detail::TimedWait wait_real_seconds(float s) { return {dw::detail::WaitKind::RealSeconds, s}; }
inline dw::detail::TimedWait next_frame() { return {dw::detail::WaitKind::NextFrame, 0}; }
// After the late updates of this frame (of the next one when already there).
inline dw::detail::TimedWait end_of_frame() { return {dw::detail::WaitKind::EndOfFrame, 0}; }
// Checked once a frame, after the updates.
inline dw::detail::PredicateWait wait_until(std::function<bool()> p) { return {std::move(p)}; }
inline dw::detail::PredicateWait wait_while(std::function<bool()> p) {
    return {[p = std::move(p)] { return !p(); }};
}
