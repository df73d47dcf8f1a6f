#include "menu/VehicleData.h"
