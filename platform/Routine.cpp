/*
 * Manages the lifetime of coroutine frames and records what a suspended routine waits for. Each
 * await_suspend fills the wait record in the routine's promise; nothing here resumes a routine.
 */
#include "platform/Routine.h"

#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        // Clearing the source keeps two Routine objects from destroying one frame.
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing lets the handlers sort the exception by type. It goes no further, so the
        // routine moves to its final suspend as if it had returned.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        Debug::LogError("routine stopped by an unknown error");
    }
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    Coroutine c = Engine::Get().StartRoutine(owner, std::move(child), id);
    // A child that never started or has already finished counts as done, so the parent continues
    // without suspending.
    return ChildAwaiter{c.id, !c || !Engine::Get().RoutineAlive(c.id)};
}

void Routine::ChildAwaiter::await_suspend(Handle h) {
    auto& w = h.promise().wait;
    // Clears what the previous wait left behind, such as its predicate.
    w = {};
    w.kind = dw::detail::WaitKind::Child;
    w.child = child;
    w.frame = static_cast<uint64_t>(Time::frameCount);
}

namespace dw::detail {
void TimedWait::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = kind;
    w.frame = static_cast<uint64_t>(Time::frameCount);
    w.phase = Engine::Get().endOfFramePhase();
    // At game time 10.5, a two-second wait ends at 12.5.
    if (kind == WaitKind::Seconds) w.until = Time::timeAsDouble + seconds;
    if (kind == WaitKind::RealSeconds) w.until = Time::realtimeAsDouble + seconds;
}

void PredicateWait::await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w = {};
    w.kind = WaitKind::Until;
    w.frame = static_cast<uint64_t>(Time::frameCount);
    w.predicate = std::move(predicate);
}
}  // namespace dw::detail
