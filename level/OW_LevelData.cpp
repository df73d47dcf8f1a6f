#include "level/OW_LevelData.h"
