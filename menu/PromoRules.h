#pragma once
// What the three video promotions share: their two keys, the captions, the
// look of a promotion already awarded, and one watched video. Each controller
// keeps its own fields (the same names in all three) and lets this in.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

struct PromoRules {
    // The keys made when missing, the used flag and the count read, the
    // captions and the buttons put right for a promotion used or not.
    template <class T>
    static void Load(T& c, std::string_view caption) {
        if (!Prefs::HasKey(c.promoStatusPref)) Prefs::SetInt(c.promoStatusPref, 0);
        if (!Prefs::HasKey(c.promoVidsWatched)) Prefs::SetInt(c.promoVidsWatched, 0);
        c.isPromoUsed = Prefs::GetInt(c.promoStatusPref) == 1;
        c.currentVidsWatched = Prefs::GetInt(c.promoVidsWatched);
        Captions(c, caption);
        Buttons(c, c.isPromoUsed);
        // A promotion awarded in an earlier scene opens on its award.
        Show(c.AllUnlockedInst, c.isPromoUsed);
    }

    template <class T>
    static void Captions(T& c, std::string_view caption) {
        // A count past a lowered target asks for none, not for a negative number.
        const int remaining = std::max(0, c.totalVidsToWatch - c.currentVidsWatched);
        SetText(c.remainingVids, "Watch " + std::to_string(remaining) + std::string(caption));
        SetText(c.watchedVidsStatusTxt,
                std::to_string(c.currentVidsWatched) + "/" + std::to_string(c.totalVidsToWatch));
    }

    // One watched video: true when the award is due. The award comes at the
    // target or past it (a target lowered since), and once: a used promotion
    // counts nothing more.
    template <class T>
    static bool CountVideo(T& c, std::string_view caption) {
        if (Prefs::GetInt(c.promoStatusPref) == 1) {
            c.isPromoUsed = true;
            Debug::Log(c.promoStatusPref + " is used: the video counts for nothing more");
            return false;
        }
        const int count = Prefs::GetInt(c.promoVidsWatched) + 1;
        Prefs::SetInt(c.promoVidsWatched, count);
        c.currentVidsWatched = count;
        Captions(c, caption);
        return count >= c.totalVidsToWatch;
    }

    // The start of every award routine: the watch buttons go, the flag is stored.
    template <class T>
    static void Award(T& c) {
        Buttons(c, true);
        Prefs::SetInt(c.promoStatusPref, 1);
        c.isPromoUsed = true;
    }

private:
    template <class T>
    static void Buttons(T& c, bool used) {
        Show(c.RewardedVidBtn, !used);
        if (auto* big = c.BigRewardedVidBtn.get()) big->interactable = !used;
        Show(c.CloseBtn, !used);
    }
};
