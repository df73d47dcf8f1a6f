#include "ads/AppOpenAdLauncher.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { AppOpenAdLauncher::instance.reset(); });
}  // namespace

void AppOpenAdLauncher::Awake() { NOT_BUILT(); }

void AppOpenAdLauncher::Start() { NOT_BUILT(); }

void AppOpenAdLauncher::OnAppStateChanged(FallbackAdNetwork::AppState state) { NOT_BUILT(); }

void AppOpenAdLauncher::OnAdMobInitialized() { NOT_BUILT(); }
