#include "missions/FruitsContainer.h"

#include "platform/Log.h"

void FruitsContainer::scatterFruits() { NOT_BUILT(); }
