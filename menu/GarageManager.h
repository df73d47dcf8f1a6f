#pragma once
// The garage showroom: six cars in a ring, their captions and rating bars,
// and unlocking a car by watching adverts.
#include <vector>

#include "platform/Component.h"

class Button;
class GameObject;
class Image;
class Text;

class GarageManager : public Behaviour {
public:
    static inline Ref<GarageManager> instance;

    // Display cars, indexed by car number.
    std::vector<Ref<GameObject>> cars;
    Ref<Button> buyButton;
    Ref<Button> startButton;
    Ref<Button> addButton;
    Ref<Text> _CarPrice;
    Ref<Text> _CarName;
    Ref<Text> _CarModel;
    Ref<Text> addCountText;
    // Rating bars.
    Ref<Image> _Speed;
    Ref<Image> _Accelaration;
    Ref<Image> _Controls;
    Ref<GameObject> focusPoint;
    Ref<GameObject> UnlockPanel;
    Ref<GameObject> MainCanvas;
    Ref<GameObject> particlesConfetti;
    int CurrentPrice = 0;
    // The car shown.
    int index = 0;
    // Adverts needed for the shown car.
    int addCounts = 0;
    // Adverts watched so far; shared by all cars until one unlocks.
    int startCount = 0;

    void Awake() override;
    void Start() override;

    void onGerageEnable();
    void onGerageDisable();
    void nextCar();
    void prevCar();
    void startgame();
    void checkPurchasing(int No);
    void checkPrice(int carNo);
    void checkSpecs(int carNo);
    void unlock();
    // One watched advert.
    void UnlockCarByAd();
};
