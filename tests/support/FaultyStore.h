#pragma once
// A store in front of another that fails on cue: each write (a set, a delete
// or one group of them) is numbered from 1, and a write can be refused as a
// disk refuses it, or be the moment the process dies: a SIGKILL, or (for a
// test that stays in one process) nothing reaching the store behind it after.
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

class FaultyStore : public KeyValueStore {
public:
    enum class Fault { None, IoError, Kill };

    explicit FaultyStore(std::unique_ptr<KeyValueStore> behind)
        : owned_(std::move(behind)), behind_(*owned_) {}

    KeyValueStore& behind() { return behind_; }
    // Asked before write n; the default lets every write through.
    std::function<Fault(int n)> plan = [](int) { return Fault::None; };
    // A kill is the process's own SIGKILL (in a child made for it), not a
    // store that stops passing writes on.
    static inline bool killForReal = false;
    // Writes asked for so far, and whether the process is "dead".
    int writes() const { return writes_; }
    bool killed() const { return killed_; }

    std::optional<StoreValue> Get(std::string_view key) const override { return behind_.Get(key); }
    bool Set(std::string_view key, const StoreValue& value) override {
        return Write([&] { return behind_.Set(key, value); });
    }
    bool SetMany(const std::vector<std::pair<std::string, StoreValue>>& values) override {
        return Write([&] { return behind_.SetMany(values); });
    }
    bool Apply(const std::vector<StoreChange>& changes) override {
        return Write([&] { return behind_.Apply(changes); });
    }
    bool Delete(std::string_view key) override {
        return Write([&] { return behind_.Delete(key); });
    }
    bool DeleteAll() override {
        return Write([&] { return behind_.DeleteAll(); });
    }
    bool Flush() override {
        ++flushCount_;
        return killed_ || behind_.Flush();
    }
    std::vector<std::pair<std::string, StoreValue>> All() const override { return behind_.All(); }

private:
    template <class F>
    bool Write(F&& write) {
        ++writes_;
        if (!killed_) {
            switch (plan(writes_)) {
                case Fault::None:
                    return write();
                case Fault::IoError:
                    lastError_ = "disk I/O error (injected at write " + std::to_string(writes_) + ")";
                    return false;
                case Fault::Kill:
                    if (killForReal) ::kill(::getpid(), SIGKILL);
                    killed_ = true;
                    break;
            }
        }
        // The process is gone: the game no longer runs, so what it believes
        // does not matter; the store behind holds what was written before.
        return true;
    }

    std::unique_ptr<KeyValueStore> owned_;
    KeyValueStore& behind_;
    int writes_ = 0;
    bool killed_ = false;
};

// Plays `act` on a fresh save file once without faults, to count its writes,
// then once for each of them with a kill there (a child process killed by
// SIGKILL just before that write) and once with an I/O error there. `seed` sets the starting values (through
// Prefs, fault-free). After each run the save is closed and reopened from the file, and `check` judges it:
// `fault` is None for the clean run, `n` the write that failed.
void AtEveryWrite(const std::function<void()>& seed, const std::function<void()>& act,
                  const std::function<void(KeyValueStore& save, FaultyStore::Fault fault, int n)>& check);
