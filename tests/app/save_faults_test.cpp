// The save when the disk or another program will not let the game write:
// the game plays what was asked, tells the player once, and says at exit
// that progress was not saved.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/store/DataDirLock.h"
#include "tests/support/Process.h"

namespace {
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(SaveFaults, AnUnwritableSavePlaysWhatWasAskedAndSaysSo) {
    struct Case {
        const char* what;
        // Readies the data dir; returns what must stay alive during the run.
        std::function<std::shared_ptr<void>(const std::string& dir)> prepare;
    };
    const Case cases[] = {
        {"another program holds the save's write lock",
         [](const std::string& dir) -> std::shared_ptr<void> {
             EXPECT_EQ(Game({"prefs", "set", "CurrentGold", "500", "--data-dir", dir}).status, 0);
             sqlite3* db = nullptr;
             EXPECT_EQ(sqlite3_open((dir + "/save.db").c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
             return std::shared_ptr<void>(db, [](void* p) { sqlite3_close(static_cast<sqlite3*>(p)); });
         }},
        {"the save is a folder",
         [](const std::string& dir) -> std::shared_ptr<void> {
             std::filesystem::create_directories(dir + "/save.db/inside");
             return nullptr;
         }},
        {"the save is a link to another file",
         [](const std::string& dir) -> std::shared_ptr<void> {
             std::filesystem::create_symlink(dir + "/elsewhere.db", dir + "/save.db");
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir data;
        auto hold = c.prepare(data.path());
        auto r = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--seconds", "2", "--report",
                       "-", "--data-dir", data.path()});
        EXPECT_EQ(r.status, 1) << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["mode"], "CareerMode");
        EXPECT_EQ(report["level_path"], "Career/Level1");
        EXPECT_EQ(Count(r.err, "progress cannot be saved"), 1) << r.err;
        EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(data / "elsewhere.db")) << "written through the link";
    }
}

// The events log is not followed through a link either: what it points at stays as it was.
TEST(SaveFaults, TheEventsLogIsNotWrittenThroughALink) {
    DataDir data;
    ASSERT_EQ(Game({"prefs", "set", "policy", "1", "--data-dir", data.path()}).status, 0);  // events go out
    {
        std::ofstream victim(data / "victim.txt");
        victim << "mine\n";
    }
    std::filesystem::create_symlink(data / "victim.txt", data / "events.jsonl");
    auto r = Game(
        {"--headless", "--mode", "CareerMode", "--level", "0", "--seconds", "2", "--data-dir", data.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("events: cannot open"), std::string::npos) << r.err;
    std::ifstream victim(data / "victim.txt");
    std::string text((std::istreambuf_iterator<char>(victim)), {});
    EXPECT_EQ(text, "mine\n");
}

// One game at a time on a data directory: a second says so and exits 1; the
// prefs commands wait a moment for the lock, then say it is held.
TEST(SaveFaults, ASecondInstanceFindsTheDataDirectoryLocked) {
    DataDir data;
    ASSERT_EQ(Game({"prefs", "set", "CurrentGold", "100", "--data-dir", data.path()}).status, 0);
    std::string error;
    auto held = DataDirLock::Take(data.path(), DataDirLock::Mode::Exclusive, 0, &error);
    ASSERT_TRUE(held) << error;

    const std::vector<std::vector<std::string>> refused = {
        {"--headless", "--mode", "CareerMode", "--level", "0", "--seconds", "1", "--data-dir", data.path()},
        {"prefs", "set", "CurrentGold", "200", "--data-dir", data.path()},
        {"prefs", "get", "CurrentGold", "--data-dir", data.path()},
    };
    for (const auto& args : refused) {
        auto r = Game(args);
        EXPECT_EQ(r.status, 1) << args[0] << " " << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
        EXPECT_NE(r.err.find("in use by another instance of the game (process " + std::to_string(getpid())),
                  std::string::npos)
            << r.err;
    }

    // Freed while a prefs command waits: it goes ahead.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        held.reset();
    });
    auto set = Game({"prefs", "set", "CurrentGold", "300", "--data-dir", data.path()});
    release.join();
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(Game({"prefs", "get", "CurrentGold", "--data-dir", data.path()}).out, "300\n");
}
