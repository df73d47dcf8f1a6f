#pragma once
// Watches the device's network state and covers the game with the
// no-connection panel while it is offline.
#include "ads/InternetConnection.h"
#include "platform/Component.h"

class GameObject;

class checkInternet : public Behaviour {
public:
    // The first check keeps its object; a copy removes itself, its panel with it.
    static inline Ref<checkInternet> instance;
    // The no-connection panel.
    Ref<GameObject> PanelToShow;
    InternetConnection CurrentConnection = InternetConnection::Connected;
    // The player pressed retry and no check has succeeded since.
    bool retryClicked = false;
    // The check cycle is running.
    bool Running = false;
    // Real-time seconds before the next check.
    float waitTime = 5;

    void Awake() override;
    void Start() override;

    // The retry button of the no-connection panel.
    void Retry();

private:
    Routine CheckCycle();
    // The first reading of the connection, a little after start.
    Routine FirstConnectionReading();
};
