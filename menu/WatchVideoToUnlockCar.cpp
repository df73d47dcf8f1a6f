#include "menu/WatchVideoToUnlockCar.h"
