#pragma once
// A mission point of the open world: a portal with a floating banner and a
// guide line; driving in opens the offer panel for its mission type.
#include <string>
#include <vector>

#include "missions/MissionType.h"
#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;
class GamePlayManager;
class Image;
class LevelManager;
class LineRender;
class LineRenderer;
class MinimapMarker;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
class UiManager;
struct Sprite;

// The banner look of one mission type.
struct bannerdata {
    std::string BannerName;
    Sprite* icone = nullptr;
    Sprite* BgSprite = nullptr;
    Color triggerColor;
};

class MissionTrigger : public Behaviour {
public:
    MissionType Mission = MissionType::Collectable;
    Ref<GameObject> portal;
    float POrtalActiveRange = 0;
    float ItemEnableDis = 0;
    Ref<Transform> Player;  // whatever represents the player, re-chosen each frame
    Ref<RectTransform> CanvasTransform;
    float currentHeight = 0;
    float CurrentScale = 0;
    float targetHeight = 0;
    float targetScale = 0;
    Ref<Text> BannerNameText;
    Ref<Image> BannerImage;
    Ref<Image> BannerBgImage;
    Ref<Image> startPointImage;
    bannerdata parkingData;
    bannerdata demolishData;
    bannerdata careerdata;
    bannerdata CheckPointsData;
    bannerdata CityData;
    bannerdata ArenaData;
    bannerdata HuntingData;
    Ref<LineRenderer> LineRender_;
    Ref<LineRender> LineRendererComponent;
    Ref<ParticleSystem> roundportal;
    Ref<MinimapMarker> MapMarker;
    // Taken at start.
    Ref<UiManager> UIManager;
    Ref<GamePlayManager> sceneManager;
    Ref<LevelManager> LevelManager_;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ActivePortalAgain();

private:
    bool fromOpenworld = false;  // delays re-arming on exit
    // The player's colliders inside: a car is several (body, doors, bumpers),
    // and the point is left only when the last of them is out.
    std::vector<Ref<Collider>> inside_;

    Routine ReArmRoutine();
};
