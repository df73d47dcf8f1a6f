#pragma once
// Remote configuration and the Firebase event channel: brings Firebase up,
// registers the in-app defaults, fetches and activates the server values once
// and copies them into the statics the game reads.
#include <string_view>

#include "platform/Component.h"
#include "platform/services/Analytics.h"

class Firebasecall : public Behaviour {
public:
    // The first instance created claims it.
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

    // A parameterless analytics event; dropped until Firebase is ready.
    void Event(std::string_view name);
    // Copies the active remote values into their targets.
    void GetRemoteData();

private:
    void OnDependencyCheck(DependencyStatus status);
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(const TaskResult& fetch);
};
