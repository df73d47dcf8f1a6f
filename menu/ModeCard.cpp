#include "menu/ModeCard.h"

#include "platform/Log.h"

void ModeCard::UnlockCard(bool selected) { NOT_BUILT(); }
