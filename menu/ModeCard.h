#pragma once
// One game-mode card of the mode selection panel (a plain record).
#include "platform/Object.h"

class Button;
class GameObject;

struct ModeCard {
    Ref<Button> CardButton;
    // Highlight around the card.
    Ref<GameObject> Outline;
    Ref<GameObject> LockedImage;

    void UnlockCard(bool selected);
};
