#pragma once
// Initialises the AdMob service and shows the app-open advert when the game
// comes back to the foreground.
#include "platform/Component.h"
#include "platform/services/AdNetworks.h"

class AppOpenAdManager;

class AppOpenAdLauncher : public Behaviour {
public:
    // A second launcher destroys its own object.
    static inline Ref<AppOpenAdLauncher> instance;

    // The shared manager (owned by AppOpenAdManager itself).
    AppOpenAdManager* appOpenAdManager = nullptr;

    void Awake() override;
    void Start() override;

    // Foreground/background notification.
    void OnAppStateChanged(FallbackAdNetwork::AppState state);

private:
    // Initialises the network once the player has accepted the privacy policy.
    void Begin();
    void OnAdMobInitialized();
    bool begun_ = false;
};
