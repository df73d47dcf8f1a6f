#include "damage/DestructionCount.h"
