#pragma once
// The shared holder of the app-open advert (a plain object, not a component).
#include <memory>

class AppOpenAdManager {
public:
    // The shared object, created on first use.
    static AppOpenAdManager* Instance();
    static void ResetStatics();

    bool isShowingAd = false;
    bool isRequesting = false;
    // The cold-start chance is over: loaded adverts are no longer shown at once.
    bool isFirstShow = false;

private:
    static inline std::unique_ptr<AppOpenAdManager> instance;
};
