// Store writes: a set (committed, process-crash safe), a set followed by a
// flush (machine-crash safe), and the in-memory store as the floor.
// DW_BENCH_DIR picks the folder (default $TMPDIR or /tmp), so the figure can
// be taken on the filesystem a player's save lives on.
// Rates are per wall second: the cost is mostly waiting on the disk.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"

namespace {

// Matches the filesystem's magic number from statfs. The cast to unsigned long lets a value with
// its top bit set, such as 0x9123683E, compare equal even where f_type is a signed 32-bit field.
std::string FilesystemName(const std::string& dir) {
    struct statfs s {};
    if (statfs(dir.c_str(), &s) != 0) return "unknown";
    switch (static_cast<unsigned long>(s.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x794C7630:
            return "overlay";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        case 0x2FC12FC1:
            return "zfs";
        case 0xF2F52010:
            return "f2fs";
        case 0x6969:
            return "nfs";
        case 0x65735546:
            return "fuse";
    }
    // A type outside the table is reported as its raw hex number; "0x", sixteen digits and the
    // terminator take 19 of the 32 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%lx", static_cast<unsigned long>(s.f_type));
    return buf;
}

// Owns a uniquely named folder for one benchmark run. An empty path() means it could not be
// created, so callers test that first. They declare it before the store, so the store is destroyed
// before the folder is removed.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("DW_BENCH_DIR");
        if (!base) base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base ? base : "/tmp") + "/dw-bench-store-XXXXXX";
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable copy with its own
        // terminator.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        // With an error_code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The game writes a few dozen distinct keys over and over.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i) keys.push_back("Level" + std::to_string(i) + "Stars");
    return keys;
}

// Shared body of the two SQLite write benchmarks; opening the store and building the keys stay
// outside the timed loop.
void RunSets(benchmark::State& state, bool flush) {
    TempDir dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary folder");
    auto store = SqliteStore::Open(dir.path() + "/prefs.db");
    if (!store) return state.SkipWithError("store did not open");
    auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        // Keys repeat every 64 writes while the value keeps rising: i = 64 writes 64 to
        // Level0Stars, which held 0. After the first round each set therefore changes an existing
        // key.
        bool ok = store->Set(keys[static_cast<size_t>(i) % keys.size()], StoreValue::Int(i));
        // Flush stands left of && so that it runs even when the set failed.
        if (flush) ok = store->Flush() && ok;
        if (!ok) return state.SkipWithError("write failed");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(FilesystemName(dir.path()));
}

void BM_StoreSet(benchmark::State& state) { RunSets(state, false); }
void BM_StoreSetAndFlush(benchmark::State& state) { RunSets(state, true); }

void BM_StoreGet(benchmark::State& state) {
    TempDir dir;
    if (dir.path().empty()) return state.SkipWithError("no temporary folder");
    auto store = SqliteStore::Open(dir.path() + "/prefs.db");
    if (!store) return state.SkipWithError("store did not open");
    auto keys = Keys();
    // Fills every key before timing, so the reads look up keys that have been set.
    for (size_t k = 0; k < keys.size(); ++k) store->Set(keys[k], StoreValue::Int(static_cast<int>(k)));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->Get(keys[i++ % keys.size()]));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(FilesystemName(dir.path()));
}

void BM_MemoryStoreSet(benchmark::State& state) {
    MemoryStore store;
    auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Set(keys[static_cast<size_t>(i) % keys.size()], StoreValue::Int(i)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("memory");
}

// UseRealTime also makes wall time, not CPU time, decide how many iterations fill MinTime.
BENCHMARK(BM_StoreSet)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_StoreSetAndFlush)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_StoreGet)->MinTime(0.3)->UseRealTime();
BENCHMARK(BM_MemoryStoreSet)->MinTime(0.3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
