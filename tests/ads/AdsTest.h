#pragma once
// Shared fixture of the advert tests: fresh services, a player who accepted
// the privacy policy, Firebase up (so its events are recorded), quick
// simulated networks, and helpers to build the advert objects as a scene does.
#include <string>

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "services/Firebasecall.h"
#include "tests/services/ServicesTest.h"

class AdsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        PrefsManager::SetPrivacyPolicy(1);
        auto* firebase = ctx.Create("Firebase")->AddComponent<Firebasecall>();
        firebase->firebaseInitialized = true;
        GameAnalytics::Initialize();
        for (AdSimulation* sim : {&AdSimulation::Primary(), &AdSimulation::Fallback()}) {
            sim->initDelay = 0.05;
            sim->loadDelay = 0.1;
            sim->serviceThread = true;
        }
        ctx.log().Clear();
    }
    void TearDown() override {
        GameAnalytics::Reset();
        ServicesTest::TearDown();
    }

    // The advert service as the scenes hold it (ids from the shipped settings), up and loaded.
    AdsManager* MakeAds(double primaryFill = 1) {
        AdSimulation::Primary().fillRate = primaryFill;
        auto* go = ctx.Create("AdsManager");
        auto* ads = go->AddComponent<AdsManager>();
        go->AddComponent<Data>();
        ctx.Seconds(0.5f);
        Events::Clear();
        return ads;
    }

    static int Sent(const std::string& name) {
        int n = 0;
        for (const auto& e : Events::All()) n += e.service == "firebase" && e.name == name;
        return n;
    }
    static int GameAnalyticsAd(const std::string& placement) {
        int n = 0;
        for (const auto& e : Events::All())
            n += e.service == "gameanalytics" && e.kind == "ad" && e.name == placement;
        return n;
    }
    static std::string OnScreenFormat() {
        auto s = AdSimulation::OnScreen();
        return s ? s->network + " " + s->format : "nothing";
    }
    // Until the advert on screen (if any) has closed itself.
    void RunOutTheAdvert() {
        ctx.Seconds(
            static_cast<float>(AdSimulation::Primary().showSeconds + AdSimulation::kSelfCloseSeconds) + 0.2f);
    }
};
