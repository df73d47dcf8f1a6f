#pragma once
// Remote configuration and the Firebase event channel: brings Firebase up,
// registers the in-app defaults, fetches and activates the server values once
// and copies them into the statics the game reads.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/services/Analytics.h"

class Firebasecall : public Behaviour {
public:
    // The first instance created claims it; a later one destroys itself at once.
    static inline Ref<Firebasecall> Instance;

    // Event sends only once this is set.
    bool firebaseInitialized = false;
    // Result of the dependency check.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    // The in-app defaults handed to Remote Config, in the order they are registered.
    EventParams defaults;
    // Copies of the remote "FailOverAds" and "AdFrequency".
    bool isFailOverAds = false;
    float AdFrequency = 0;

    void Awake() override;

    // A parameterless analytics event; dropped until Firebase is ready. The
    // name is made to fit the service's rule; one that cannot be is dropped
    // with one warning.
    void Event(std::string_view name);
    // The same with parameters: at most 25 go, text values cut to 100 characters.
    void Event(std::string_view name, std::vector<AnalyticsParameter> parameters);
    // Copies the active remote values into their targets, each checked
    // against its key's type and range.
    void GetRemoteData();

    // The stored privacy answer (0 not asked, 1 accepted, 2 declined) to the
    // services' consent gate.
    static void ApplyPrivacyPolicy(int policy);

    // The seven remote keys with the values in force, in table order.
    static EventParams RemoteValuesInForce();
    // How the fetch went: "waiting", "unavailable" (dependencies), "cancelled",
    // "error", "throttled", "failed", "pending", "activating" or "applied".
    const std::string& FetchOutcome() const { return fetchOutcome_; }

private:
    void OnDependencyCheck(DependencyStatus status);
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(const TaskResult& fetch);
    // The name as it goes out, or empty (warned once) when it cannot go.
    std::string OutgoingName(std::string_view name);

    std::string fetchOutcome_ = "waiting";
    bool adsStarted_ = false;
    std::set<std::string, std::less<>> droppedNames_;
};
