#include "level/HardleHandler.h"
