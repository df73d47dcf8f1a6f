// A run killed in the middle of play: the save it leaves passes its check,
// holds every coin the HUD had shown, and misses at most the last half
// second of the odometer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/Options.h"
#include "app/Session.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/store/SqliteStore.h"
#include "tests/support/Process.h"

namespace {

// What the player could see after a frame, sent to the parent.
struct Seen {
    double t = 0;        // real seconds since start
    int hudCoins = -1;   // the HUD's coin text as a number, -1 when there is none
    float distance = 0;  // the odometer, metres
};

// A front end that shows nothing: after every frame it tells the parent
// what is on screen, so the parent can kill the run at a moment of its choosing.
class Watcher final : public FrontEnd {
public:
    explicit Watcher(int fd) : fd_(fd) {}
    bool BeginFrame() override { return true; }
    float FrameDelta() override { return Session::kFrame; }
    void EndFrame() override {
        Seen s;
        s.t = Time::realtimeAsDouble;
        if (auto* ui = UiManager::instance.get())
            if (auto* text = ui->CoinsText.get()) s.hudCoins = std::atoi(text->text.c_str());
        s.distance = PrefsManager::TotalDistance_();
        if (write(fd_, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(5);
    }
    bool finished() const override { return false; }
    void AddToReport(nlohmann::json&) const override {}

private:
    int fd_;
};

struct Killed {
    std::vector<Seen> seen;  // every frame the parent heard of, the last one included
    std::string save;
};

// Plays `mode` in a child process and kills it (SIGKILL) as soon as
// `enough` says so of what the player sees.
template <class Enough>
Killed PlayUntilKilled(const TempDir& dir, const std::string& mode, int level, Enough enough) {
    Killed k;
    k.save = dir.path() + "/save.db";
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        LogCapture quiet;
        Options o;
        o.headless = true;
        o.dataDir = dir.path();
        o.mode = mode;
        o.level = level;
        o.car = 0;
        o.autodrive = true;
        o.seconds = 120;
        Session session(o);
        Watcher watcher(fds[1]);
        session.Run({}, &watcher);
        _exit(0);  // not reached in time: the parent kills first
    }
    close(fds[1]);
    Seen s;
    bool killed = false;
    while (read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s)) {
        k.seen.push_back(s);
        if (!killed && enough(k.seen)) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(killed) << "the run ended before it was killed";
    EXPECT_TRUE(WIFSIGNALED(status));
    return k;
}

// The HUD's coins when it first showed them.
int FirstShown(const std::vector<Seen>& seen) {
    for (const Seen& s : seen)
        if (s.hudCoins >= 0) return s.hudCoins;
    return -1;
}

TEST(SaveUnderKill, AKillJustAfterACoinPickUpFindsTheCoinPaid) {
    TempDir dir;
    // Career level 1 has a coin on the autodriver's way within its first seconds.
    Killed k = PlayUntilKilled(dir, PrefsManager::CareerMode, 0, [](const std::vector<Seen>& seen) {
        const int start = FirstShown(seen);
        return start >= 0 && seen.back().hudCoins > start;
    });
    const int start = FirstShown(k.seen);
    int shown = -1;
    for (const Seen& s : k.seen) shown = std::max(shown, s.hudCoins);
    ASSERT_GT(shown, start) << "no coin was picked up";

    std::string error;
    auto save = SqliteStore::Open(k.save, &error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->movedAsidePath(), "");
    EXPECT_TRUE(save->IntegrityOk());
    auto gold = save->Get("CurrentGold");
    ASSERT_TRUE(gold.has_value()) << "the coin was not saved";
    EXPECT_GE(gold->i, shown) << "the HUD showed " << shown;
}

TEST(SaveUnderKill, AKillInTheArenaLosesAtMostHalfASecondOfTheOdometer) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        // Somewhere between three and seven seconds in, wherever the writes
        // stand (the arena's start is slow: about a metre in the first two).
        const double at = 3.0 + static_cast<double>(rng() % 4000) / 1000.0;
        Killed k = PlayUntilKilled(dir, PrefsManager::ArenaMode, 0,
                                   [at](const std::vector<Seen>& seen) { return seen.back().t >= at; });
        ASSERT_FALSE(k.seen.empty());
        const Seen& last = k.seen.back();
        ASSERT_GT(last.distance, 1.0f) << "the car did not drive";
        float due = 0;  // the odometer half a second before the last frame seen
        for (const Seen& s : k.seen)
            if (s.t <= last.t - 0.5) due = s.distance;

        std::string error;
        auto save = SqliteStore::Open(k.save, &error);
        ASSERT_TRUE(save) << error;
        EXPECT_TRUE(save->IntegrityOk());
        auto odometer = save->Get("TotalDistance");
        ASSERT_TRUE(odometer.has_value());
        EXPECT_GE(odometer->f, due) << "more than half a second of driving lost";
        EXPECT_LE(odometer->f, last.distance + 1e-3f);
    }
}

}  // namespace
