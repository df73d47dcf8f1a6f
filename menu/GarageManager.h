#pragma once
// The garage showroom: six cars in a ring, their captions and rating bars,
// buying a car with coins, unlocking it by watching adverts, painting it and
// starting with it.
#include <string>
#include <vector>

#include "platform/Component.h"

class Button;
class ChangeColor;
class GameObject;
class Image;
class Text;

class GarageManager : public Behaviour {
public:
    static inline Ref<GarageManager> instance;

    // Display cars, indexed by car number.
    std::vector<Ref<GameObject>> cars;
    // The names shown for them, by car number (the catalogue's).
    std::vector<std::string> carNames;
    Ref<Button> buyButton;
    Ref<Button> startButton;
    Ref<Button> addButton;
    // Shown with the start button: only an owned car is painted.
    Ref<Button> paintButton;
    Ref<Text> _CarPrice;
    Ref<Text> _CarName;
    Ref<Text> _CarModel;
    Ref<Text> addCountText;
    // The player's balances, as the menu shows them.
    Ref<Text> goldText;
    Ref<Text> gemsText;
    // Rating bars.
    Ref<Image> _Speed;
    Ref<Image> _Accelaration;
    Ref<Image> _Controls;
    Ref<GameObject> focusPoint;
    Ref<GameObject> UnlockPanel;
    Ref<GameObject> MainCanvas;
    Ref<GameObject> particlesConfetti;
    // Says why a buy did nothing.
    Ref<GameObject> notEnoughCoins;
    // The paint screen, opened on the car shown.
    Ref<ChangeColor> paintScreen;
    int CurrentPrice = 0;
    // The car shown.
    int index = 0;
    // Adverts needed for the shown car.
    int addCounts = 0;
    // Adverts watched so far; shared by all cars until one unlocks.
    int startCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void onGerageEnable();
    void onGerageDisable();
    void nextCar();
    void prevCar();
    // Selects the car shown for play, then the mode selection opens.
    void startgame();
    void checkPurchasing(int No);
    void checkPrice(int carNo);
    void checkSpecs(int carNo);
    void unlock();
    // One watched advert.
    void UnlockCarByAd();

    // The buy button: the car for `CurrentPrice` coins, or a notice that
    // there are not enough.
    void buyCar();
    // The advert button: asks for a video that counts towards the car.
    void watchAdd();
    void CloseUnlockPanel();
    // The paint screen on the car shown, and back.
    void paintCar();
    void backFromPaint();

    // Owned: car 0, a car the game owns ("player" + n) or one the garage
    // unlocked before ("Car" + n).
    static bool Owned(int car);
    // The cars the garage shows (0..GarageCars()-1) and the coins it asks for
    // car n (0 for the one owned from the start); -1 for a car it does not show.
    static int GarageCars();
    static int GaragePrice(int car);
};
