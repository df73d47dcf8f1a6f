#pragma once
// Periodically offers a mission on a pop-up with a countdown bar, or gives
// way to an advert break, as the remote configuration says.
#include <vector>

#include "missions/MissionType.h"
#include "platform/Component.h"

class GameObject;
class Image;
class Text;

class MissionReminder : public Behaviour {
public:
    // The mission offered last, when offers go in turn; kept in the save by this component.
    static constexpr const char* kMissionIndexKey = "missionindex";

    float reminderInterval = 90;
    float startTime = 0;
    Ref<Text> CountdownText;
    Ref<GameObject> CountdownImage;
    bool showAd = true;
    Ref<GameObject> MissionReminderPanel;
    Ref<Text> panelText;
    bool ChoseRandom = false;
    std::vector<MissionType> missions;
    int missionIndex = 0;
    Ref<Image> ReminderFiller;
    Ref<Text> ReminderCountDown;
    bool AutoAccept = false;
    float duration = 10;
    bool stopMissionReminder = false;
    bool ShowMissionReminder = true;
    dw::detail::TimedWait onesec = wait_seconds(1);
    bool isMissOut = false;

    void Start() override;

    void remindMission();
    void ChoseMissionType();
    void OnClickAccept();
    void OnclickMissout();
    void StopReminder(bool status);

    Routine FillBar();
    Routine delayforad();
    Routine StartMission();

private:
    // (Re)arms the repeating reminder with delay and period `reminderInterval`.
    void ArmTimer();
    Coroutine fillBar_;
};
