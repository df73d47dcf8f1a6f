#include "core/LoadingScreenInfo.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
void Show(const Ref<GameObject>& r, bool on) {
    if (auto* g = r.get()) g->SetActive(on);
}
template <class W>
void ShowObjectOf(const Ref<W>& r, bool on) {
    if (auto* w = r.get()) w->gameObject()->SetActive(on);
}
}  // namespace

void LoadingScreenInfo::Awake() { Instance = this; }

void LoadingScreenInfo::OnEnable() {
    Show(loadingText, true);
    Show(loadBar, true);
    ShowObjectOf(titleImg, true);
    ShowObjectOf(missionIconImg, true);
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
    ShowObjectOf(titleImg, false);
    ShowObjectOf(missionIconImg, false);
    for (auto& b : buttons) Show(b, false);
}
