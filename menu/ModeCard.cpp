/*
 * Opens a mode card, passing over unset references; an unselected card also loses any earlier
 * outline.
 */
#include "menu/ModeCard.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

void ModeCard::UnlockCard(bool selected) {
    if (auto* lock = LockedImage.get()) lock->SetActive(false);
    if (auto* b = CardButton.get()) b->interactable = true;
    if (auto* outline = Outline.get()) outline->SetActive(selected);
}
