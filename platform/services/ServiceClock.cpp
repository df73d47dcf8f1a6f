/*
 * Runs callbacks after a delay on the engine's main thread, and runs jobs for callers on one
 * worker thread. After stores a timer and EnsureTicker puts one entry into the engine queue; Tick
 * then takes out the due timers, calls them in order and queues the next entry if timers are left.
 * One mutex guards the Clock, and its generation number makes entries queued before a reset do
 * nothing. OnServiceThread goes another way: it hands a job to ServiceThread and blocks until Loop
 * has run it.
 */
#include "platform/services/ServiceClock.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace dw::services {
namespace {

struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fn;
};

// The clock rides on the engine's main-thread queue: one ticker entry, queued
// again each frame while work is pending. Lock order: engine queue, then this.
struct Clock {
    std::mutex mutex;
    std::vector<Timer> timers;
    uint64_t seq = 0;
    uint64_t generation = 0;
    bool tickerQueued = false;
};

Clock& C() {
    // Never destroyed: queued tickers may be dropped after static destruction.
    static Clock* clock = new Clock();
    return *clock;
}

void EnsureTicker();

// Dropped unrun only when the engine clears its queue (a reset): the pending
// work belonged to the old engine.
struct TickerToken {
    uint64_t generation;
    bool ran = false;
    explicit TickerToken(uint64_t g) : generation(g) {}
    ~TickerToken() {
        if (ran) return;
        // Declared before the lock so that it is destroyed after the mutex is released: destroying
        // a callback may run code that calls back into the clock, and this mutex cannot be locked
        // twice.
        std::vector<Timer> dropped;
        Clock& c = C();
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.generation != generation) return;
        ++c.generation;
        c.tickerQueued = false;
        dropped.swap(c.timers);
    }
};

void Tick(uint64_t generation) {
    Clock& c = C();
    std::vector<Timer> due;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.generation != generation) return;
        c.tickerQueued = false;
        // The slack lets a timer due at 2.0000000005 run in a frame at 2.0 instead of slipping a
        // frame over a rounding error.
        const double now = Time::realtimeAsDouble + 1e-9;
        auto split = std::stable_partition(c.timers.begin(), c.timers.end(),
                                           [now](const Timer& t) { return t.due > now; });
        std::move(split, c.timers.end(), std::back_inserter(due));
        c.timers.erase(split, c.timers.end());
    }
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Called without the lock, so a callback may call After; its timer goes into the clock, not
    // into this list.
    for (auto& t : due) t.fn();
    EnsureTicker();
}

void EnsureTicker() {
    uint64_t generation;
    {
        Clock& c = C();
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.tickerQueued || c.timers.empty()) return;
        c.tickerQueued = true;
        generation = c.generation;
    }
    // The lock is released by now, as the engine queue comes first in the lock order. The token is
    // shared because std::function needs a copyable callable, while the destructor must act once,
    // when the last copy goes.
    auto token = std::make_shared<TickerToken>(generation);
    Engine::Get().RunOnMainThread([token] {
        token->ran = true;
        Tick(token->generation);
    });
}

// One long-lived thread; callers hand it jobs and wait for their own to finish.
class ServiceThread {
public:
    ~ServiceThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void RunAndWait(std::function<void()> fn) {
        // Waiting here on the service thread itself would block the only thread that can run the
        // job.
        if (IsCurrent()) {
            fn();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Loop(); });
            id_ = thread_.get_id();
        }
        jobs_.push_back(std::move(fn));
        const uint64_t ticket = ++submitted_;
        wake_.notify_all();
        // Jobs run one at a time in the order queued, so completed_ reaching 2 means the job with
        // ticket 2 is done.
        done_.wait(lock, [this, ticket] { return completed_ >= ticket; });
    }

    bool IsCurrent() {
        std::lock_guard<std::mutex> lock(mutex_);
        return thread_.joinable() && std::this_thread::get_id() == id_;
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Woken with no jobs means stop_ is set; jobs still queued at that point are run
            // first.
            if (jobs_.empty()) return;
            auto fn = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            // An exception leaving the thread would end the process. Caught here, it is logged and
            // the caller still wakes, without being told.
            try {
                fn();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("service thread: a callback threw: ") + e.what());
            } catch (...) {
                Debug::LogError("service thread: a callback threw");
            }
            // Releases what the job captured before the caller wakes, and outside the lock.
            fn = nullptr;
            lock.lock();
            ++completed_;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    uint64_t submitted_ = 0;
    uint64_t completed_ = 0;
    bool stop_ = false;
    std::thread thread_;
    std::thread::id id_;
};

ServiceThread& Worker() {
    static ServiceThread worker;
    return worker;
}

}  // namespace

void After(double realSeconds, std::function<void()> fn) {
    {
        Clock& c = C();
        std::lock_guard<std::mutex> lock(c.mutex);
        // Negative and NaN delays both count as 0, since neither compares greater than 0.
        double delay = realSeconds > 0 ? realSeconds : 0;
        c.timers.push_back({Time::realtimeAsDouble + delay, ++c.seq, std::move(fn)});
    }
    EnsureTicker();
}

size_t PendingCount() {
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().timers.size();
}

void ResetClock() {
    std::vector<Timer> dropped;
    std::lock_guard<std::mutex> lock(C().mutex);
    ++C().generation;
    C().tickerQueued = false;
    dropped.swap(C().timers);
}

void OnServiceThread(std::function<void()> fn) { Worker().RunAndWait(std::move(fn)); }
bool IsServiceThread() { return Worker().IsCurrent(); }

}  // namespace dw::services
