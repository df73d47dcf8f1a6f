#include "services/Firebasecall.h"

#include "platform/Log.h"

void Firebasecall::Awake() { NOT_BUILT(); }

void Firebasecall::Event(std::string_view name) {
    if (firebaseInitialized) FirebaseAnalytics::LogEvent(name);
}

void Firebasecall::GetRemoteData() { NOT_BUILT(); }

void Firebasecall::OnDependencyCheck(DependencyStatus status) { NOT_BUILT(); }

void Firebasecall::InitializeFirebase() { NOT_BUILT(); }

void Firebasecall::FetchDataAsync() { NOT_BUILT(); }

void Firebasecall::FetchComplete(const TaskResult& fetch) { NOT_BUILT(); }
