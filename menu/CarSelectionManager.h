#pragma once
// The car selection screen: one car at a time, buying, trying and
// video-unlocking it, and the play button.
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

private:
    // Loading screen, a short wait, then the gameplay or arena scene.
    Routine LoadGameplayRoutine();
};
