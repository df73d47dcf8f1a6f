#include "ads/AppOpenAdLauncher.h"

#include "platform/Log.h"

void AppOpenAdLauncher::Awake() { NOT_BUILT(); }

void AppOpenAdLauncher::Start() { NOT_BUILT(); }

void AppOpenAdLauncher::OnAppStateChanged(FallbackAdNetwork::AppState state) { NOT_BUILT(); }

void AppOpenAdLauncher::OnAdMobInitialized() { NOT_BUILT(); }
