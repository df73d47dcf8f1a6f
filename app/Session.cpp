#include "app/Session.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/PrefsCommand.h"
#include "content/Content.h"
#include "core/GameStatics.h"
#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/services/Events.h"
#include "platform/services/Services.h"
#include "platform/store/SqliteStore.h"

namespace {
std::unique_ptr<KeyValueStore> OpenSave(const std::string& dataDir) {
    std::string error;
    auto store = SqliteStore::Open(dataDir + "/save.db", &error);
    if (store) return store;
    Debug::LogError("the save in " + dataDir + " cannot be used (" + error +
                    "); playing with an unsaved game this time");
    return std::make_unique<MemoryStore>();
}
}  // namespace

Session::Session(const Options& options) : options_(options) {
    dataDir_ = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    Paths::SetDataDir(dataDir_);
    Engine::Reset();
    Services::Reset();
    ResetGameStatics();
    Prefs::Install(OpenSave(dataDir_));
    Random::InitState(options.seed);
    RegisterContent();
    listener_ = SceneManager::sceneLoaded.AddListener([this](const Scene& s) {
        loads_.push_back({s.name(), Time::realtimeAsDouble});
    });
}

Session::~Session() {
    SceneManager::sceneLoaded.RemoveListener(listener_);
    Prefs::Save();
}

void Session::Run(std::vector<ScriptLine> script) {
    if (!script.empty()) script_ = std::make_unique<ScriptPlayer>(std::move(script));
    const float seconds = options_.seconds.value_or(60.0f);
    auto wallStart = std::chrono::steady_clock::now();
    if (options_.sceneName.empty())
        SceneManager::LoadSceneAsync(kSplashSceneIndex);
    else
        SceneManager::LoadSceneAsync(options_.sceneName);
    Engine& engine = Engine::Get();
    while (Time::realtimeAsDouble + 1e-9 < seconds && !Application::quitRequested) {
        if (script_) script_->BeforeFrame(Time::realtimeAsDouble);
        engine.RunFrame(kFrame);
        ++frames_;
    }
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Prefs::Save();
}

std::string Session::Report() const {
    using nlohmann::json;
    json r;
    Scene* scene = SceneManager::GetActiveScene();
    r["scene"] = scene ? scene->name() : "";
    r["mode"] = PrefsManager::GetGameMode();
    r["level"] = PrefsManager::CurrentLevel();
    r["level_path"] = nullptr;
    r["car"] = PrefsManager::SelectedPlayer();
    r["outcome"] = "none";
    r["gold"] = PrefsManager::CurrentGold();
    r["gems"] = PrefsManager::CurrentGems();
    r["health"] = nullptr;
    r["distance_km"] = PrefsManager::TotalDistance_() / 1000.0f;
    r["frames"] = frames_;
    r["game_seconds"] = Time::timeAsDouble;
    r["real_seconds"] = Time::realtimeAsDouble;
    r["wall_seconds"] = wallSeconds_;
    json scenes = json::array();
    for (auto& l : loads_) scenes.push_back({{"name", l.name}, {"t", l.realTime}});
    r["scenes"] = scenes;
    r["events"] = Events::Count();
    return r.dump(2);
}

namespace {
int Play(const Options& o) {
    std::vector<ScriptLine> lines;
    if (!o.scriptPath.empty()) {
        std::string error;
        if (!LoadScript(o.scriptPath, lines, error)) {
            std::fprintf(stderr, "dentworks: %s\n", error.c_str());
            return 2;
        }
    }
    if (!o.headless)
        std::fprintf(stderr, "dentworks: this build has no window yet; running the headless game instead\n");
    Session session(o);
    if (!o.sceneName.empty() && !SceneManager::IsRegistered(o.sceneName)) {
        std::fprintf(stderr, "dentworks: --scene %s: no such scene (see dentworks --help)\n",
                     o.sceneName.c_str());
        return 2;
    }
    session.Run(std::move(lines));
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
        return Play(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dentworks: %s\n", e.what());
        return 1;
    }
}
