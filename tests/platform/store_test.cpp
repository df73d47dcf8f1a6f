/*
 * Checks that saved values keep their exact type and bits across a reopen, a killed process and an
 * unreadable file, first against SqliteStore directly and then through the static Prefs facade.
 * StoreTest cases work on a real file in a temporary folder, and closing one store and opening
 * another on the same path stands for restarting the game. EngineTest cases use an in-memory store
 * instead and look at when Prefs writes, by comparing what Prefs reads back with what the store
 * behind it holds. Prefs keeps one installed store as shared state, so tests that need another one
 * install it first.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/support/FaultyStore.h"
#include "tests/support/TestContext.h"

namespace fs = std::filesystem;

namespace {

// A missing file also reads as an empty string, because the stream fails to open and the iterator
// is at its end from the start. Callers that must tell the two apart check fs::exists first.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates, so bytes of an earlier, longer file at the path don't linger. It creates no folders
// and reports no failure, so the parent folder has to exist already.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same n and seed give the same bytes each time, so a test can build the expected contents
// again from the seed instead of keeping a copy.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Floats compare by bits, so -0 and NaN count as kept only when kept.
bool SameValue(const StoreValue& a, const StoreValue& b) {
    // The type counts as part of the value: an int 0 and a float 0 are different, even though they
    // compare equal as numbers.
    if (a.type != b.type) return false;
    if (a.type != StoreType::Float) return a == b;
    // NaN never equals itself, so it gets its own branch. Two NaNs match whatever their payload
    // bits are; a NaN against a number does not.
    if (std::isnan(a.f) || std::isnan(b.f)) return std::isnan(a.f) && std::isnan(b.f);
    // Comparing with == would take 0.0f and -0.0f as the same. Their sign bits differ, so memcmp
    // tells them apart.
    return std::memcmp(&a.f, &b.f, sizeof(float)) == 0;
}

std::string Show(const StoreValue& v) {
    // Indexed by the numeric value of StoreType, so the order here must follow that enum, and a
    // type added there needs a name here.
    static const char* kNames[] = {"int", "float", "string"};
    return std::string(kNames[static_cast<int>(v.type)]) + " " + v.ToText();
}

// A fresh folder under /tmp per test, the save file one level down so Open
// must create its folder.
class StoreTest : public EngineTest {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/dw-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        path_ = dir_ + "/save/prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }

    // Each call opens the same path_, so a second call sees what the first store left on disk. The
    // check is EXPECT because the fatal ASSERT macros only work in functions returning void;
    // callers therefore assert the pointer themselves before using it.
    std::unique_ptr<SqliteStore> OpenStore() {
        std::string error;
        auto store = SqliteStore::Open(path_, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Files in the save folder whose names hold ".corrupt-".
    std::vector<std::string> MovedFiles() const {
        std::vector<std::string> out;
        std::error_code ec;
        // With the error_code form, a folder that doesn't exist gives an empty list instead of an
        // exception.
        for (auto& e : fs::directory_iterator(fs::path(path_).parent_path(), ec))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                out.push_back(e.path().string());
        return out;
    }

    std::string dir_;
    std::string path_;
};

// ---- values and keys -------------------------------------------------------

TEST_F(StoreTest, ValuesRoundTripAcrossReopen) {
    const float inf = std::numeric_limits<float>::infinity();
    // The values sit at the edges where a conversion would show: a whole float that could come
    // back as an int, a numeric string that could turn into a number, a denormal that could be
    // rounded to zero. Strings and keys holding a NUL are given with explicit lengths (3 and 7),
    // since construction from a plain literal would stop at the NUL.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"int zero", StoreValue::Int(0)},
        {"int negative", StoreValue::Int(-1)},
        {"int max", StoreValue::Int(std::numeric_limits<int>::max())},
        {"int min", StoreValue::Int(std::numeric_limits<int>::min())},
        {"float tenth", StoreValue::Float(0.1f)},
        {"float third", StoreValue::Float(1.0f / 3.0f)},
        {"float negative zero", StoreValue::Float(-0.0f)},
        {"float denormal", StoreValue::Float(std::numeric_limits<float>::denorm_min())},
        {"float max", StoreValue::Float(std::numeric_limits<float>::max())},
        {"float lowest", StoreValue::Float(std::numeric_limits<float>::lowest())},
        {"float infinity", StoreValue::Float(-inf)},
        {"float nan", StoreValue::Float(std::numeric_limits<float>::quiet_NaN())},
        {"float whole", StoreValue::Float(16777216.0f)},
        {"string empty", StoreValue::String("")},
        {"string utf8", StoreValue::String("Ünïcødé \xF0\x9F\x9A\x97")},
        {"string with nul", StoreValue::String(std::string("a\0b", 3))},
        {"string sql", StoreValue::String("'); DROP TABLE prefs; --")},
        {"string long", StoreValue::String(std::string(200000, 'x'))},
        {"string numeric", StoreValue::String("42")},
        {"", StoreValue::Int(7)},
        {"key 'quoted' \"twice\"", StoreValue::Int(8)},
        {std::string("key\0nul", 7), StoreValue::Int(9)},
    };
    {
        // The inner scope closes this store before the next one opens, so the values checked below
        // have come from the file and not from the first store's memory.
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (auto& [key, value] : cases) ASSERT_TRUE(store->Set(key, value)) << key;
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    // A matching count shows that no two keys were merged into one and that nothing extra was
    // stored.
    EXPECT_EQ(store->All().size(), cases.size());
    for (auto& [key, value] : cases) {
        auto got = store->Get(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_TRUE(SameValue(*got, value)) << key << ": wrote " << Show(value) << ", read " << Show(*got);
    }
}

// The same operations on both stores must leave the same sorted contents.
TEST_F(StoreTest, AgreesWithMemoryStore) {
    // Picked so that different sort rules disagree. Byte order puts "Level10" before "Level2" and
    // "B" before "a", while a numeric or case-blind order would not; the accented keys and "\x7f"
    // would show up a signed comparison of bytes.
    const std::vector<std::string> keys = {"a",     "B",    "b", "ab", "a b", "Level10", "Level2", "Ärger",
                                           "zebra", "\x7f", "é", "",   "~",   "car.3",   "car_3"};
    // A constant seed makes the 2000 steps the same on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    MemoryStore memory;
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (int step = 0; step < 2000; ++step) {
        const std::string& key = keys[rng() % keys.size()];
        // Out of 100, 0 to 59 sets, 60 to 97 deletes one key, and 98 or 99 deletes everything,
        // which comes to about 40 wipes in 2000 steps. With only 15 keys, most sets land on a key
        // used before, often with another type.
        unsigned op = rng() % 100;
        if (op < 60) {
            StoreValue v;
            switch (rng() % 3) {
                case 0:
                    v = StoreValue::Int(static_cast<int>(rng()));
                    break;
                case 1:
                    // Dividing by 7 gives values that mostly have no short decimal form, so
                    // storing them as rounded text would be noticed.
                    v = StoreValue::Float(static_cast<float>(rng()) / 7.0f);
                    break;
                default:
                    v = StoreValue::String(std::to_string(rng()));
                    break;
            }
            memory.Set(key, v);
            ASSERT_TRUE(store->Set(key, v));
        } else if (op < 98) {
            memory.Delete(key);
            ASSERT_TRUE(store->Delete(key));
        } else {
            memory.DeleteAll();
            ASSERT_TRUE(store->DeleteAll());
        }
    }
    // Compares position by position, so a wrong order fails as surely as a wrong value. The ASSERT
    // on the size leaves only this lambda, but it does so before the loop could index past the end
    // of got.
    auto check = [&](const SqliteStore& s) {
        auto want = memory.All();
        auto got = s.All();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].first, want[i].first) << "at " << i;
            EXPECT_TRUE(SameValue(got[i].second, want[i].second)) << want[i].first;
        }
    };
    check(*store);
    // Closes the first connection before the next opens; a plain assignment would open the second
    // store while the first still had the file.
    store.reset();
    store = OpenStore();
    ASSERT_TRUE(store);
    check(*store);
}

TEST_F(StoreTest, DeleteAndDeleteAllLastAcrossReopen) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (const char* k : {"gold", "gems", "car"}) ASSERT_TRUE(store->Set(k, StoreValue::Int(5)));
        EXPECT_TRUE(store->Delete("gems"));
        EXPECT_TRUE(store->Delete("never set"));  // not an error
        EXPECT_FALSE(store->Get("gems"));
    }
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        auto all = store->All();
        ASSERT_EQ(all.size(), 2u);
        // Set as gold, gems, car, yet car is listed first: All() gives keys in sorted order, not
        // in order of insertion.
        EXPECT_EQ(all[0].first, "car");
        EXPECT_EQ(all[1].first, "gold");
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_TRUE(store->All().empty());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->All().empty());
}

// Flushes are counted by the store object and start from 0 in each new one. The two direct calls
// and the one through Prefs::Save make 3, while the ten sets add none.
TEST_F(StoreTest, FlushIsCountedAndSetsDoNotFlush) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->flushCount(), 0);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(store->Set("k" + std::to_string(i), StoreValue::Int(i)));
    EXPECT_EQ(store->flushCount(), 0);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->flushCount(), 2);
    // Ownership passes to Prefs here and the local pointer becomes null, so the count has to be
    // read through Prefs::Current() from now on.
    Prefs::Install(std::move(store));
    Prefs::Save();
    EXPECT_EQ(Prefs::Current().flushCount(), 3);
    // Takes the store out of Prefs, so its connection is closed before the same file is opened
    // again.
    Prefs::Install(nullptr);
    store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->flushCount(), 0);
    EXPECT_EQ(store->All().size(), 10u);
}

// ---- through the Prefs facade ----------------------------------------------

TEST_F(StoreTest, PrefsTellsMissingKeyFromStoredZero) {
    Prefs::Install(OpenStore());
    Prefs::SetInt("zero", 0);
    Prefs::SetFloat("fzero", 0);
    Prefs::SetString("empty", "");
    // The argument is evaluated first, so the second store opens the file while the first still
    // has it open. That works because plain sets are written at once and nothing is left waiting.
    Prefs::Install(OpenStore());  // reopen: the first store closes here

    for (const char* k : {"zero", "fzero", "empty"}) EXPECT_TRUE(Prefs::HasKey(k)) << k;
    EXPECT_FALSE(Prefs::HasKey("missing"));
    // The default passed in differs from the stored zero, so a getter that treated zero or an
    // empty string as missing would return 7 or "x" and fail.
    EXPECT_EQ(Prefs::GetInt("zero", 7), 0);
    EXPECT_EQ(Prefs::GetFloat("fzero", 7), 0.0f);
    EXPECT_EQ(Prefs::GetString("empty", "x"), "");
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);

    Prefs::DeleteKey("zero");
    EXPECT_FALSE(Prefs::HasKey("zero"));
    EXPECT_EQ(Prefs::GetInt("zero", 7), 7);
}

TEST_F(StoreTest, PrefsReadOfAnotherTypeGivesDefault) {
    Prefs::Install(OpenStore());
    Prefs::SetInt("int", 3);
    Prefs::SetFloat("float", 2.5f);
    Prefs::SetString("string", "4");
    Prefs::SetString("changed", "was a string");
    Prefs::SetInt("changed", 9);  // a set replaces the type too
    Prefs::Install(OpenStore());

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // The values -1 and "default" are the fallbacks passed to the getters, so each row expects a
    // real value only in the column of its stored type. Nothing is converted: the int 3 does not
    // read as 3.0f, and the string "4" does not read as 4.
    const Case cases[] = {
        {"int", 3, -1, "default"},     {"float", -1, 2.5f, "default"}, {"string", -1, -1, "4"},
        {"changed", 9, -1, "default"}, {"missing", -1, -1, "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Prefs::GetFloat(c.key, -1), c.asFloat) << c.key;
        EXPECT_EQ(Prefs::GetString(c.key, "default"), c.asString) << c.key;
    }
}

// ---- values that may wait --------------------------------------------------

// The odometer's kind of value: read back at once, written a moment later and
// together, never lost to a later write of the same key, and always written
// before the store changes hands, the scene changes or the game saves.
TEST_F(EngineTest, SoonValuesWaitAMomentThenGoTogether) {
    // This reference looks at the store without going through Prefs, so looking doesn't disturb
    // what waits. Prefs::Current() would not do here, since asking for the store that way writes
    // the waiting values first.
    MemoryStore& store = ctx.store();
    Prefs::SetFloat("odometer", 1, Prefs::Write::Soon);
    EXPECT_EQ(Prefs::GetFloat("odometer"), 1.0f);
    EXPECT_TRUE(Prefs::HasKey("odometer"));
    EXPECT_FALSE(store.Get("odometer").has_value());

    // Two seconds of a value changing every frame: a write every 0.4 s at most.
    const long long before = Prefs::writeStats().total;
    // 120 frames at 60 a second make the two seconds. Two keys change in each frame, so writing
    // them separately would double the count checked below.
    for (int frame = 0; frame < 120; ++frame) {
        Prefs::SetFloat("odometer", static_cast<float>(frame), Prefs::Write::Soon);
        Prefs::SetFloat("trip", static_cast<float>(frame) * 2, Prefs::Write::Soon);
        ctx.Frames(1);
    }
    const long long writes = Prefs::writeStats().total - before;
    // Two seconds at one write per 0.4 s give 5, with one more or less allowed for where the first
    // wait began.
    EXPECT_GE(writes, 4);
    EXPECT_LE(writes, 6);
    // Writes 0.4 s apart fit at most three into one second, at 0, 0.4 and 0.8.
    EXPECT_LE(Prefs::writeStats().maxPerSecond, 3);
    ASSERT_TRUE(store.Get("trip").has_value()) << "both went together";
    // The last value set is 119. A wait of 0.4 s is 24 frames, and one more is allowed, so the
    // stored value must be at least 94.
    EXPECT_GE(store.Get("odometer")->f, 119.0f - 0.4f * 60 - 1) << "no more than the last moment waits";

    // A value set now goes at once, and wins over the same key waiting.
    Prefs::SetFloat("odometer", 500, Prefs::Write::Soon);
    Prefs::SetFloat("odometer", 7);
    EXPECT_EQ(store.Get("odometer")->f, 7.0f);
    // Lets more than the 0.4 s wait go by. If the waiting 500 had not been dropped by the plain
    // set, it would have overwritten the 7 by now.
    ctx.Seconds(1);
    EXPECT_EQ(store.Get("odometer")->f, 7.0f);

    struct Case {
        const char* what;
        std::function<void()> write;
    };
    SceneManager::Register("Next", -1, [] {});
    const Case cases[] = {
        {"a save", [] { Prefs::Save(); }},
        {"a scene change",
         [&] {
             // The load is only requested here; the frames that follow let the scene change take
             // place before the value is checked.
             SceneManager::LoadSceneAsync("Next");
             ctx.Frames(2);
         }},
        {"someone reading the store itself", [] { Prefs::Current().Get("odometer"); }},
    };
    float odo = 1000;
    for (const Case& c : cases) {
        // The value goes up for each case (1001, 1002, 1003), so one left in the store by the case
        // before cannot pass for this one's.
        Prefs::SetFloat("odometer", ++odo, Prefs::Write::Soon);
        c.write();
        ASSERT_TRUE(store.Get("odometer").has_value()) << c.what;
        EXPECT_EQ(store.Get("odometer")->f, odo) << c.what;
    }
}

// What reaches the disk: nothing for a value already saved as it is, one
// write for sets made together, and the last of several sets of one key.
TEST_F(EngineTest, WritesAreCountedAndSkippedWhenNothingChanges) {
    MemoryStore& store = ctx.store();
    auto writes = [] { return Prefs::writeStats().total; };
    // Later counts are taken relative to this, so writes made earlier don't matter.
    const long long start = writes();
    Prefs::SetInt("gold", 100);
    Prefs::SetInt("gold", 100);
    EXPECT_EQ(writes() - start, 1) << "the same value again writes nothing";
    Prefs::SetFloat("volume", 0.0f);
    Prefs::SetFloat("volume", -0.0f);
    // One write for gold and one for each of the two volumes. Since 0.0f == -0.0f is true in C++,
    // the check for an unchanged value can't rest on == for floats.
    EXPECT_EQ(writes() - start, 3) << "-0 is not 0 for the save";
    {
        // Sets made while this object lives are held back and go out as one write when it is
        // destroyed, so the braces decide when the write happens.
        Prefs::Together oneWrite;
        Prefs::SetString("mode", "career");
        Prefs::SetInt("level", 4);
        Prefs::SetInt("gold", 150);
        // 100 equals the saved value, but 150 is already waiting for the same key. Skipping this
        // set as unchanged would leave 150 to be written.
        Prefs::SetInt("gold", 100);  // back to what is saved: the last set still wins
        EXPECT_EQ(Prefs::GetInt("level"), 4) << "read back before it is written";
        EXPECT_FALSE(store.Get("level").has_value());
    }
    EXPECT_EQ(writes() - start, 4);
    EXPECT_EQ(store.Get("mode")->s, "career");
    EXPECT_EQ(store.Get("gold")->i, 100);
}

// ---- writes the store refuses ---------------------------------------------

// A refused write reads back as set, waits with what follows it, is told
// once, and goes in at the next flush; whatever shape it had, it lands whole.
TEST_F(EngineTest, ARefusedWriteIsKeptAndTriedAgainAtTheNextFlush) {
    struct Case {
        const char* what;
        const char* key;  // written by `write`
        std::function<void()> write;
        std::function<void()> flush;
    };
    SceneManager::Register("Next", -1, [] {});
    const Case cases[] = {
        {"a set, then a save", "gold", [] { Prefs::SetInt("gold", 100); }, [] { Prefs::Save(); }},
        {"sets made together, then a scene change", "gems",
         [] {
             // Both sets are refused as one write, so neither key may turn up alone in the store
             // behind.
             Prefs::Together oneWrite;
             Prefs::SetInt("gold", 100);
             Prefs::SetInt("gems", 3);
         },
         [&] {
             SceneManager::LoadSceneAsync("Next");
             ctx.Frames(2);
         }},
        {"a value set soon, then a second of frames", "odometer",
         [] { Prefs::SetFloat("odometer", 12.5f, Prefs::Write::Soon); }, [&] { ctx.Seconds(1.2f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto faulty = std::make_unique<FaultyStore>(std::make_unique<MemoryStore>());
        // Taken before ownership moves to Prefs. The pointer stays good while this store is the
        // installed one, that is, until the next round installs its own.
        FaultyStore* store = faulty.get();
        // The store behind the faulty one shows what really landed, whereas Prefs also answers
        // with values that are still waiting.
        KeyValueStore& disk = store->behind();
        bool refuse = true;
        // Captures refuse by reference, so clearing the flag further down lets writes through
        // without installing another store.
        store->plan = [&](int) { return refuse ? FaultyStore::Fault::IoError : FaultyStore::Fault::None; };
        Prefs::Install(std::move(faulty));
        // The message is counted per case, so lines from the case before must go first.
        ctx.log().Clear();

        c.write();
        Prefs::Commit();                     // a soon value is written now, and refused like any other
        Prefs::SetString("mode", "career");  // waits behind the refused write
        EXPECT_EQ(Prefs::GetString("mode"), "career");
        EXPECT_GT(Prefs::unsavedChanges(), 0);
        EXPECT_NE(Prefs::saveProblem().find("disk I/O error"), std::string::npos) << Prefs::saveProblem();
        c.flush();  // still refused: nothing lost, nothing half written
        EXPECT_TRUE(disk.All().empty());
        // By now the write has been refused more than once, by the commit and by the flush at
        // least, yet the player is told a single time.
        EXPECT_EQ(ctx.log().Count("progress cannot be saved"), 1);
        EXPECT_EQ(Prefs::GetString("mode"), "career");

        refuse = false;
        // Counted from here so that only the flush after the store recovers is measured. In the
        // case with gold and gems, that one write carries three keys, with mode among them.
        const int before = store->writes();
        c.flush();
        EXPECT_EQ(store->writes() - before, 1) << "what waited goes as one write";
        EXPECT_EQ(Prefs::unsavedChanges(), 0);
        EXPECT_EQ(Prefs::saveProblem(), "");
        ASSERT_TRUE(disk.Get("mode").has_value());
        EXPECT_EQ(disk.Get("mode")->s, "career");
        EXPECT_TRUE(disk.Get(c.key).has_value());
        EXPECT_EQ(ctx.log().Count("progress cannot be saved"), 1) << "told once";
    }
}

// A store that is not a save file counts every write as unsaved and says why.
TEST_F(EngineTest, AStoreThatIsNotTheSaveCountsItsWritesAsUnsaved) {
    const std::string why = "the save file cannot be opened";
    Prefs::NotSaving(why);
    // Being on a store that is not the save is no loss in itself; the count goes up only when
    // something is set.
    EXPECT_EQ(Prefs::unsavedChanges(), 0);
    Prefs::SetInt("gold", 5);
    EXPECT_EQ(Prefs::GetInt("gold"), 5);
    EXPECT_EQ(Prefs::unsavedChanges(), 1);
    EXPECT_EQ(Prefs::saveProblem(), "the save file cannot be opened");
    EXPECT_EQ(ctx.log().Count("progress cannot be saved"), 1);
}

// Covers both kinds of set: gold is written at once, while odometer is still waiting when the
// store is replaced. It must land in the file being closed and must not follow Prefs into the new
// store.
TEST_F(StoreTest, WhatWaitsGoesIntoTheStoreItWasSetInAndOnlyThere) {
    {
        Prefs::Install(OpenStore());
        Prefs::SetInt("gold", 300);
        Prefs::SetFloat("odometer", 42.5f, Prefs::Write::Soon);
        Prefs::Install(nullptr);  // the save closes: what waited goes in first
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("gold")->i, 300);
    ASSERT_TRUE(store->Get("odometer").has_value());
    EXPECT_EQ(store->Get("odometer")->f, 42.5f);
    EXPECT_FALSE(Prefs::HasKey("odometer")) << "the fresh store has none of it";
}

TEST_F(StoreTest, ManyValuesGoInOneWriteAndLastAcrossReopen) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // One key exists beforehand with another type, so the batch has to replace as well as
        // insert. The total stays 50 and not 51.
        store->Set("k3", StoreValue::String("old"));
        std::vector<std::pair<std::string, StoreValue>> values;
        for (int i = 0; i < 50; ++i) values.emplace_back("k" + std::to_string(i), StoreValue::Int(i));
        ASSERT_TRUE(store->SetMany(values));
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->All().size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(SameValue(*store->Get("k" + std::to_string(i)), StoreValue::Int(i)));
}

// ---- crash of the process --------------------------------------------------

// The child: sets in a tight loop, acknowledging each i only after both sets
// returned. Only the store and _exit here; nothing of gtest.
[[noreturn]] void RunWriter(const std::string& path, int base, int ackFd) {
    // The child opens its own connection after the fork, because an SQLite connection must not be
    // carried over from the parent. The parent's store from the round before has already gone out
    // of scope by then.
    auto store = SqliteStore::Open(path);
    // Exit codes 3, 4 and 5 stand for a failed open, set and acknowledgement, and the parent
    // prints the code if the child ends by itself. _exit skips the exit handlers and buffered
    // output inherited from the parent.
    if (!store) _exit(3);
    for (std::int32_t i = 0;; ++i) {
        int n = base + i;
        if (!store->Set("k" + std::to_string(n), StoreValue::Int(n))) _exit(4);
        if (!store->Set("last", StoreValue::Int(n))) _exit(4);
        // What is in the pipe outlives the child, so the parent can read it after the kill. Nobody
        // reads before that, so a full pipe would block the child here; then both sets are done
        // but not acknowledged, which the check on "last" allows for.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(5);
    }
}

// SIGKILL gives the process no chance to tidy up, but the kernel keeps what was already written to
// the file. So this covers a crash of the game, not a loss of power.
TEST_F(StoreTest, AcknowledgedSetsSurviveSigkill) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kRounds = 30;
    // Keeps keys of different rounds apart, provided a round makes fewer than a million sets. The
    // highest number, just under 30 million, still fits an int.
    constexpr int kRoundStride = 1000000;
    std::vector<int> acked;  // per round: sets 0..acked-1 were acknowledged

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(path_, round * kRoundStride, fds[1]);
        }
        // The parent must let go of its write end, or the read loop below would never see the end
        // of the pipe and would hang.
        close(fds[1]);
        // Some rounds die while the child is still opening the file.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it holds no lock and adds no more
        // acknowledgements when the file is opened.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::vector<std::int32_t> acks;
        std::int32_t ack;
        while (read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack)) acks.push_back(ack);
        close(fds[0]);
        // Ending by a signal is the expected way out. A normal exit means the child ran into an
        // error first.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        for (size_t i = 0; i < acks.size(); ++i) ASSERT_EQ(acks[i], static_cast<std::int32_t>(i));
        acked.push_back(static_cast<int>(acks.size()));

        auto store = OpenStore();
        ASSERT_TRUE(store);
        // The killed writer may leave a write-ahead log beside the file. Opening has to recover
        // from it and not mistake the file for a damaged one.
        EXPECT_EQ(store->movedAsidePath(), "") << "a killed writer left a file that was moved aside";
        ASSERT_TRUE(store->IntegrityOk());

        std::map<std::string, StoreValue> all;
        for (auto& [k, v] : store->All()) all.emplace(k, v);
        // Goes back over all rounds so far, because a later crash or recovery could also lose what
        // an earlier round had saved.
        for (int r = 0; r <= round; ++r) {
            for (int i = 0; i < acked[static_cast<size_t>(r)]; ++i) {
                // For round 2 and i = 5 this is 2000005, stored under "k2000005" with that same
                // number as its value.
                int n = r * kRoundStride + i;
                auto it = all.find("k" + std::to_string(n));
                ASSERT_TRUE(it != all.end()) << "acknowledged k" << n << " is gone";
                ASSERT_TRUE(SameValue(it->second, StoreValue::Int(n))) << "k" << n;
            }
        }
        // Unacknowledged sets may or may not have landed, but never wrongly.
        for (auto& [k, v] : all) {
            if (k == "last") continue;
            // The number after the k is the value the key must hold, so even a set that was never
            // acknowledged can be checked.
            ASSERT_TRUE(SameValue(v, StoreValue::Int(std::atoi(k.c_str() + 1)))) << k << " = " << v.ToText();
        }
        if (!acks.empty()) {
            int lastAcked = round * kRoundStride + acks.back();
            ASSERT_TRUE(all.count("last"));
            int last = all.at("last").i;
            // A kill after the second set but before its acknowledgement leaves "last" one ahead.
            // With 0 to 4 acknowledged in round 2, it is 2000004 or 2000005. A kill between the
            // two sets leaves it at 2000004.
            EXPECT_TRUE(last == lastAcked || last == lastAcked + 1)
                << "last " << last << ", acked " << lastAcked;
        }
    }
    int total = 0;
    for (int n : acked) total += n;
    // If each child died before its first acknowledgement, the loops above would have checked
    // nothing and passed.
    EXPECT_GT(total, 0) << "no writer got as far as one set";
}

// ---- files that cannot be read ---------------------------------------------

using Maker = std::function<void(const std::string& path)>;

// A failed ASSERT only returns from this function, so whoever calls it has to look at
// HasFatalFailure before going on.
void MakeSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// One way to put an unusable file at a given path, whose folder must already exist. The name
// labels failures.
struct BadFileCase {
    const char* name;
    Maker make;
};

const BadFileCase kBadFiles[] = {
    {"garbage", [](const std::string& p) { WriteBytes(p, RandomBytes(10000, 1)); }},
    {"garbage with stale wal",
     [](const std::string& p) {
         WriteBytes(p, RandomBytes(5000, 2));
         WriteBytes(p + "-wal", RandomBytes(3000, 3));
     }},
    {"text", [](const std::string& p) { WriteBytes(p, "gold=100\ngems=5\n"); }},
    {"truncated database",
     [](const std::string& p) {
         {
             auto store = SqliteStore::Open(p);
             ASSERT_TRUE(store);
             for (int i = 0; i < 500; ++i)
                 ASSERT_TRUE(
                     store->Set("key" + std::to_string(i), StoreValue::String(std::string(200, 'v'))));
         }
         // SQLite folds the log into the main file and deletes it when the last connection closes,
         // which the scope above made happen. With a log still there, cutting the main file would
         // not lose half the data.
         ASSERT_FALSE(fs::exists(p + "-wal"));  // all of it is in the main file
         // The first half still starts with a valid SQLite header, so looking at the header alone
         // would not reveal the damage.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"database of something else",
     [](const std::string& p) { MakeSqlite(p, "CREATE TABLE scores(name, points)"); }},
    {"prefs table of another shape",
     [](const std::string& p) { MakeSqlite(p, "CREATE TABLE prefs(key TEXT, value TEXT)"); }},
};

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    for (const BadFileCase& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Empties the folder for each case, or moved files and companions of the case before would
        // mix with this one's.
        fs::remove_all(fs::path(path_).parent_path(), ec);
        fs::create_directories(fs::path(path_).parent_path());
        c.make(path_);
        // An ASSERT that fails inside make leaves only that function, so the test has to stop here
        // by itself.
        if (HasFatalFailure()) return;
        std::map<std::string, std::string> before;  // companion suffix -> bytes
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(path_ + suffix)) before[suffix] = ReadBytes(path_ + suffix);

        // Starts after make, since one maker opens a store of its own and only the log of the open
        // below is to be counted.
        LogCapture log;
        auto store = OpenStore();
        ASSERT_TRUE(store);
        const std::string moved = store->movedAsidePath();
        ASSERT_NE(moved, "");
        EXPECT_TRUE(store->All().empty());
        // The truncated database held this key, so finding it would mean that old contents leaked
        // into the new store.
        EXPECT_FALSE(store->Get("key0"));
        EXPECT_TRUE(store->IntegrityOk());
        // Companions must move along under the same new name plus their suffix. A log left behind
        // would sit next to the fresh file as if it belonged to it.
        for (auto& [suffix, bytes] : before) {
            ASSERT_TRUE(fs::exists(moved + suffix)) << moved + suffix;
            // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw
            // bytes.
            EXPECT_TRUE(ReadBytes(moved + suffix) == bytes) << "bytes of " << moved + suffix << " changed";
        }

        int errors = 0;
        for (const LogLine& line : log.lines()) {
            if (line.level != LogLevel::Error) continue;
            ++errors;
            // The space after the path matters: without it, a longer name that merely begins with
            // path_ would pass as the original.
            EXPECT_NE(line.text.find(path_ + " "), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(moved), std::string::npos) << line.text;
        }
        EXPECT_EQ(errors, 1);

        // The fresh file is a working save that is not moved again.
        ASSERT_TRUE(store->Set("gold", StoreValue::Int(10)));
        store.reset();
        store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->movedAsidePath(), "");
        EXPECT_EQ(store->Get("gold").value_or(StoreValue{}).i, 10);
    }
}

TEST_F(StoreTest, SecondBadFileDoesNotReplaceTheFirst) {
    fs::create_directories(fs::path(path_).parent_path());
    std::vector<std::string> moved;
    // The three files go bad right after one another, so a new name made from a coarse clock alone
    // would repeat and overwrite an earlier one. Each file has its own seed, which shows later
    // whose bytes ended up where.
    for (unsigned i = 0; i < 3; ++i) {
        WriteBytes(path_, RandomBytes(4096, 10 + i));
        auto store = OpenStore();
        ASSERT_TRUE(store);
        moved.push_back(store->movedAsidePath());
    }
    ASSERT_EQ(MovedFiles().size(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(ReadBytes(moved[i]) == RandomBytes(4096, 10 + i)) << moved[i];
}

// Failures that say nothing about the file's contents leave it alone.
TEST_F(StoreTest, OpenFailsWithoutTouchingWhatIsThere) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& dir)> make;  // gives the path to open
    };
    const Case cases[] = {
        {"path is a folder",
         [](const std::string& d) {
             // The folder has something in it, so deleting or replacing it would be noticed at the
             // end.
             fs::create_directories(d + "/prefs.db/inside");
             return d + "/prefs.db";
         }},
        {"parent is a file",
         [](const std::string& d) {
             WriteBytes(d + "/notafolder", "keep me");
             return d + "/notafolder/prefs.db";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the folder name, and the two checks after the loop spell those
        // names out, so renaming a case means changing them too.
        std::string sub = dir_ + "/" + c.name;
        fs::create_directories(sub);
        std::string path = c.make(sub);
        LogCapture log;
        std::string error;
        EXPECT_EQ(SqliteStore::Open(path, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, path));
        for (auto& e : fs::recursive_directory_iterator(sub))
            EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
    }
    EXPECT_TRUE(fs::is_directory(dir_ + "/path is a folder/prefs.db/inside"));
    EXPECT_EQ(ReadBytes(dir_ + "/parent is a file/notafolder"), "keep me");
}

}  // namespace
