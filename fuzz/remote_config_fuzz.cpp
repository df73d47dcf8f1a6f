// A remote-config document: fetched and activated as the game does it, then
// every value read back through the game's own checks of its seven keys.
#include <optional>

#include "fuzz/FuzzSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Paths.h"
#include "platform/services/Analytics.h"
#include "platform/services/Settings.h"
#include "services/Firebasecall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // Built on the first input only; the engine and the component then live on, so their state
    // carries over from one input to the next.
    static Firebasecall* firebase = [] {
        fuzz::FreshEngine();
        Settings::SetProcessLayer(R"({"remoteConfig": {"fetchDelay": 0}})");
        Paths::SetDataDir(fuzz::ScratchDir());
        auto* f = GameObject::Create("Firebase")->AddComponent<Firebasecall>();
        Engine::Get().RunFrames(5, 0.1f);
        return f;
    }();
    fuzz::WriteFile(fuzz::ScratchDir() + "/remote_config.json", fuzz::Text(data, size));
    std::optional<TaskResult> fetched;
    RemoteConfig::FetchAsync(0, [&](const TaskResult& r) { fetched = r; });
    // The answer arrives through the callback, so frames are run until it is set, 20 at most: two
    // seconds of game time at 0.1 s each.
    for (int i = 0; i < 20 && !fetched; ++i) Engine::Get().RunFrame(0.1f);
    std::optional<bool> activated;
    // Asked for whether the fetch succeeded, failed or gave no answer in time.
    RemoteConfig::ActivateAsync([&](bool a) { activated = a; });
    for (int i = 0; i < 20 && !activated; ++i) Engine::Get().RunFrame(0.1f);
    for (const char* key : {"FailOverAds", "AdFrequency", "AutoMissionPanel", "AutoAcceptMission",
                            "MissionReminder", "UnlockMode", "RateUsPannelTime", ""}) {
        const ConfigValue v = RemoteConfig::GetValue(key);
        (void)v.AsBool();
        (void)v.AsLong();
        (void)v.AsDouble();
    }
    // The component outlives the inputs, so it is told to read the values again for each one,
    // after the activation step.
    firebase->GetRemoteData();
    (void)Firebasecall::RemoteValuesInForce();
    return 0;
}
