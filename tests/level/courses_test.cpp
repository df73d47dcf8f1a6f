// The career and demolition courses: their files, their stated difficulty, and
// the autodriver finishing each of them through the on-screen controls.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/CourseLayout.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/FallCollisionFail.h"
#include "level/FinishTrigger.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

namespace {
using content::CourseLayout;

// A small valid layout the bad-file cases each break in one place.
const char* kGood = R"({
  "length": 100, "jumps": 1, "obstacles": 1,
  "spawn": {"at": [0, 0]},
  "route": [[0, 0, 60], [0, 100, 40]],
  "pieces": [
    {"type": "road", "points": [[0, -10], [0, 110]], "width": 10},
    {"type": "jump", "at": [0, 40], "width": 8, "length": 10, "rise": 1.5},
    {"type": "block", "at": [3, 70], "size": [3, 1, 2]},
    {"type": "finish", "at": [0, 90], "width": 10},
    {"type": "end", "at": [0, 100], "width": 10}
  ]
})";

// Changes the first match only, so the text to find must be specific: "width": 8 hits the jump, as
// the other widths in kGood are 10. Text that isn't found is reported as a failure and comes back
// unchanged, so a row that no longer fits kGood shows up as such.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CourseFiles, BadFilesNameTheFileAndTheField) {
    CourseLayout layout;
    std::string error;
    ASSERT_TRUE(content::ParseCourseLayout(kGood, "good.json", layout, error)) << error;
    EXPECT_EQ(layout.route.size(), 2u);
    EXPECT_EQ(layout.pieces.size(), 5u);

    // The message the log shows, and where the screen's banner says the problem is.
    const struct {
        // Each text is kGood broken in one place, apart from the first two, which are not a layout
        // at all. The limits are crossed clearly: a rise of 9 over a length of 10, or a stated
        // length of 300 against a route from z 0 to z 100.
        std::string text;
        // Only a part of the message, looked for inside the whole error text.
        const char* reason;
        int line;
        // The path to the value, with pieces and route points counted from 0. It is empty when the
        // text can't be tied to a field.
        const char* field;
    } rows[] = {
        {"{", "not valid JSON", 1, ""},
        {"[1, 2]", "must be a JSON object", 1, ""},
        {Replace(kGood, R"("length": 100, )", ""), "\"length\" is missing", 1, "length"},
        {Replace(kGood, R"("length": 100)", R"("length": "long")"), "\"length\" must be a number", 2,
         "length"},
        {Replace(kGood, R"("jumps": 1)", R"("jumps": 1.5)"), "\"jumps\" must be a whole number", 2, "jumps"},
        {Replace(kGood, R"("jumps": 1)", R"("jumps": 2)"), "\"jumps\" says 2 but the pieces hold 1", 2,
         "jumps"},
        {Replace(kGood, R"("obstacles": 1)", R"("obstacles": 0)"),
         "\"obstacles\" says 0 but the pieces hold 1", 2, "obstacles"},
        {Replace(kGood, R"("length": 100)", R"("length": 300)"),
         "\"length\" says 300 m but the route is 100 m", 2, "length"},
        {Replace(kGood, R"("spawn": {"at": [0, 0]})", R"("spawn": [0, 0])"), "\"spawn\" must be an object", 3,
         "spawn"},
        {Replace(kGood, R"([0, 100, 40])", R"([0, 100, 400])"), "route[1]: the speed must be from 5 to 250",
         4, "route[1]"},
        {Replace(kGood, R"([0, 100, 40])", R"([0, 100])"), "route[1] must be [x, z, km/h]", 4, "route[1]"},
        {Replace(kGood, R"("width": 8)", R"("width": 100)"),
         "pieces[1] (jump): \"width\" must be from 3 to 60", 7, "pieces[1].width"},
        {Replace(kGood, R"("rise": 1.5)", R"("rise": 9)"), "pieces[1] (jump): \"rise\" is too steep", 7,
         "pieces[1].rise"},
        {Replace(kGood, R"("type": "block")", R"("type": "loop")"), "pieces[2]: unknown \"type\" \"loop\"", 8,
         "pieces[2].type"},
        {Replace(kGood, R"("size": [3, 1, 2])", R"("size": [3, 1])"), "pieces[2] (block): \"size\" must be",
         8, "pieces[2].size"},
        {Replace(kGood, R"("at": [3, 70])", R"("at": [3, 9000])"), "pieces[2] (block): \"at\" lies outside",
         8, "pieces[2].at"},
        {Replace(kGood, R"({"type": "finish", "at": [0, 90], "width": 10},)", ""), "exactly one finish", 5,
         "pieces"},
        {Replace(kGood, R"({"type": "block", "at": [3, 70], "size": [3, 1, 2]})",
                 R"({"type": "brickwall", "at": [3, 70], "width": 50})"),
         "(brickwall): \"width\" must be from 1 to 30", 8, "pieces[2]"},
    };
    for (const auto& row : rows) {
        // Made anew for each row, so a place left over from the row before can't satisfy the
        // checks.
        content::LayoutError where;
        EXPECT_FALSE(content::ParseCourseLayout(row.text, "bad.json", layout, error, &where)) << row.reason;
        EXPECT_NE(error.find("layout bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos)
            << "wanted: " << row.reason << "\ngot: " << error;
        EXPECT_EQ(where.file, "bad.json");
        EXPECT_EQ(where.line, row.line) << error;
        EXPECT_EQ(where.field, row.field) << error;
        EXPECT_FALSE(where.reason.empty()) << error;
        // The log text and the banner's text come from the same failure and must not drift apart.
        EXPECT_EQ(where.message, error);
    }
    // A syntax error points at its own line, past what is valid before it.
    content::LayoutError where;
    // The second comma breaks the JSON in the jump's line, the seventh, after six lines that
    // parse.
    EXPECT_FALSE(content::ParseCourseLayout(Replace(kGood, R"("width": 8, )", R"("width": 8,, )"), "bad.json",
                                            layout, error, &where));
    EXPECT_EQ(where.line, 7) << where.Where();
    EXPECT_NE(where.Where().find("bad.json, line 7: not valid JSON"), std::string::npos) << where.Where();
    // This call passes no LayoutError: the place is optional, and the error text alone must name
    // the path.
    EXPECT_FALSE(content::LoadCourseLayout("/nonexistent/Level1.json", layout, error));
    EXPECT_NE(error.find("cannot read the layout /nonexistent/Level1.json"), std::string::npos) << error;
}

// Every course file loads, and each mode's courses get harder from the first to the last.
TEST(CourseFiles, DifficultyRisesThroughEachMode) {
    // The files are numbered from 1 while the game's levels count from 0, so Career/Level1 to
    // Level15 are levels 0 to 14. The counts here must follow the number of course files.
    for (const auto& [mode, count] : {std::pair{"Career", 15}, std::pair{"Demolish", 5}}) {
        std::vector<CourseLayout> layouts;
        for (int k = 1; k <= count; ++k) {
            CourseLayout l;
            std::string error;
            const std::string path = std::string(mode) + "/Level" + std::to_string(k);
            ASSERT_TRUE(content::LoadCourseLayout(content::CourseFile(path), l, error)) << error;
            layouts.push_back(l);
        }
        // Neighbours may be equal, so a course can repeat the figures of the one before it but
        // never drop below them.
        for (size_t i = 1; i < layouts.size(); ++i) {
            const CourseLayout &a = layouts[i - 1], &b = layouts[i];
            EXPECT_GE(b.length, a.length) << mode << " level " << i + 1;
            EXPECT_GE(b.jumps, a.jumps) << mode << " level " << i + 1;
            EXPECT_GE(b.obstacles, a.obstacles) << mode << " level " << i + 1;
        }
        // Equal neighbours all the way would pass the loop above, so the two ends are compared as
        // well. If the first course were 400 m long, the last would have to be over 800 m.
        EXPECT_GT(layouts.back().length, layouts.front().length * 2) << mode;
        EXPECT_GT(layouts.back().jumps, layouts.front().jumps) << mode;
        EXPECT_GT(layouts.back().obstacles, layouts.front().obstacles * 2) << mode;
    }
}

// Plays whole courses in the Gameplay scene and records what happened in a Run. Enter has to come
// before Drive, which takes the car and the driver from the loaded level.
class Courses : public EngineTest {
public:
    void SetUp() override {
        RegisterContent();
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    }

    void Enter(const std::string& mode, int level) {
        // The mode, level and car choice are stored before the scene is loaded, and two frames
        // then pass before a test looks for the car.
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetSelectedPlayer(0);
        PrefsManager::SetFromOpenWorld(0);
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Frames(2);
    }
    static TVX_CarController* Car() {
        auto* gm = GamePlayManager::Instance.get();
        return gm ? gm->activePlayerVehicle.get() : nullptr;
    }
    static UiManager* Ui() { return UiManager::instance.get(); }

    struct Run {
        bool complete = false, failed = false, teleported = false, carChanged = false;
        // The driver's own count, read once the loop is over. It is checked separately from
        // inOrder, which is measured from the car's position.
        int passed = 0;
        int inOrder = 0;  // checkpoints the car itself came within reach of, in order
        size_t checkpoints = 0;
        // Game time at the last frame that was fully looked at, not the time the level was won.
        float seconds = 0;
        Vector3 last;
        // Filled only when the drive could not start, in which case the other fields keep their
        // defaults.
        std::string where;
    };
    // Lets the course's driver play for at most `limit` seconds of game time.
    Run Drive(float limit, bool steerOff = false) {
        Run r;
        LevelManager* lm = LevelManager::instance.get();
        AutoDriver* driver = lm && lm->Level.get() ? lm->Level.get()->GetComponent<AutoDriver>() : nullptr;
        if (!driver || !Car()) {
            r.where = "no driver or no car";
            return r;
        }
        // With steerOff the driver is switched off, as it would otherwise compete with the pedals
        // held below.
        driver->enabled = !steerOff;
        r.checkpoints = driver->checkpoints.size();
        // Held as a Ref and asked again each frame, so that a car that has gone reads as null. The
        // second test in the loop catches a car that still exists but is no longer the active one.
        Ref<TVX_CarController> car = Car();
        Vector3 prev = car.get()->transform()->position();
        int nearNext = 0;
        const float step = TestContext::kFrame;
        float settled = 0;
        for (float t = 0; t < limit; t += step) {
            if (steerOff) {
                // A player holding gas and right.
                if (auto* p = AutoDriver::FindPedal("Gas")) p->Hold(1);
                if (auto* p = AutoDriver::FindPedal("Right")) p->Hold(0.6f);
            }
            ctx.Frames(1);
            TVX_CarController* now = car.get();
            if (!now || Car() != now) {
                r.carChanged = true;
                break;
            }
            const Vector3 here = now->transform()->position();
            // A jump of over 3 m in one frame is more than driving explains. With a frame of 0.02
            // s, 250 km/h, the highest speed a route may ask for, covers about 1.4 m.
            if (Vector3::Distance(here, prev) > 3.0f) r.teleported = true;
            prev = here;
            // Only the next checkpoint in line is tested, so one that was skipped holds back all
            // those after it. The distance is flat, ignoring height, so a car in the air over a
            // checkpoint counts. The reach is wider than the driver's own: a passRadius of 10
            // would give 16 m.
            if (nearNext < static_cast<int>(r.checkpoints)) {
                const Vector3 cp = driver->checkpoints[static_cast<size_t>(nearNext)];
                if (Vector2(here.x - cp.x, here.z - cp.z).magnitude() < driver->passRadius * 1.6f) ++nearNext;
            }
            UiManager* ui = Ui();
            r.complete = ui && ui->isLevelComplete;
            r.failed = ui && ui->isLevelFailed;
            r.seconds = t;
            // A failure ends the run at once, while a win does not.
            if (r.failed) break;
            // Time is added to settled only once the driver has finished and the level is
            // complete, as the earlier conditions stop the sum from being reached. The run then
            // goes on for just over a second, so a failure or a change of car right after the win
            // is still recorded.
            if (driver->finished && r.complete && (settled += step) > 1) break;
        }
        r.passed = driver->passed;
        r.inOrder = nearNext;
        r.last = prev;
        return r;
    }
    // Every checkpoint in order, no failure, no teleport, the same car, and the level won.
    void ExpectFinished(const std::string& mode, const char* label, int level, float seconds);
};

// Puts a run on one line for the failure messages, such as "career 3: passed 8/9 (reached 8) in
// 61.5 s, last at (0, 1, 420) failed". The flags appear only when they are set.
std::string Describe(const char* mode, int level, const Courses::Run& r) {
    std::ostringstream s;
    s << mode << " " << level << ": passed " << r.passed << "/" << r.checkpoints << " (reached " << r.inOrder
      << ") in " << r.seconds << " s, last at (" << r.last.x << ", " << r.last.y << ", " << r.last.z << ")"
      << (r.failed ? " failed" : "") << (r.teleported ? " teleported" : "")
      << (r.carChanged ? " car changed" : "") << " " << r.where;
    return s.str();
}
}  // namespace

void Courses::ExpectFinished(const std::string& mode, const char* label, int level, float seconds) {
    Enter(mode, level);
    // A failed ASSERT leaves this function only, so the caller's loop goes on to the next level.
    ASSERT_NE(Car(), nullptr) << level;
    Run r = Drive(seconds);
    const std::string what = Describe(label, level, r);
    // A run without a driver gives 0 of 0 and passes both counts. The check for a complete level
    // is what fails it.
    EXPECT_EQ(r.passed, static_cast<int>(r.checkpoints)) << what;
    EXPECT_EQ(r.inOrder, static_cast<int>(r.checkpoints)) << what;
    EXPECT_FALSE(r.failed) << what;
    EXPECT_FALSE(r.teleported) << what;
    EXPECT_FALSE(r.carChanged) << what;
    EXPECT_TRUE(r.complete) << what;
}

TEST_F(Courses, TheAutodriverFinishesEveryCareerCourse) {
    // The time limit is in game seconds and applies to each level by itself.
    for (int level = 0; level <= 14; ++level) ExpectFinished(PrefsManager::CareerMode, "career", level, 240);
}

TEST_F(Courses, TheAutodriverFinishesEveryDemolitionCourse) {
    for (int level = 0; level <= 4; ++level)
        ExpectFinished(PrefsManager::DemolitionMode, "demolition", level, 200);
}

TEST_F(Courses, SteeredOffTheCourseTheCarFallsIntoTheFallVolume) {
    Enter(PrefsManager::CareerMode, 0);
    ASSERT_NE(Car(), nullptr);
    // The second argument turns the driver off and holds gas and right instead. The run stops
    // early if the level fails, so 20 seconds is only the upper limit.
    Run r = Drive(20, true);
    auto* fall = FindObjectOfType<FallCollisionFail>();
    ASSERT_NE(fall, nullptr);
    // The flag shows that the fall volume itself was set off, which the car's height checked below
    // would not prove.
    EXPECT_TRUE(fall->_once) << Describe("career", 0, r);
    EXPECT_LT(r.last.y, -5) << "it left the road and dropped";
    EXPECT_FALSE(r.complete);
}
