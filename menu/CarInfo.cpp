#include "menu/CarInfo.h"
