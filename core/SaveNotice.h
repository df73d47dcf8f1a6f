#pragma once
// Tells the player, once a run, that progress cannot be saved and why: a
// strip at the top of the screen while the save refuses writes, until closed.
#include <string>

#include "platform/Component.h"

class GameObject;
class Text;

class SaveNotice : public Behaviour {
public:
    Ref<GameObject> panel;
    Ref<Text> message;

    void Update() override;
    // The strip's close button.
    void Dismiss();

    // What the strip says for a reason from the store.
    static std::string MessageFor(const std::string& problem);

    // Shown once this run (every scene's notice shares it).
    static inline bool shown = false;
    static inline bool dismissed = false;
};
