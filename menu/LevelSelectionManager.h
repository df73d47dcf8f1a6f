#pragma once
// The career and demolition level lists.
#include "platform/Component.h"

class GameObject;
class ScrollRect;

class LevelSelectionManager : public Behaviour {
public:
    static inline Ref<LevelSelectionManager> instance;

    Ref<GameObject> careerText;
    Ref<GameObject> demolitionText;
    Ref<GameObject> hillClimbText;
    // Career level list.
    Ref<ScrollRect> scrollView;
    // Demolition level list.
    Ref<ScrollRect> scrollView2;
    int tempLevelNo = 0;

    void Awake() override;
    void OnEnable() override;

    // index is 1-based.
    void SelectLevel(int index);
    void WatchVideoToSkipLevel();
    void UnlockAllLevels();
};
