#include "app/Session.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/AppOpenAdManager.h"
#include "ads/Data.h"
#include "app/Balance.h"
#include "app/FrontEnd.h"
#include "app/KeyShortcuts.h"
#include "app/LevelWatch.h"
#include "app/PrefsCommand.h"
#include "app/Recording.h"
#include "app/StateHash.h"
#include "app/WorldReport.h"
#include "app/desktop/DesktopLoop.h"
#include "content/Content.h"
#include "content/cars/SpecialCars.h"
#include "content/levels/CourseLayout.h"
#include "core/PrefsManager.h"
#include "core/Utils.h"
#include "damage/CarDamageController.h"
#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Consent.h"
#include "platform/services/Events.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/SqliteStore.h"
#include "platform/vehicle/VehicleButtonsInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "services/Firebasecall.h"

namespace {
// "Interstitial", "rewarded interstitial", "app-open" -> "interstitial", "rewarded_interstitial", "app_open".
std::string FormatKey(std::string format) {
    for (char& c : format)
        c = c == ' ' || c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return format;
}

// The adverts as the player meets them: what is on screen, what was shown, what paid.
nlohmann::json AdvertsReport() {
    using nlohmann::json;
    json ads = json::object();
    ads["on_screen"] = nullptr;
    if (auto showing = AdSimulation::OnScreen())
        ads["on_screen"] = {{"network", showing->network},
                            {"format", FormatKey(showing->format)},
                            {"rewarded", showing->rewarded}};
    json shown = json::object();
    for (const char* network : {"primary", "fallback"}) shown[network] = json::object();
    for (const auto& [network, formats] : AdSimulation::ShownCounts())
        for (const auto& [format, count] : formats) shown[network][FormatKey(format)] = count;
    ads["shown"] = shown;
    ads["rewards_paid"] = Data::rewardsPaid;
    bool banner = false, rectangle = false;
    for (const AdViewState& view : PrimaryAdNetwork::Views()) {
        if (!view.onScreen) continue;
        (view.formatName == "Banner" ? banner : rectangle) = true;
    }
    ads["banner"] = banner;
    ads["rectangle"] = rectangle;
    return ads;
}

// CPU time of this thread: a frame's own work, whatever else the machine runs.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::unique_ptr<KeyValueStore> OpenSave(const std::string& dataDir) {
    std::string error;
    auto store = SqliteStore::Open(dataDir + "/save.db", &error);
    if (store) return store;
    Debug::LogError("the save in " + dataDir + " cannot be used (" + error +
                    "); playing with an unsaved game this time");
    return nullptr;
}

// The device memory the game plans with: the setting "device.memoryMB" when it
// names one, else the machine's (0 asks for the machine's; a bad value is a
// warning and is ignored).
void ApplyDeviceMemory() {
    const int machine = SystemInfo::MachineMemorySize();
    int mb = machine > 0 ? machine : SystemInfo::kPinnedMemorySize;
    const double wanted = Settings::GetDouble("device.memoryMB", 0);
    if (wanted >= 256 && wanted <= 1048576)
        mb = static_cast<int>(wanted);
    else if (wanted != 0)
        Debug::LogWarning(
            "setting device.memoryMB must be 0 (the machine's) or a number of MB from 256 to "
            "1048576; planning with the machine's " +
            std::to_string(mb) + " MB");
    SystemInfo::systemMemorySize = mb;
}
}  // namespace

Session::Session(const Options& options) : options_(options) {
    dataDir_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    Paths::SetDataDir(dataDir_);
    Engine::Reset();
    Services::Reset();
    if (auto save = OpenSave(dataDir_)) {
        Prefs::Install(std::move(save));
    } else {
        Prefs::Install(std::make_unique<MemoryStore>());
        const std::string why = "the save file in " + dataDir_ + " cannot be opened";
        Prefs::NotSaving(why);
    }
    Random::InitState(options.seed);
    ApplyDeviceMemory();
    RegisterContent();
    // Keys, pointer, scripts and the autodriver all press the on-screen controls.
    VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    listener_ = SceneManager::sceneLoaded.AddListener([this](const Scene& s) {
        loads_.push_back({s.name(), Time::realtimeAsDouble});
        driverPlaced_ = false;
        levelRun_.SceneLoaded();
    });
}

Session::~Session() {
    SceneManager::sceneLoaded.RemoveListener(listener_);
    Prefs::Save();
}

void Session::Run(std::vector<ScriptLine> script, FrontEnd* frontEnd, Recorder* recorder, Replay* replay) {
    if (!script.empty()) {
        script_ = std::make_unique<ScriptPlayer>(std::move(script));
        if (frontEnd)
            script_->takeScreenshot = [frontEnd](const std::string& path) {
                return frontEnd->RequestScreenshot(path);
            };
    }
    frontEnd_ = frontEnd;
    // With a window and no --seconds, the run lasts until the window closes.
    double seconds = frontEnd ? std::numeric_limits<double>::infinity() : 60.0;
    if (options_.seconds) seconds = *options_.seconds;
    if (replay) seconds = std::numeric_limits<double>::infinity();
    size_t replayed = 0;
    auto wallStart = std::chrono::steady_clock::now();
    // Started past the splash, its one chance of an app-open advert is over, as the menu's would be.
    if (!options_.mode.empty() || (!options_.sceneName.empty() &&
                                   options_.sceneName != SceneManager::NameOfBuildIndex(kSplashSceneIndex)))
        AppOpenAdManager::Instance()->isFirstShow = true;
    if (!options_.mode.empty()) {
        // As the menu starts a drive: its stored quality level applied, mode,
        // level and car in the store, then the play scene.
        QualitySettings::SetQualityLevel(PrefsManager::GameQuality());
        {
            Prefs::Together oneWrite;
            PrefsManager::SetGameMode(options_.mode);
            if (options_.level) PrefsManager::SetCurrentLevel(*options_.level);
            if (options_.car) PrefsManager::SetSelectedPlayer(*options_.car);
            PrefsManager::SetFromOpenWorld(0);
        }
        SceneManager::LoadSceneAsync(options_.mode == PrefsManager::ArenaMode ? kArenaSceneIndex
                                                                              : kGameplaySceneIndex);
    } else if (options_.sceneName.empty())
        SceneManager::LoadSceneAsync(kSplashSceneIndex);
    else
        SceneManager::LoadSceneAsync(options_.sceneName);
    Engine& engine = Engine::Get();
    KeyShortcuts::Install();
    if (frontEnd || options_.watchLevels) watch_ = std::make_unique<LevelWatch>(dataDir_);
    // Watched without a window, the game keeps to the wall clock, so a file
    // changed while it runs lands in the level it was changed for.
    const bool paced = !frontEnd && watch_;
    while (Time::realtimeAsDouble + 1e-9 < seconds && !Application::quitRequested) {
        if (replay && replayed == replay->frames()) break;
        if (frontEnd && !frontEnd->BeginFrame()) break;
        if (paced)
            std::this_thread::sleep_until(wallStart +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(Time::realtimeAsDouble)));
        if (watch_) watch_->Poll();
        if (script_) script_->BeforeFrame(Time::realtimeAsDouble);
        if (options_.autodrive && !driverPlaced_) PlaceAutoDriver();
        float dt = frontEnd ? frontEnd->FrameDelta() : kFrame;
        if (replay) dt = replay->BeforeEngine(replayed);
        if (recorder) recorder->BeforeEngine(dt);
        const size_t loadsBefore = loads_.size();
        const double engineStart = ThreadCpuMs();
        engine.RunFrame(dt);
        const double engineMs = ThreadCpuMs() - engineStart;
        ++frames_;
        RecordEngineFrame(engineMs, loads_.size() != loadsBefore);
        levelRun_.AfterFrame();
        if (frontEnd) frontEnd->EndFrame();
        if (replay) replay->AfterEngine(replayed++);
        if (recorder) recorder->AfterFrame();
        if (frontEnd && frontEnd->finished()) break;
        if (options_.untilDone && levelRun_.Done()) break;
    }
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Prefs::Save();
}

void Session::RecordEngineFrame(double ms, bool loadedScene) {
    // A scene load builds the level in the frames after it: loading, not play.
    // The first 30 frames and a loading frame with the 30 after it are left out.
    constexpr int kLoadFrames = 30;
    if (loadedScene) framesSinceLoad_ = -1;
    if (framesSinceLoad_++ < kLoadFrames) return;
    FrameSample sample;
    sample.engine = ms;
    engineFrames_.Add(sample);
    constexpr size_t kSlowest = 5;
    if (slowest_.size() == kSlowest && ms <= slowest_.back().ms) return;
    auto at = std::upper_bound(slowest_.begin(), slowest_.end(), ms,
                               [](double v, const SlowFrame& f) { return v > f.ms; });
    slowest_.insert(at, {ms, Time::realtimeAsDouble});
    if (slowest_.size() > kSlowest) slowest_.pop_back();
}

void Session::PlaceAutoDriver() {
    if (SceneManager::loadPending()) return;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return;
    // A course brings its own driver with its route; the open world and the arena get one on a loop.
    if (auto* course = FindObjectOfType<AutoDriver>(true)) {
        course->enabled = true;
        driverPlaced_ = true;
        return;
    }
    std::vector<Vector3> loop = content::DriveLoop(scene->name());
    if (loop.empty()) return;
    auto* driver = GameObject::Create("AutoDriver")->AddComponent<AutoDriver>();
    // Every loop checkpoint is a corner.
    driver->speeds.assign(loop.size(), 45.0f);
    driver->checkpoints = std::move(loop);
    driver->loop = true;
    driverPlaced_ = true;
}

std::string Session::Report() const {
    using nlohmann::json;
    json r;
    Scene* scene = SceneManager::GetActiveScene();
    r["scene"] = scene ? scene->name() : "";
    r["content_dir"] = Paths::ContentDir();
    r["mode"] = PrefsManager::GetGameMode();
    r["level"] = PrefsManager::CurrentLevel();
    r["level_path"] = nullptr;
    if (auto* lm = LevelManager::instance.get(); lm && !lm->LevelPath.empty())
        r["level_path"] = lm->LevelPath;
    r["car"] = PrefsManager::SelectedPlayer();
    UiManager* ui = UiManager::instance.get();
    if (!ui) ui = FindObjectOfType<UiManager>(true);
    const std::string outcome = ui && ui->isLevelComplete ? "complete"
                                : ui && ui->isLevelFailed ? "failed"
                                                          : "none";
    r["outcome"] = outcome;
    r["state_hash"] = StateHash(outcome);
    r["gold"] = PrefsManager::CurrentGold();
    r["gems"] = PrefsManager::CurrentGems();
    // The driven car's health as the HUD shows it (a whole percentage), null without one.
    r["health"] = nullptr;
    if (auto* health = ActivePlayerCarHealth())
        r["health"] = std::stoi(Utils::FormatFixed(health->healthPercentage, 0));
    // The HUD's coin and health texts as the player sees them.
    r["hud_coins"] = nullptr;
    r["hud_health"] = nullptr;
    if (ui) {
        if (auto* t = ui->CoinsText.get()) r["hud_coins"] = t->text;
        if (auto* t = ui->CarHealth.get()) r["hud_health"] = t->text;
    }
    // The driven car's panels; a torn-off panel leaves the car's children, so
    // they are read from the damage component that keeps them.
    r["car_panels"] = nullptr;
    if (auto* car = ActivePlayerCar()) {
        json states = json::object();
        for (auto* p : CarPanels(car))
            states[p->gameObject()->name] = p->broken                                          ? "off"
                                            : p->strength <= static_cast<float>(p->loosePoint) ? "loose"
                                                                                               : "attached";
        r["car_panels"] = states;
    }
    // Where the driven car is: the player's car, or in a scene without one (the
    // proving ground) the car its pedals drive.
    r["car_position"] = nullptr;
    {
        Transform* carPose = nullptr;
        if (auto* gm = GamePlayManager::Instance.get())
            if (auto* car = gm->activePlayerVehicle.get()) carPose = car->transform();
        if (!carPose)
            if (auto* pedals = FindObjectOfType<VehicleButtonsInput>())
                if (auto* vc = pedals->target.get()) carPose = vc->transform();
        if (carPose) {
            const Vector3 p = carPose->position();
            r["car_position"] = {p.x, p.y, p.z};
        }
    }
    r["distance_km"] = PrefsManager::TotalDistance_() / 1000.0f;
    r["frames"] = frames_;
    r["game_seconds"] = Time::timeAsDouble;
    r["real_seconds"] = Time::realtimeAsDouble;
    r["wall_seconds"] = wallSeconds_;
    json slowest = json::array();
    for (const SlowFrame& f : slowest_) slowest.push_back({{"ms", f.ms}, {"at", f.at}});
    r["engine_frame_ms"] = {{"median", engineFrames_.Median(&FrameSample::engine)},
                            {"p99", engineFrames_.Percentile(&FrameSample::engine, 0.99)},
                            {"worst", slowest_.empty() ? 0.0 : slowest_.front().ms},
                            {"slowest", slowest},
                            {"frames", engineFrames_.count()}};
    json scenes = json::array();
    for (auto& l : loads_) scenes.push_back({{"name", l.name}, {"t", l.realTime}});
    r["scenes"] = scenes;
    r["events"] = Events::Count();
    // How often the save was written: in steady play a few times a second at most.
    const Prefs::WriteStats writes = Prefs::writeStats();
    r["save_writes"] = {{"total", writes.total}, {"max_per_second", writes.maxPerSecond}};
    // The fetch's outcome and the seven remote values in force.
    json remote = json::object();
    auto* firebase = Firebasecall::Instance.get();
    remote["outcome"] = firebase ? firebase->FetchOutcome() : "none";
    for (const auto& entry : Firebasecall::RemoteValuesInForce())
        std::visit([&](const auto& v) { remote[entry.first] = v; }, entry.second.value);
    r["remote_config"] = remote;
    r["consent"] = ConsentStateName(Consent::State());
    r["ads"] = AdvertsReport();
    r["arena"] = ArenaReport();
    r["open_world"] = OpenWorldReport();
    r["level_run"] = levelRun_.Report();
    r["level_watch"] = watch_ ? watch_->Report() : json(nullptr);
    // What was broken since start, and the loose pieces against their cap.
    r["destruction"] = {{"walls", DestructionCount::walls},   {"props", DestructionCount::props},
                        {"panes", DestructionCount::panes},   {"cannon_shots", DestructionCount::cannonShots},
                        {"live_pieces", PieceBudget::Live()}, {"most_live_pieces", PieceBudget::MostLive()},
                        {"piece_cap", PieceBudget::Cap()}};
    if (frontEnd_) frontEnd_->AddToReport(r);
    return r.dump(2);
}

namespace {
// Why a --mode/--level/--car request cannot be played, or empty when it can.
std::string CheckPlayRequest(const Options& o) {
    if (o.mode.empty()) return {};
    int levels = 0;
    if (o.mode == PrefsManager::CareerMode)
        levels = 30;
    else if (o.mode == PrefsManager::DemolitionMode)
        levels = 5;
    else if (o.mode == PrefsManager::OpenWorld)
        levels = kOpenWorldStartPoints;
    else if (o.mode == PrefsManager::ArenaMode)
        levels = 1;
    else
        return "--mode " + o.mode + ": not a mode (CareerMode, DemolitionMode, OpenWorldMode or ArenaMode)";
    const int level = o.mode == PrefsManager::ArenaMode ? o.level.value_or(0)
                                                        : o.level.value_or(PrefsManager::CurrentLevel());
    if (level < 0 || level >= levels)
        return "--level " + std::to_string(level) + ": " + o.mode + " has levels 0 to " +
               std::to_string(levels - 1);
    const int cars = static_cast<int>(GameCars().size());
    const int car = o.car.value_or(PrefsManager::SelectedPlayer());
    if (car < 0 || car >= cars)
        return "--car " + std::to_string(car) + ": the catalogue has cars 0 to " + std::to_string(cars - 1);
    if (car != 0 && PrefsManager::GetPlayerState(car) != 1)
        return "car " + std::to_string(car) + " is not owned: dentworks prefs set player" +
               std::to_string(car) + " 1";
    return {};
}

int Play(Options o) {
    // One game at a time on a data directory: a second would lose the first one's writes.
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code dirError;
    std::filesystem::create_directories(dataDir, dirError);
    std::string lockError;
    auto lock = DataDirLock::Take(dataDir, DataDirLock::Mode::Exclusive, 0, &lockError);
    if (!lock) {
        std::fprintf(stderr, "dentworks: %s\n", lockError.c_str());
        return 1;
    }
    // Without --headless the game opens its window; where there is no display
    // it falls back to the headless game (the demo when run without arguments).
    std::vector<ScriptLine> lines;
    if (!o.scriptPath.empty()) {
        std::string error;
        if (!LoadScript(o.scriptPath, lines, error)) {
            std::fprintf(stderr, "dentworks: %s\n", error.c_str());
            return 2;
        }
    }
    // A script that takes screenshots runs fixed frames, so its shots repeat.
    o.fixedFrames = o.fixedFrames || std::any_of(lines.begin(), lines.end(), [](const ScriptLine& l) {
                        return l.kind == ScriptLine::Kind::Screenshot;
                    });
    std::unique_ptr<FrontEnd> window;
    std::string noWindow;  // why there is none, told once the request is known to be playable
    if (!o.headless) {
        window = OpenDesktop(o, noWindow);
        if (!window) {
            if (!o.screenshotPath.empty()) {
                std::fprintf(stderr, "dentworks: --screenshot needs a window: %s\n", noWindow.c_str());
                return 1;
            }
            o.headless = true;
        }
    }
    if (o.demo && o.headless) {
        // What the game shows without a window: a career course driven by the autodriver.
        o.mode = PrefsManager::CareerMode;
        o.level = 0;
        o.car = 0;
        o.autodrive = true;
        o.headless = true;
        if (!o.seconds) o.seconds = 60;
        o.reportPath = "-";
    }
    // A replay plays in a directory of its own, from the recorded save and
    // settings, so the player's save is never touched; it goes at the end.
    std::unique_ptr<Replay> replay;
    struct TempDataDir {
        std::string path;
        ~TempDataDir() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } replayDir;
    if (!o.replayPath.empty()) {
        std::string error;
        replay = Replay::Load(o.replayPath, error);
        if (!replay) {
            std::fprintf(stderr, "dentworks: %s\n", error.c_str());
            return 2;
        }
        replay->ApplyTo(o);
        std::string tmpl = (std::filesystem::temp_directory_path() / "dentworks-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "dentworks: cannot make a directory for the replay in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return 1;
        }
        replayDir.path = tmpl;
        o.dataDir = tmpl;
        if (!replay->PrepareDataDir(tmpl, error)) {
            std::fprintf(stderr, "dentworks: %s\n", error.c_str());
            return 1;
        }
    }
    Session session(o);
    if (!o.sceneName.empty() && !SceneManager::IsRegistered(o.sceneName)) {
        std::fprintf(stderr, "dentworks: --scene %s: no such scene (see dentworks --help)\n",
                     o.sceneName.c_str());
        return 2;
    }
    if (std::string why = CheckPlayRequest(o); !why.empty()) {
        std::fprintf(stderr, "dentworks: %s\n", why.c_str());
        return 2;
    }
    if (!noWindow.empty())
        std::fprintf(stderr, "dentworks: no window (%s); running the headless %s instead\n", noWindow.c_str(),
                     o.demo ? "demo, career level 1 with the autodriver" : "game");
    std::unique_ptr<Recorder> recorder;
    if (!o.recordPath.empty()) {
        std::string error;
        recorder = Recorder::Open(o.recordPath, o, session.dataDir(), error);
        if (!recorder) {
            std::fprintf(stderr, "dentworks: %s\n", error.c_str());
            return 1;
        }
    }
    session.Run(std::move(lines), window.get(), recorder.get(), replay.get());
    if (recorder) {
        std::string error;
        if (!recorder->Close(error)) {
            std::fprintf(stderr, "dentworks: %s\n", error.c_str());
            return 1;
        }
    }
    if (window && !o.screenshotPath.empty() && !window->finished()) {
        std::fprintf(stderr, "dentworks: the run ended at %.2f s, before the screenshot at %.2f s\n",
                     Time::realtimeAsDouble, static_cast<double>(*o.screenshotAt));
        return 1;
    }
    if (!o.reportPath.empty()) {
        std::string report = session.Report();
        if (o.reportPath == "-") {
            std::cout << report << std::endl;
        } else {
            std::ofstream out(o.reportPath);
            if (!(out << report << '\n')) {
                std::fprintf(stderr, "dentworks: cannot write the report to %s\n", o.reportPath.c_str());
                return 1;
            }
        }
    }
    if (window && !window->failure().empty()) {
        std::fprintf(stderr, "dentworks: %s\n", window->failure().c_str());
        return 1;
    }
    if (const long long unsaved = Prefs::unsavedChanges(); unsaved > 0) {
        std::fprintf(stderr, "dentworks: %lld change%s of this run could not be saved: %s\n", unsaved,
                     unsaved == 1 ? "" : "s", Prefs::saveProblem().c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int RunMain(int argc, const char* const* argv) {
    std::string error, help;
    auto options = ParseCommandLine(argc, argv, error, help);
    if (!options) {
        if (!help.empty()) {
            std::cout << help;
            return 0;
        }
        std::fprintf(stderr, "dentworks: %s (see dentworks --help)\n", error.c_str());
        return 2;
    }
    try {
        if (options->command == Options::Command::Prefs) return RunPrefsCommand(*options);
        if (options->command == Options::Command::Balance) return RunBalanceCommand(*options);
        return Play(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dentworks: %s\n", e.what());
        return 1;
    }
}
