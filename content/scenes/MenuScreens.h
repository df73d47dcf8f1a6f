#pragma once
// The menu scene's screens and the small widgets they share. Each screen
// builds under the menu canvas and wires itself to the menu's controller.
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/Common.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Button;
class ChangeColor;
class GameObject;
class GarageManager;
class MainMenuManager;
class MobileReward;
class RemoveAllAdsController;
class RewardCalendar;
class Text;
class UnlockAllCarsController;
class UnlockAllLevelsController;
class Transform;

namespace content {
inline constexpr Color kPanel(0.07f, 0.08f, 0.11f, 1);
inline constexpr Color kBar(0.04f, 0.05f, 0.07f, 0.85f);
inline constexpr Color kDialog(0.12f, 0.13f, 0.17f, 0.97f);
inline constexpr Color kShade(0, 0, 0, 0.6f);
inline constexpr Color kAccent(0.95f, 0.55f, 0.1f);
inline constexpr Color kGold(0.98f, 0.78f, 0.2f);
inline constexpr Color kGem(0.35f, 0.85f, 0.95f);
inline constexpr Color kLock(0.05f, 0.05f, 0.06f, 0.8f);

GameObject* Panel(const std::string& name, Transform* parent, Rect rect, Color color, bool active = false);
// A button named after what its click does; `fn` runs on each click.
Button* Btn(const std::string& name, Transform* parent, Rect rect, const std::string& label,
            std::function<void()> fn, int fontSize = 36);
std::function<void()> Hide(GameObject* go);
// A pop-up with a message and a button that closes it.
GameObject* Popup(const std::string& name, Transform* parent, const std::string& message);
// The coin and gem counters of a top bar.
void Balances(Transform* bar, Text*& gold, Text*& gems);
// A screen's top bar with its title and, when asked for, the balances.
Transform* TitleBar(Transform* screen, const std::string& title, Ref<Text>* gold = nullptr,
                    Ref<Text>* gems = nullptr);

// Calls an operation of a component of this scene, if it is still there.
template <class T>
std::function<void()> Call(T* target, void (T::*op)()) {
    Ref<T> ref = target;
    return [ref, op] {
        if (auto* t = ref.get()) (t->*op)();
    };
}
template <class T, class A>
std::function<void()> Call(T* target, void (T::*op)(A), A arg) {
    Ref<T> ref = target;
    return [ref, op, arg] {
        if (auto* t = ref.get()) (t->*op)(arg);
    };
}

// The garage (with its paint screen) over the turntable's first six display
// cars; the shop; the store. Each is hidden until the main screen opens it.
void BuildGarageScreen(Transform* canvas, MainMenuManager* menu,
                       const std::vector<Ref<GameObject>>& displayCars);
// The paint screen under the garage panel, hidden until the garage opens it on a car.
ChangeColor* BuildPaintScreen(Transform* garagePanel, GarageManager* garage);
void BuildShopScreen(Transform* canvas, MainMenuManager* menu);
void BuildStoreScreen(Transform* canvas, MainMenuManager* menu);
// The achievements: the milestones on one page, the achievement flags on a second.
void BuildAchievementsScreen(Transform* canvas, MainMenuManager* menu);

// The three video promotions, each one controller on an object that stays
// active, its pop-up over every screen. Their screens enable them.
struct Promotions {
    UnlockAllCarsController* cars = nullptr;
    UnlockAllLevelsController* levels = nullptr;
    RemoveAllAdsController* removeAds = nullptr;
    std::vector<GameObject*> holders;
};
struct PromotionSizes {
    int cars = 0;
    int careerLevels = 0;
    int demolitionLevels = 0;
};
Promotions BuildPromotions(Transform* canvas, PromotionSizes sizes);
// The calendar's free gifts, in turn, and the wait between two.
struct TimedGift {
    const char* unit;  // "coins" or "gems"
    int amount;
};
const std::vector<TimedGift>& TimedGifts();
long long TimedGiftInterval();
// The rewards panel opened from the main screen: an overview, the calendar's
// timed gifts (it gives the calendar its table), and the promotions' pop-ups.
MobileReward* BuildRewardsPanel(Transform* canvas, RewardCalendar* calendar, const Promotions& promos);
}  // namespace content
