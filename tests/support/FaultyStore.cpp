/*
 * Replays the same preference writes against a real SQLite file, moving a fault one write further
 * along each time. A clean pass counts the writes, and that count sets how many faulty passes
 * follow. Each pass starts from a deleted file and ends with the save reopened, tested for
 * integrity and handed to the caller's check.
 */
#include "tests/support/FaultyStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/support/Process.h"

void AtEveryWrite(const std::function<void()>& seed, const std::function<void()>& act,
                  const std::function<void(KeyValueStore& save, FaultyStore::Fault fault, int n)>& check) {
    TempDir dir;
    const std::string path = dir / "save.db";
    // Plays the act on a fresh save with `fault` at write `at` (none for 0);
    // returns the writes it made.
    auto play = [&](FaultyStore::Fault fault, int at) {
        std::filesystem::remove(path);
        // SQLite's side files go too: a killed pass can leave them behind, and they belong to the
        // deleted database.
        for (const char* c : {"-wal", "-shm"}) std::filesystem::remove(path + c);
        std::string error;
        auto disk = SqliteStore::Open(path, &error);
        EXPECT_TRUE(disk) << error;
        if (!disk) return 0;
        auto faulty = std::make_unique<FaultyStore>(std::move(disk));
        // Install takes the ownership, so this pointer is good only until the store is replaced
        // below.
        FaultyStore* store = faulty.get();
        Prefs::Install(std::move(faulty));
        seed();
        Prefs::Save();
        const int first = store->writes();
        // Write numbers restart after the seed. With 3 seed writes and `at` 2, the fault hits the
        // store's write 5; `at` 0 never matches, as n is already past `first`.
        store->plan = [&](int n) { return n - first == at ? fault : FaultyStore::Fault::None; };
        act();
        Prefs::Save();
        const int writes = store->writes() - first;
        Prefs::Install(nullptr);  // the file closes
        return writes;
    };
    auto run = [&](FaultyStore::Fault fault, int at) {
        std::string error;
        int writes = 0;
        if (fault == FaultyStore::Fault::Kill) {
            // A real kill: a child plays until the write, and dies there.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                LogCapture quiet;
                // Set in the child's copy of memory only, so the parent's later passes keep the
                // default.
                FaultyStore::killForReal = true;
                play(fault, at);
                _exit(3);  // the write never came: the act wrote less than in its clean run
            }
            int status = 0;
            EXPECT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        } else {
            writes = play(fault, at);
        }
        auto reopened = SqliteStore::Open(path, &error);
        EXPECT_TRUE(reopened) << error;
        if (reopened) {
            EXPECT_TRUE(reopened->IntegrityOk());
            check(*reopened, at == 0 ? FaultyStore::Fault::None : fault, at);
        }
        return writes;
    };
    const int writes = run(FaultyStore::Fault::None, 0);
    EXPECT_GT(writes, 0) << "the act wrote nothing";
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
        {
            SCOPED_TRACE("killed there");
            run(FaultyStore::Fault::Kill, n);
        }
        {
            SCOPED_TRACE("an I/O error there");
            run(FaultyStore::Fault::IoError, n);
        }
    }
}
