#pragma once
// The shared holder of the app-open advert (a plain object, not a component).
#include <cstdint>
#include <memory>
#include <string>

class FallbackAd;
struct AdError;
struct AdValue;

class AppOpenAdManager {
public:
    // The shared object, created on first use.
    static AppOpenAdManager* Instance();
    static void ResetStatics();

    // The AdMob app-open unit id (a setting).
    std::string ID_ANDROID;
    // The advert ready to show.
    std::shared_ptr<FallbackAd> ad;
    bool isShowingAd = false;
    bool isRequesting = false;
    // The cold-start chance is over: loaded adverts are no longer shown at once.
    bool isFirstShow = false;

    // Drops the held advert and loads a new one.
    void LoadAOA();
    // Shows the held advert, or starts loading one.
    void ShowAdIfAvailable();

    // Notifications of the shown advert.
    void OnAdOpened();
    void OnAdClosed();
    void OnAdFailedToShow(const AdError& error);
    void OnAdPaid(const AdValue& value);

private:
    // The shared object if it exists (the network's answers must not create it).
    static AppOpenAdManager* Existing() { return instance.get(); }
    void OnLoaded(std::shared_ptr<FallbackAd> loaded, bool failed, uint64_t request);
    void RegisterNotifications();
    static inline std::unique_ptr<AppOpenAdManager> instance;
    // The load whose answer counts; an older one's answer is dropped.
    uint64_t request_ = 0;
    // The advert whose notifications are registered: once per advert.
    const FallbackAd* registeredFor_ = nullptr;
    bool warnedUnconfigured_ = false;
};
