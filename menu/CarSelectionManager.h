#pragma once
// The car selection screen: one car at a time, buying, trying and
// video-unlocking it, and the play button.
#include <string>
#include <vector>

#include "platform/Component.h"

class GameObject;
class Text;

class CarSelectionManager : public Behaviour {
public:
    static inline Ref<CarSelectionManager> instance;

    Ref<GameObject> careerText;
    Ref<GameObject> demolitionText;
    Ref<GameObject> hillClimbText;
    Ref<GameObject> nextBtn;
    Ref<GameObject> backBtn;
    Ref<GameObject> playBtn;
    Ref<GameObject> tryBtn;
    Ref<GameObject> watchVideosCountBtn;
    Ref<GameObject> buyGoldButton;
    Ref<GameObject> buyGemsButton;
    Ref<GameObject> notEnoughGold;
    Ref<GameObject> notEnoughGems;
    Ref<GameObject> successPanel;
    Ref<GameObject> gemsCongrats;
    Ref<GameObject> goldCongrats;
    Ref<Transform> garageCamera;
    Ref<Transform> refPos;
    Ref<Text> goldText;
    Ref<Text> gemText;
    Ref<Text> buyGoldText;
    Ref<Text> buyGemText;
    Ref<Text> carName;
    // Display cars, indexed by car number.
    std::vector<Ref<GameObject>> selectedCarArray;
    std::vector<Ref<GameObject>> sp_bar;
    std::vector<Ref<Text>> sp_text;
    int selectedCarIndex = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void ShowCar(int val);
    void OnNextPressed();
    void OnBackPressed();
    void BuyCar();
    void WatchCountVideoToUnlock();
    void CheckCharacterCountAfterVideo();
    void WatchVideoToTry();
    void TryCar();
    void FreeGems();
    void FreeGemsVideoWatched();
    void FreeGold();
    void FreeGoldVideoWatched();
    void Success_purchase();
    void Success_AllCarPurchase();
    void Offsuccess();
    void LoadGameplay();
    void BackToMainCanvas();

    // A price as the buy buttons show it: 999, 1K, 7.5K.
    static std::string PriceCaption(int price);
    // Owned (car 0 always), or lent for the next drive by a try video.
    static bool Drivable(int car);

private:
    // Loading screen, a short wait, then the gameplay or arena scene.
    Routine LoadGameplayRoutine();
    void ShowOwnedButtons();
    void RefreshVideoCaption();
    // Browsing stores each shown car as the selection; leaving with a car that
    // may not be driven puts back the last one that may.
    void KeepDrivableSelection();
    int lastDrivableCar_ = 0;
};
