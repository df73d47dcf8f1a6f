/*
 * Switches the parts of a loading screen in stages. Enabling shows the caption, bar, title and
 * icon; OnBarComplete then trades caption and bar for the buttons. Disabling hides the buttons
 * again, so the next showing starts without them.
 */
#include "core/LoadingScreenInfo.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { LoadingScreenInfo::Instance.reset(); });
}  // namespace

void LoadingScreenInfo::Awake() { Instance = this; }

void LoadingScreenInfo::OnEnable() {
    Show(loadingText, true);
    Show(loadBar, true);
    Show(titleImg, true);
    Show(missionIconImg, true);
    // OnMessage compares against this same string, so the two must change together.
    Invoke("showAD", 2.5f);
}

bool LoadingScreenInfo::OnMessage(std::string_view name) {
    if (name == "showAD") {
        showAD();
        return true;
    }
    return false;
}

void LoadingScreenInfo::showAD() {}

void LoadingScreenInfo::OnBarComplete() {
    Show(loadingText, false);
    Show(loadBar, false);
    for (auto& b : buttons) Show(b, true);
}

void LoadingScreenInfo::OnDisable() {
    Show(titleImg, false);
    Show(missionIconImg, false);
    for (auto& b : buttons) Show(b, false);
}
