#pragma once
// The fall-back network may call from its service thread. Every one of its
// callbacks goes through here: it runs on the main thread at the next frame,
// and only while its receiver still lives.
#include <type_traits>
#include <utility>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/services/AdNetworks.h"

// A callback for the network that hands its arguments to fn(receiver, args...) on the main thread.
template <class T, class Fn>
auto OnMainThread(T* receiver, Fn fn) {
    return [target = Ref<T>(receiver), fn](const auto&... args) {
        Engine::Get().RunOnMainThread([target, fn, ... copies = std::decay_t<decltype(args)>(args)]() {
            if (T* r = target.get()) fn(*r, copies...);
        });
    };
}

// A loaded rewarded advert's notifications, each to the handler's operation of
// that name, on the main thread.
template <class Handler>
void ForwardNotifications(FallbackAd& ad, Handler* h) {
    ad.paid.AddListener(OnMainThread(h, [](Handler& s, const AdValue& v) { s.OnAdPaid(v); }));
    ad.impressionRecorded.AddListener(OnMainThread(h, [](Handler& s) { s.OnAdImpression(); }));
    ad.clicked.AddListener(OnMainThread(h, [](Handler& s) { s.OnAdClicked(); }));
    ad.fullScreenOpened.AddListener(OnMainThread(h, [](Handler& s) { s.OnAdOpened(); }));
    ad.fullScreenClosed.AddListener(OnMainThread(h, [](Handler& s) { s.OnAdClosed(); }));
    ad.fullScreenFailed.AddListener(
        OnMainThread(h, [](Handler& s, const AdError& e) { s.OnAdFailedToOpen(e); }));
}
